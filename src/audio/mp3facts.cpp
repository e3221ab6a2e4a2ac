#include "audio/mp3facts.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <mpg123.h>

namespace {

// Bytes of the trailing ID3v1 tag, if any.
qint64 id3v1Bytes(const QString &path, qint64 size)
{
    if (size < 128)
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(size - 128))
        return 0;
    return file.read(3) == "TAG" ? 128 : 0;
}

// Offset of the first audio frame: the first entry of the decoder's frame index.
qint64 firstFrameOffset(mpg123_handle *decoder)
{
    off_t *offsets = nullptr;
    off_t step = 0;
    size_t count = 0;
    if (mpg123_index(decoder, &offsets, &step, &count) != MPG123_OK || count == 0 || !offsets)
        return 0;
    return qint64(offsets[0]);
}

quint32 bigEndian32(const char *data)
{
    return quint32(quint8(data[0])) << 24 | quint32(quint8(data[1])) << 16 | quint32(quint8(data[2])) << 8
        | quint32(quint8(data[3]));
}

// What the Xing/Info/VBRI header before the first audio frame tells of the
// stream's size: nothing (no header, or one without the byte count), a size
// the file holds, or more than the file holds (a truncated download, whose
// header frame count is wrong).
enum class HeaderSize { Missing, Holds, Overstates };

HeaderSize headerStreamSize(const QString &path, qint64 firstAudioFrame, qint64 fileSize, qint64 tagBytes)
{
    constexpr qint64 MaxFrameBytes = 2881;
    const qint64 from = qMax<qint64>(0, firstAudioFrame - MaxFrameBytes);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
        return HeaderSize::Missing;
    const QByteArray bytes = file.read(firstAudioFrame - from);
    const auto compared = [&](qint64 headerStart, qint64 streamBytes) {
        return fileSize - tagBytes - (from + headerStart) < streamBytes ? HeaderSize::Overstates : HeaderSize::Holds;
    };
    for (const char *name : {"Xing", "Info"}) {
        const qsizetype tag = bytes.lastIndexOf(name);
        if (tag < 0 || tag + 12 > bytes.size() || !(bigEndian32(bytes.constData() + tag + 4) & 2))
            continue;
        // The header frame starts 4 bytes of frame header and 9, 17 or 32 bytes of side information earlier.
        for (int side : {9, 17, 32}) {
            const qsizetype start = tag - 4 - side;
            if (start >= 0 && quint8(bytes[start]) == 0xFF && (quint8(bytes[start + 1]) & 0xE0) == 0xE0) {
                const quint32 flags = bigEndian32(bytes.constData() + tag + 4);
                const qsizetype field = tag + 8 + ((flags & 1) ? 4 : 0);
                if (field + 4 > bytes.size())
                    return HeaderSize::Missing;
                return compared(start, qint64(bigEndian32(bytes.constData() + field)));
            }
        }
    }
    const qsizetype vbri = bytes.lastIndexOf("VBRI");
    if (vbri >= 36 && vbri + 14 <= bytes.size())
        return compared(vbri - 36, qint64(bigEndian32(bytes.constData() + vbri + 10)));
    return HeaderSize::Missing;
}

} // namespace

// Junk before the first frame that the search for it reads through. The
// decoder searches byte by byte, so a bound keeps a large file that is no
// MP3 at all from taking seconds.
constexpr long MaxJunkBytes = 256 * 1024;

mpg123_handle *newMp3Decoder()
{
    mpg123_handle *decoder = mpg123_new(nullptr, nullptr);
    if (!decoder)
        return nullptr;
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    mpg123_param(decoder, MPG123_RESYNC_LIMIT, MaxJunkBytes, 0);
    return decoder;
}

Mp3FactsResult ReadMp3Facts(const QString &path, Mp3Facts &facts)
{
    facts = Mp3Facts();
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return FactsCannotOpen;
    mpg123_handle *decoder = newMp3Decoder();
    if (!decoder)
        return FactsCannotOpen;
    if (mpg123_open(decoder, QFile::encodeName(path).constData()) != MPG123_OK) {
        mpg123_delete(decoder);
        return FactsCannotOpen;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    mpg123_frameinfo frame{};
    if (mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK
        || mpg123_info(decoder, &frame) != MPG123_OK || rate <= 0) {
        mpg123_close(decoder);
        mpg123_delete(decoder);
        return FactsNoStream;
    }
    const qint64 firstAudio = firstFrameOffset(decoder);
    const qint64 tagBytes = id3v1Bytes(path, info.size());
    // The decoder calls a constant bit rate's estimate from the file size
    // accurate too; only a header the file holds gives the exact length
    // without a scan of every frame.
    long accurate = 0;
    double unused = 0;
    mpg123_getstate(decoder, MPG123_ACCURATE, &accurate, &unused);
    if (!accurate || headerStreamSize(path, firstAudio, info.size(), tagBytes) != HeaderSize::Holds)
        mpg123_scan(decoder);

    const off_t frames = mpg123_framelength(decoder);
    const off_t samples = mpg123_length(decoder);
    const int samplesPerFrame = mpg123_spf(decoder);
    facts.totalFrames = frames > 0 ? qint32(frames) : 0;
    facts.sampleRate = qint32(frame.rate);
    facts.channelMode = frame.mode == MPG123_M_MONO ? 3 : 0;
    facts.msPerFrame = samplesPerFrame > 0 ? float(samplesPerFrame * 1000.0 / double(frame.rate)) : 0;
    facts.samples = samples > 0 ? qint64(samples) : 0;
    facts.lengthMs = qint32(std::llround(double(facts.samples) * 1000.0 / double(frame.rate)));
    if (frame.vbr == MPG123_CBR) {
        facts.bitRate = frame.bitrate * 1000;
    } else if (facts.totalFrames > 0 && samplesPerFrame > 0) {
        const qint64 bytes = info.size() - firstAudio - tagBytes;
        const double seconds = double(facts.totalFrames) * samplesPerFrame / double(frame.rate);
        facts.bitRate = qint32(std::llround(double(bytes) * 8.0 / seconds));
    }
    mpg123_close(decoder);
    mpg123_delete(decoder);
    return FactsOk;
}
