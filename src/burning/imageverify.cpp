/*
 * Checks a track written into a BIN image by reading it back with pread and comparing it, chunk by
 * chunk, with the samples libsndfile decodes from its source; the first difference or short read
 * ends the loop and becomes the returned text.
 */
#include "burning/imageverify.h"

#include "audio/soundfile.h"
#include "burning/cdaudio.h"

#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

QString VerifyImageTrack(int binFd, qint64 startSector, const QString &source, qint64 frames)
{
    SF_INFO format = {};
    QString why;
    SNDFILE *file = OpenSoundFile(source, format, &why);
    if (!file)
        return why;
    // Chunks of 64 sectors' worth of frames; each frame holds two 16-bit samples, hence the
    // doubled buffers.
    constexpr qint64 ChunkFrames = qint64(CdFramesPerSector) * 64;
    std::vector<qint16> expected(size_t(ChunkFrames) * 2);
    std::vector<qint16> written(size_t(ChunkFrames) * 2);
    qint64 done = 0;
    QString difference;
    while (done < frames && difference.isEmpty()) {
        const sf_count_t want = sf_count_t(qMin(ChunkFrames, frames - done));
        if (sf_readf_short(file, expected.data(), want) != want) {
            difference = QStringLiteral("the source ends at frame %1").arg(done);
            break;
        }
        const qint64 bytes = want * CdBytesPerFrame;
        // The track's byte offset in the BIN plus the frames already compared.
        const off_t at = off_t(startSector * CdSectorBytes + done * CdBytesPerFrame);
        if (::pread(binFd, written.data(), size_t(bytes), at) != bytes) {
            difference = QStringLiteral("the image ends at frame %1").arg(done);
            break;
        }
        for (sf_count_t i = 0; i < want * 2; ++i) {
            // The image stores little-endian samples while libsndfile yields native ones, so each
            // written sample is converted before comparing.
            if (qFromLittleEndian(written[size_t(i)]) != expected[size_t(i)]) {
                difference = QStringLiteral("frame %1 differs").arg(done + i / 2);
                break;
            }
        }
        done += want;
    }
    sf_close(file);
    return difference;
}
