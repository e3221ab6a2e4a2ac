#include "audio/mp3facts.h"

#include "audio/mp3header.h"

#include <QFile>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Junk before the first frame that the search for it reads through. The
// decoder searches byte by byte, so a bound keeps a large file that is no
// MP3 at all from taking seconds.
constexpr long MaxJunkBytes = 256 * 1024;
// Junk between frames a decoder reads through once the stream is found, as
// the mpg123 program does: more would find frames in the random bytes of a
// picture tag after the sound.
constexpr long MaxJunkBetweenFrames = 1024;

struct DecoderRelease {
    void operator()(mpg123_handle *decoder) const
    {
        mpg123_close(decoder);
        mpg123_delete(decoder);
    }
};
using Decoder = std::unique_ptr<mpg123_handle, DecoderRelease>;

// A file opened for reading; read at given offsets, so the decoder reading
// the same descriptor keeps its place.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        struct stat status { };
        if (m_fd >= 0 && ::fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode))
            m_size = qint64(status.st_size);
    }
    ~ReadOnlyFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    bool isOpen() const { return m_size >= 0; }
    int descriptor() const { return m_fd; }
    qint64 size() const { return m_size; }
    QByteArray read(qint64 offset, qint64 length) const
    {
        QByteArray bytes(qMax<qint64>(0, length), Qt::Uninitialized);
        const ssize_t got = offset >= 0 ? ::pread(m_fd, bytes.data(), size_t(bytes.size()), off_t(offset)) : -1;
        bytes.resize(got > 0 ? qsizetype(got) : 0);
        return bytes;
    }

private:
    int m_fd = -1;
    qint64 m_size = -1;
};

// Reads up to the first frame of a stream just opened, and from then on
// lets the decoder read through little junk only.
bool findFirstFrame(mpg123_handle *decoder)
{
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK || rate <= 0)
        return false;
    mpg123_param(decoder, MPG123_RESYNC_LIMIT, MaxJunkBetweenFrames, 0);
    return true;
}

// Opens the stream from the file's start and reads up to its first frame.
bool openStream(mpg123_handle *decoder, int fd)
{
    mpg123_param(decoder, MPG123_RESYNC_LIMIT, MaxJunkBytes, 0);
    return ::lseek(fd, 0, SEEK_SET) == 0 && mpg123_open_fd(decoder, fd) == MPG123_OK && findFirstFrame(decoder);
}

// The facts of many files are read one after another on the same threads
// (a scan, an addition to a CD): each thread keeps a decoder, which takes
// about as long to make as reading a file's first frame.
mpg123_handle *threadDecoder()
{
    thread_local const Decoder decoder(newMp3Decoder());
    return decoder.get();
}

// Closes the stream of a decoder that stays for the next file.
struct StreamClose {
    void operator()(mpg123_handle *decoder) const { mpg123_close(decoder); }
};

// Bytes of the trailing ID3v1 tag, if any.
qint64 id3v1Bytes(const ReadOnlyFile &file)
{
    return file.size() >= 128 && file.read(file.size() - 128, 3) == "TAG" ? 128 : 0;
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

// How a Xing/Info header's counts compare with the file. They fit when the
// frame count, in frames between the smallest and the largest the stream's
// version allows, takes the header's byte count, and the file holds those
// bytes from the header frame on.
enum class InfoCounts {
    Fit,
    Unusable, // no frame count, or more than the file holds (a cut-off download)
    TooFew,   // fewer frames than the bytes need: decoders would stop early
};

InfoCounts judgeCounts(const Mp3InfoCounts &counts, qint64 available)
{
    if (!counts.frames || *counts.frames == 0 || (counts.bytes && qint64(*counts.bytes) > available))
        return InfoCounts::Unusable;
    const qint64 frames = qint64(*counts.frames);
    const qint64 bytes = counts.bytes ? qint64(*counts.bytes) : available;
    if (counts.frame.frameBytes + frames * counts.frame.smallestFrameBytes() > bytes)
        return InfoCounts::Unusable;
    if (bytes > counts.frame.frameBytes + frames * counts.frame.largestFrameBytes())
        return InfoCounts::TooFew;
    return InfoCounts::Fit;
}

struct FrameScan {
    qint64 frames = 0;
    qint64 bytes = 0;
    qint32 bitRate = 0; // kbit/s, of every frame when oneBitRate
    bool oneBitRate = true;
};

// Counts the frames from the one the decoder has just read to the end of the
// stream, reading their headers only.
FrameScan scanFrames(mpg123_handle *decoder, const mpg123_frameinfo &first)
{
    FrameScan scan{1, first.framesize, first.bitrate, true};
    mpg123_frameinfo frame{};
    int result;
    while ((result = mpg123_framebyframe_next(decoder)) == MPG123_OK || result == MPG123_NEW_FORMAT) {
        if (mpg123_info(decoder, &frame) != MPG123_OK)
            break;
        ++scan.frames;
        scan.bytes += frame.framesize;
        scan.oneBitRate = scan.oneBitRate && frame.bitrate == scan.bitRate;
    }
    return scan;
}

// The most a stream of the first frame's MPEG version and layer can carry
// (free-format streams: 640 kbit/s). An average above it counts bytes that
// are not that stream's sound.
qint32 highestBitRate(const mpg123_frameinfo &first)
{
    static constexpr qint32 Mpeg1[] = {448000, 384000, 320000};
    static constexpr qint32 Mpeg2[] = {256000, 160000, 160000};
    if (first.bitrate == 0 || first.layer < 1 || first.layer > 3)
        return 640000;
    return first.version == MPG123_1_0 ? Mpeg1[first.layer - 1] : Mpeg2[first.layer - 1];
}

qint32 averageBitRate(qint64 bytes, qint64 samples, long rate)
{
    if (bytes <= 0 || samples <= 0)
        return 0;
    return qint32(qMin(std::llround(double(bytes) * 8.0 * double(rate) / double(samples)),
                       qint64(std::numeric_limits<qint32>::max())));
}

} // namespace

