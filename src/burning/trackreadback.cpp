/*
 * Compares a written audio track, read back as raw CD sectors, with the sound file it was written
 * from. ReadBack turns frames counted from the track's first sector into whole-sector reads and
 * decodes the 16-bit samples. findOffset works out how far the read-back is shifted from the
 * source, and VerifyTrackReadBack then compares the two chunk by chunk at that shift. The sound
 * file is read in sequence, so it has to be rewound between the search and the comparison.
 */
#include "burning/trackreadback.h"

#include "audio/soundfile.h"
#include "burning/cdaudio.h"

#include <QtEndian>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 ChunkFrames = qint64(CdFramesPerSector) * 64;
// Enough sound to tell one place of a track from any other.
constexpr qint64 MatchFrames = qint64(CdFramesPerSector) * 2;

// Division that rounds down for a positive b, so a frame before the track still maps to the sector
// that holds it: floorDiv(-5, 4) = -((5 + 3) / 4) = -2, where plain division gives -1.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The frames read back, at any frame of the track (whole sectors are read).
class ReadBack {
public:
    ReadBack(const SectorReader &read, qint64 startSector)
        : m_read(read)
        , m_origin(startSector * CdFramesPerSector)
    {
    }

    // Reads every whole sector from the one holding the first frame to the one holding the last,
    // then skips into the first sector. at may be negative when a window reaches before the
    // track's first frame. On a failed read, into is left as it was.
    bool frames(qint64 at, qint64 count, std::vector<qint16> &into)
    {
        const qint64 first = m_origin + at;
        const qint64 sector = floorDiv(first, CdFramesPerSector);
        // Rounds the end frame up to a sector boundary, so a partly covered last sector is still
        // read.
        const qint64 end = floorDiv(first + count + CdFramesPerSector - 1, CdFramesPerSector);
        m_bytes.resize(size_t(end - sector) * CdSectorBytes);
        if (!m_read(sector, end - sector, m_bytes.data()))
            return false;
        const char *from = m_bytes.data() + (first - sector * CdFramesPerSector) * CdBytesPerFrame;
        into.resize(size_t(count) * 2);
        for (size_t i = 0; i < into.size(); ++i)
            into[i] = qFromLittleEndian<qint16>(from + 2 * i);
        return true;
    }

private:
    const SectorReader &m_read;
    qint64 m_origin;
    std::vector<char> m_bytes;
};

bool silent(const std::vector<qint16> &samples, size_t from = 0)
{
    for (size_t i = from; i < samples.size(); ++i) {
        if (samples[i] != 0)
            return false;
    }
    return true;
}

// Where the track's sound begins in what is read back, as a number of
// frames early (negative) or late; nullopt when it is not found.
std::optional<qint64> findOffset(SNDFILE *file, qint64 frames, ReadBack &back, qint64 maxOffset)
{
    // The first sound of the track: silence matches anywhere.
    std::vector<qint16> expected(size_t(ChunkFrames) * 2);
    // Skips leading silence chunk by chunk. When no nonzero sample turns up, or a read comes back
    // short, the shift is taken as 0 and the unshifted comparison decides.
    qint64 soundAt = 0;
    for (;;) {
        const sf_count_t want = sf_count_t(qMin(ChunkFrames, frames - soundAt));
        if (want <= 0 || sf_readf_short(file, expected.data(), want) != want)
            return 0;
        const auto first = std::find_if(expected.begin(), expected.begin() + want * 2, [](qint16 s) { return s; });
        if (first != expected.begin() + want * 2) {
            // The iterator counts samples, and each frame holds two.
            soundAt += (first - expected.begin()) / 2;
            break;
        }
        soundAt += want;
    }
    const qint64 length = qMin(MatchFrames, frames - soundAt);
    expected.resize(size_t(length) * 2);
    if (sf_seek(file, soundAt, SEEK_SET) < 0 || sf_readf_short(file, expected.data(), length) != length)
        return std::nullopt;
    std::vector<qint16> around;
    // The window holds maxOffset extra frames on each side, so its frame maxOffset + offset is
    // where the sound would start under that shift.
    if (!back.frames(soundAt - maxOffset, length + 2 * maxOffset, around))
        return std::nullopt;
    // Nearest first: a repeating sound matches where it was written.
    for (qint64 distance = 0; distance <= maxOffset; ++distance) {
        // A positive offset means the read-back has the sound that many frames later than the
        // source. At distance 0 both tests look at the same place.
        for (const qint64 offset : {distance, -distance}) {
            if (std::equal(expected.begin(), expected.end(), around.begin() + (maxOffset + offset) * 2))
                return offset;
        }
    }
    return std::nullopt;
}

} // namespace

QString VerifyTrackReadBack(const QString &source, qint64 frames, qint64 startSector, const SectorReader &read,
                            qint64 maxOffsetFrames)
{
    SF_INFO format = {};
    QString why;
    SNDFILE *file = OpenSoundFile(source, format, &why);
    if (!file)
        return why;
    ReadBack back(read, startSector);
    // Without a search the shift stays 0. After a search the source must be back at frame 0, and a
    // failed rewind counts as not found.
    std::optional<qint64> offset = 0;
    if (maxOffsetFrames > 0) {
        offset = findOffset(file, frames, back, maxOffsetFrames);
        if (offset && sf_seek(file, 0, SEEK_SET) < 0)
            offset.reset();
    }
    if (!offset) {
        sf_close(file);
        return QStringLiteral("the track's start was not found within %1 frames").arg(maxOffsetFrames);
    }
    // The frames a drive may leave out or give as silence at the end.
    const qint64 looseFrom = frames - maxOffsetFrames;
    std::vector<qint16> expected(size_t(ChunkFrames) * 2);
    std::vector<qint16> written;
    qint64 done = 0;
    QString difference;
    while (done < frames && difference.isEmpty()) {
        // No chunk reaches from the frames that must be read into the loose end.
        const qint64 until = done < looseFrom ? looseFrom : frames;
        const sf_count_t want = sf_count_t(qMin(ChunkFrames, until - done));
        if (sf_readf_short(file, expected.data(), want) != want) {
            difference = QStringLiteral("the source ends at frame %1").arg(done);
            break;
        }
        if (!back.frames(done + *offset, want, written)) {
            if (done >= looseFrom)
                break;
            difference = QStringLiteral("the read-back ends at frame %1").arg(done);
            break;
        }
        for (sf_count_t i = 0; i < want * 2; ++i) {
            if (written[size_t(i)] == expected[size_t(i)])
                continue;
            const qint64 frame = done + i / 2;
            // A difference in the loose end is let pass only when the read-back is zero from that
            // sample to the end of the chunk.
            if (frame >= looseFrom && silent(written, size_t(i)))
                break;
            difference = QStringLiteral("frame %1 differs").arg(frame);
            break;
        }
        done += want;
    }
    sf_close(file);
    return difference;
}

// pread leaves the descriptor's file offset alone. A negative sector or a short read gives false.
// The descriptor must stay open for as long as the reader is used.
SectorReader ImageSectorReader(int binFd)
{
    return [binFd](qint64 sector, qint64 count, char *into) {
        const qint64 bytes = count * CdSectorBytes;
        return sector >= 0 && ::pread(binFd, into, size_t(bytes), off_t(sector * CdSectorBytes)) == bytes;
    };
}
