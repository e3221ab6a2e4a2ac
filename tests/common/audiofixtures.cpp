/*
 * Builds WAV files byte by byte for the audio tests and reads sound files back through libsndfile.
 * le16 and le32 supply the little-endian fields. chunk and claimedChunk wrap bodies in chunk
 * headers, and fmtBody and riff supply the format body and the outer header. pcm16Wav, squareWav
 * and spinningWav assemble these into whole files, writeFile puts them on disk, and readSamples
 * with cdSamples decode a file into 16-bit samples.
 */
#include "audiofixtures.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <sndfile.h>

namespace audiofixtures {

namespace {
QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}
QByteArray le16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}
} // namespace

QString fixture(const QString &name)
{
    return QDir(QStringLiteral(QUILLORA_FIXTURES)).filePath(name);
}

QByteArray chunk(const QByteArray &id, const QByteArray &data)
{
    // The size field holds the unpadded length; 5 data bytes give 4 + 4 + 5 + 1 pad = 14 bytes.
    QByteArray bytes = id + le32(quint32(data.size())) + data;
    if (data.size() % 2)
        bytes.append('\0');
    return bytes;
}

QByteArray fmtBody(quint16 formatTag, quint16 channels, quint32 rate, quint16 bits, quint16 subFormat)
{
    // Bytes per sample round up: 2 channels of 24 bits give 2 * 3 = 6, so 44100 Hz gives a byte
    // rate of 264600.
    const quint16 blockAlign = quint16(channels * ((bits + 7) / 8));
    QByteArray body = le16(subFormat ? 0xFFFE : formatTag) + le16(channels) + le32(rate) + le32(rate * blockAlign)
        + le16(blockAlign) + le16(bits);
    // cbSize 22 counts valid bits (2), channel mask (4), sub-format tag (2) and the 14 further
    // GUID bytes; mask 3 names front left and right for stereo.
    if (subFormat) {
        // cbSize, valid bits, channel mask, then the sub-format GUID.
        body += le16(22) + le16(bits) + le32(channels == 2 ? 3 : 0) + le16(subFormat)
            + QByteArray::fromHex("000000001000800000aa00389b71");
    }
    return body;
}

QByteArray riff(const QByteArray &chunks)
{
    // The outer size counts "WAVE" plus the chunks, so 105 bytes of chunks give 109.
    return "RIFF" + le32(quint32(chunks.size() + 4)) + "WAVE" + chunks;
}

QByteArray pcm16Wav(const QVector<qint16> &samples, quint16 channels, quint32 rate)
{
    QByteArray data;
    for (qint16 sample : samples)
        data += le16(quint16(sample));
    return riff(chunk("fmt ", fmtBody(1, channels, rate, 16)) + chunk("data", data));
}

QByteArray squareWav(int frames, qint16 level)
{
    QVector<qint16> samples;
    samples.reserve(qsizetype(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        // Each 100-frame period holds 50 frames at +level, then 50 at -level, on both channels
        // alike.
        const auto value = qint16((i % 100) < 50 ? level : -level);
        samples << value << value;
    }
    return pcm16Wav(samples, 2, 44100);
}

QByteArray claimedChunk(const QByteArray &id, quint32 claimedSize, const QByteArray &body)
{
    // No pad byte and no check, so the size field may disagree with the body that follows.
    return id + le32(claimedSize) + body;
}

QByteArray spinningWav()
{
    // Both claimed sizes far exceed the bytes that follow, while riff sets the outer size from the
    // real bytes: 12 + 24 fmt + 57 LIST + 24 data = 117.
    const QByteArray artist = claimedChunk("IKEY", 0xFFFFFFF8, "Quillora test artist.xxxxxxxxxxxxxxxx");
    const QByteArray list = claimedChunk("LIST", 0xFFFFFFFF, "INFO" + artist);
    return riff(chunk("fmt ", fmtBody(1, 2, 44100, 16)) + list + chunk("data", QByteArray(16, '\0')));
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool readSamples(const QString &path, QVector<qint16> &samples, int *channels, int *rate)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return false;
    // sf_readf_short counts frames, so the buffer holds frames times channels samples and is
    // shrunk to what was actually read.
    samples.resize(int(info.frames * info.channels));
    const sf_count_t read = sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    samples.resize(int(read * info.channels));
    if (channels)
        *channels = info.channels;
    if (rate)
        *rate = info.samplerate;
    return true;
}

QByteArray cdSamples(const QString &path)
{
    QVector<qint16> samples;
    if (!readSamples(path, samples))
        return {};
    // Copies the samples in host memory order; an unopenable file and a file without frames both
    // give an empty array.
    return QByteArray(reinterpret_cast<const char *>(samples.constData()), samples.size() * qsizetype(sizeof(qint16)));
}

} // namespace audiofixtures