mpg123_handle *newMp3Decoder(bool ignoreInfoFrame)
{
    mpg123_handle *decoder = mpg123_new(nullptr, nullptr);
    if (!decoder)
        return nullptr;
    long flags = MPG123_QUIET | MPG123_GAPLESS | MPG123_NO_FRANKENSTEIN;
    if (ignoreInfoFrame)
        flags |= MPG123_IGNORE_INFOFRAME;
    mpg123_param(decoder, MPG123_ADD_FLAGS, flags, 0);
    mpg123_param(decoder, MPG123_RESYNC_LIMIT, MaxJunkBytes, 0);
    return decoder;
}

bool OpenMp3Stream(mpg123_handle *decoder, const QString &path)
{
    return mpg123_open(decoder, QFile::encodeName(path).constData()) == MPG123_OK && findFirstFrame(decoder);
}

Mp3FactsResult ReadMp3Facts(const QString &path, Mp3Facts &facts)
{
    facts = Mp3Facts();
    const ReadOnlyFile file(path);
    if (!file.isOpen())
        return FactsCannotOpen;
    mpg123_handle *decoder = threadDecoder();
    if (!decoder)
        return FactsCannotOpen;
    const std::unique_ptr<mpg123_handle, StreamClose> stream(decoder);
    mpg123_frameinfo first{};
    if (!openStream(decoder, file.descriptor()) || mpg123_info(decoder, &first) != MPG123_OK)
        return FactsNoStream;

    const qint64 firstAudio = firstFrameOffset(decoder);
    const qint64 tagBytes = id3v1Bytes(file);
    const QByteArray beforeAudio =
        file.read(qMax<qint64>(0, firstAudio - MaxMp3FrameBytes), qMin<qint64>(firstAudio, MaxMp3FrameBytes));
    const std::optional<Mp3InfoCounts> counts = FindMp3InfoCounts(beforeAudio);
    const long rate = first.rate;
    const int samplesPerFrame = mpg123_spf(decoder);
    if (samplesPerFrame <= 0)
        return FactsNoStream;
    const qint64 headerFrameStart = counts ? firstAudio - counts->frame.frameBytes : 0;
    const InfoCounts verdict =
        counts ? judgeCounts(*counts, file.size() - tagBytes - headerFrameStart) : InfoCounts::Unusable;
    qint64 frames = 0;
    qint64 samples = 0;
    if (verdict == InfoCounts::Fit) {
        frames = qint64(*counts->frames);
        const off_t exact = mpg123_length(decoder); // without encoder delay and padding
        samples = exact > 0 ? qMin(qint64(exact), frames * samplesPerFrame) : frames * samplesPerFrame;
        // The sound's bytes: the file's after the header frame, or fewer when
        // the header says so (a tag or other data follows the sound).
        qint64 audioBytes = file.size() - firstAudio - tagBytes;
        if (counts->bytes)
            audioBytes = qMin(audioBytes, qint64(*counts->bytes) - counts->frame.frameBytes);
        facts.bitRate =
            first.vbr == MPG123_CBR ? first.bitrate * 1000 : averageBitRate(audioBytes, frames * samplesPerFrame, rate);
    } else {
        Decoder ignoring;
        if (verdict == InfoCounts::TooFew) {
            // Decoders believing the header would end the sound early: they
            // read the header frame as sound instead, and so do we.
            ignoring.reset(newMp3Decoder(true));
            if (!ignoring || !openStream(ignoring.get(), file.descriptor())
                || mpg123_info(ignoring.get(), &first) != MPG123_OK)
                return FactsNoStream;
            facts.infoFrameIgnored = true;
        }
        const FrameScan scan = scanFrames(ignoring ? ignoring.get() : decoder, first);
        frames = scan.frames;
        samples = frames * samplesPerFrame;
        facts.bitRate = scan.oneBitRate ? scan.bitRate * 1000 : averageBitRate(scan.bytes, samples, rate);
    }
    facts.bitRate = qMin(facts.bitRate, highestBitRate(first));
    constexpr qint64 Largest = std::numeric_limits<qint32>::max();
    facts.totalFrames = qint32(qMin(frames, Largest));
    facts.samples = samples;
    facts.sampleRate = qint32(rate);
    facts.channelMode = first.mode == MPG123_M_MONO ? 3 : 0;
    facts.msPerFrame = float(samplesPerFrame * 1000.0 / double(rate));
    facts.lengthMs = qint32(qMin(std::llround(double(samples) * 1000.0 / double(rate)), Largest));
    return FactsOk;
}
