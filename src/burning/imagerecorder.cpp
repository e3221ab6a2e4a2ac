/*
 * Writes a job's tracks into a CD image: a BIN of little-endian 16-bit stereo samples, each track
 * padded to whole sectors, plus a CUE sheet beside it. write fills a hidden temporary BIN track by
 * track and records each track's start sector, title, performer and pregap. When the request
 * finishes the disc, the BIN is synced and renamed together with its sheet to a free name. A
 * request that does not finish the disc keeps the open BIN and track list for the next call. A
 * failure, an abort or a change of test mode drops the partial image. Test writes read the audio
 * but write nothing.
 */
#include "burning/imagerecorder.h"

#include "audio/soundfile.h"
#include "burning/cdaudio.h"
#include "burning/recordingengine.h"
#include "burning/trackreadback.h"
#include "core/fileroutines.h"
#include "core/leftovercleanup.h"
#include "core/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Read once per track in writeTrack, so a change takes effect at the next track. Negative values
// are clamped to 0.
static std::atomic<int> pacingMicroseconds{0};

void ImageRecorder::setPacing(int microsecondsPerSector)
{
    pacingMicroseconds = qMax(0, microsecondsPerSector);
}

ImageRecorder::~ImageRecorder()
{
    dropImage();
}

QString ImageRecorder::description() const
{
    // Two trailing spaces, as the recorder lists expect of every description.
    return QStringLiteral("Quillora Image Recorder (CUE/BIN)  ");
}

qint16 ImageRecorder::discNotReady()
{
    // Discards any partial image and returns 0.
    dropImage();
    return 0;
}

void ImageRecorder::dropImage()
{
    // The temporary BIN is unlinked only while it is still open. finishImage closes it and sets
    // m_fd to -1 first, so a placed image survives this call.
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(QFile::encodeName(m_tempBin).constData());
    }
    m_fd = -1;
    m_tempBin.clear();
    m_testDisc = false;
    m_sectors = 0;
    m_tracks.clear();
}

static QString errnoText(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

static int makeTempFile(const QString &folder, const QString &label, QString &path)
{
    // The leading dot hides the file. mkostemp replaces the six Xs, and O_CLOEXEC keeps the
    // descriptor out of child processes.
    QByteArray pattern = QFile::encodeName(QDir(folder).filePath(QLatin1Char('.') + label + QLatin1String(".XXXXXX")));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) {
        // Held while the file is written and placed, so a clean-up in
        // another copy of the program passes it by.
        LockTemporaryFile(fd);
        ::fchmod(fd, 0644);
        path = QFile::decodeName(pattern);
    }
    return fd;
}

bool ImageRecorder::openImage(const QString &folder, WriteEvents &events)
{
    m_fd = makeTempFile(folder, QStringLiteral("quillora-image.bin"), m_tempBin);
    if (m_fd < 0) {
        // errno is saved at once, before the calls that build the message can change it.
        const int error = errno;
        events.failure(error, QDir(folder).absolutePath() + QLatin1String(": ") + errnoText(error));
        return false;
    }
    events.trace(QLatin1String("image opened: ") + m_tempBin);
    return true;
}

bool ImageRecorder::writeAll(const char *data, qint64 size, WriteEvents &events)
{
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        // Interrupted writes are retried. A write of zero bytes is reported as ENOSPC.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            events.failure(error, m_tempBin + QLatin1String(": ") + errnoText(error));
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool ImageRecorder::writeTrack(const QueuedTrack &track, const WriteRequest &request, WriteEvents &events,
                               const std::atomic<bool> &abort)
{
    const bool test = request.testWrite;
    SF_INFO format = {};
    QString why;
    SNDFILE *file = OpenSoundFile(track.path, format, &why);
    if (!file) {
        events.failure(RecCannotOpen, track.path + QLatin1String(": ") + why);
        return false;
    }
    const int pacing = pacingMicroseconds;
    // Paced writes go a sector at a time so that a cancel acts at once.
    const qint64 chunkFrames = qint64(CdFramesPerSector) * (pacing > 0 ? 1 : 64);
    std::vector<qint16> buffer(size_t(chunkFrames) * 2);
    PercentGate gate;
    gate.start();
    gate.report(events, 0, track.frames);
    qint64 done = 0;
    bool ok = true;
    while (done < track.frames) {
        if (abort) {
            ok = false;
            break;
        }
        const sf_count_t want = sf_count_t(qMin(chunkFrames, track.frames - done));
        const sf_count_t got = sf_readf_short(file, buffer.data(), want);
        // A read error or early end stops the loop; the check after it reports the shortfall.
        if (got <= 0)
            break;
        if (!test) {
            // Samples are converted to little-endian in place before writing. Test writes skip
            // both the conversion and the write.
            for (sf_count_t i = 0; i < got * 2; ++i)
                buffer[size_t(i)] = qToLittleEndian(buffer[size_t(i)]);
            if (!writeAll(reinterpret_cast<const char *>(buffer.data()), got * CdBytesPerFrame, events)) {
                ok = false;
                break;
            }
        }
        done += got;
        if (pacing > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(pacing * sectorsForFrames(got)));
        gate.report(events, done, track.frames);
    }
    sf_close(file);
    // A short read with no other failure becomes RecTruncated, reported as "done of total frames".
    if (ok && !abort && done < track.frames) {
        events.failure(RecTruncated,
                       track.path + QLatin1String(": ") + QString::number(done) + QLatin1String(" of ")
                           + QString::number(track.frames) + QLatin1String(" frames"));
        return false;
    }
    if (!ok || abort)
        return false;
    const qint64 sectors = sectorsForFrames(track.frames);
    // Example: 1000 frames need 2 sectors = 4704 bytes, so 704 zero bytes follow the 4000 bytes of
    // audio and the next track starts on a sector boundary.
    const qint64 padding = sectors * CdSectorBytes - track.frames * CdBytesPerFrame;
    if (!test && padding > 0) {
        const std::vector<char> zeros(size_t(padding), 0);
        if (!writeAll(zeros.data(), padding, events))
            return false;
    }
    if (!test && request.verify) {
        // Numbered across the whole image, counting tracks written by earlier calls.
        const int number = int(m_tracks.size()) + 1;
        // Reads the track back from the BIN at its start sector, m_sectors, before that offset
        // advances.
        const QString difference = VerifyTrackReadBack(track.path, track.frames, m_sectors, ImageSectorReader(m_fd), 0);
        if (!difference.isEmpty()) {
            events.failure(RecVerifyFailed,
                           LoadText(8142).arg(number) + track.path + QLatin1String(" (") + difference
                               + QLatin1Char(')'));
            return false;
        }
        events.trace(QStringLiteral("image track %1 verified: ").arg(number) + track.path);
    }
    const int place = int(m_tracks.size());
    // The track starts at the current sector count. Its pregap depends on its position and the
    // requested pause.
    m_tracks.append({m_sectors, track.title, track.performer, PregapSectors(place, request.trackPause)});
    m_sectors += sectors;
    return true;
}

QByteArray ImageRecorder::cueSheet(const QString &binName, const QString &discTitle, const QList<ImageTrack> &tracks)
{
    // CD-TEXT fields are ISO-8859-1, as CD-TEXT holds them; the file name is
    // in the file system's encoding so that tools find the BIN.
    QByteArray cue;
    const QByteArray title = cdTextField(discTitle);
    // TITLE and PERFORMER lines are written only when their cleaned text is not empty.
    if (!title.isEmpty())
        cue += "TITLE \"" + title + "\"\n";
    cue += "FILE \"" + QFile::encodeName(binName) + "\" BINARY\n";
    for (int i = 0; i < tracks.size(); ++i) {
        const ImageTrack &track = tracks.at(i);
        // Track numbers have two digits from 01. A start sector of 4500 gives "INDEX 01 01:00:00".
        cue += QStringLiteral("  TRACK %1 AUDIO\n").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1();
        const QByteArray trackTitle = cdTextField(track.title);
        if (!trackTitle.isEmpty())
            cue += "    TITLE \"" + trackTitle + "\"\n";
        const QByteArray performer = cdTextField(track.performer);
        if (!performer.isEmpty())
            cue += "    PERFORMER \"" + performer + "\"\n";
        if (track.pregapSectors > 0)
            cue += "    PREGAP " + msfText(track.pregapSectors).toLatin1() + "\n";
        cue += "    INDEX 01 " + msfText(track.startSector).toLatin1() + "\n";
    }
    return cue;
}

static bool renameNoReplace(const QString &from, const QString &to)
{
    // RENAME_NOREPLACE fails with EEXIST instead of overwriting, which covers a name taken after
    // the exists check.
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                       RENAME_NOREPLACE)
        == 0;
}

// Gives a finished BIN its name beside a new CUE sheet, never overwriting:
// a taken name moves on to "<name> (2)" and so on. The sheet is written in
// full under a temporary name before the BIN moves and takes its own name
// after it, so a kill between the two renames leaves a BIN whose sheet the
// next start puts beside it (RemoveLeftoverFiles), never a lone BIN. On
// failure the BIN keeps the path it had and no CUE is left.
ImageRecorder::Placement ImageRecorder::placeImage(const QString &bin, const QString &folderPath,
                                                   const QString &imageName, const QString &discTitle,
                                                   const QList<ImageTrack> &tracks)
{
    // Joined by hand: QDir::filePath takes a name starting with ":" for a
    // resource path and would leave the folder.
    const QString name = safeImageName(imageName);
    // Tries at most 9999 names.
    for (int n = 1; n < 10000; ++n) {
        const QString base = n == 1 ? name : name + QStringLiteral(" (%1)").arg(n);
        const QString binPath = JoinPath(folderPath, base + QLatin1String(".bin"));
        const QString cuePath = JoinPath(folderPath, base + QLatin1String(".cue"));
        // A base is skipped when either its BIN or its CUE name is already taken.
        if (QFileInfo::exists(binPath) || QFileInfo::exists(cuePath))
            continue;
        QString tempCue;
        const int cueFd = makeTempFile(folderPath, QStringLiteral("quillora-image.cue"), tempCue);
        if (cueFd < 0)
            return {errno, cuePath};
        const QByteArray cue = cueSheet(base + QLatin1String(".bin"), discTitle, tracks);
        // A short write counts as failure. fdatasync puts the sheet on disk before the BIN moves.
        const bool written =
            ::write(cueFd, cue.constData(), size_t(cue.size())) == cue.size() && ::fdatasync(cueFd) == 0;
        Placement failed;
        if (!written)
            failed = {errno ? errno : EIO, cuePath};
        else if (!renameNoReplace(bin, binPath))
            failed = {errno, binPath};
        else if (!renameNoReplace(tempCue, cuePath)) {
            // errno comes from the failed rename. The rollback rename that follows does not affect
            // it.
            failed = {errno, cuePath};
            // The BIN goes back to where it was: nothing is left half done.
            renameNoReplace(binPath, bin);
        }
        // On success the temporary CUE has already been renamed away, so this unlink happens only
        // on failure.
        if (failed.error != 0)
            ::unlink(QFile::encodeName(tempCue).constData());
        ::close(cueFd);
        if (failed.error == 0)
            return {0, binPath};
        // EEXIST means the name was taken between the check and the rename, so the next number is
        // tried; any other error stops.
        if (failed.error != EEXIST)
            return failed;
    }
    // Every candidate name was taken.
    return {EEXIST, JoinPath(folderPath, name)};
}

bool ImageRecorder::finishImage(const WriteRequest &request, WriteEvents &events)
{
    // Syncs the BIN's data before renaming, so the placed image is complete on disk.
    if (::fdatasync(m_fd) != 0) {
        const int error = errno;
        events.failure(error, m_tempBin + QLatin1String(": ") + errnoText(error));
        return false;
    }
    const Placement placed = placeImage(m_tempBin, request.imageFolder, request.imageName, request.discTitle, m_tracks);
    // On failure the descriptor stays open, so the caller's dropImage unlinks the temporary BIN.
    if (placed.error != 0) {
        events.failure(placed.error, placed.path + QLatin1String(": ") + errnoText(placed.error));
        return false;
    }
    ::close(m_fd);
    m_fd = -1;
    m_tempBin.clear();
    // Kept for renameImage: the placed BIN path and its tracks.
    m_written = {placed.path, m_tracks};
    events.trace(QLatin1String("image written: ") + placed.path);
    return true;
}

bool ImageRecorder::renameImage(const QString &name)
{
    // Only an image finished since the last write call can be renamed.
    if (m_written.bin.isEmpty())
        return false;
    const QFileInfo bin(m_written.bin);
    const QByteArray oldCue =
        QFile::encodeName(JoinPath(bin.absolutePath(), bin.completeBaseName() + QLatin1String(".cue")));
    // The old sheet steps aside under a temporary name first: whenever a kill
    // comes, the next start finds one whole sheet to put beside its BIN.
    QString retired;
    const int retiredFd = makeTempFile(bin.absolutePath(), QStringLiteral("quillora-image.cue"), retired);
    if (retiredFd < 0)
        return false;
    const QByteArray retiredPath = QFile::encodeName(retired);
    const bool stepsAside = ::rename(oldCue.constData(), retiredPath.constData()) == 0;
    // A missing old sheet (ENOENT) counts as stepped aside.
    const int asideError = stepsAside || errno == ENOENT ? 0 : errno;
    // The new name also serves as the disc title in the rewritten sheet.
    const Placement placed = asideError == 0
        ? placeImage(m_written.bin, bin.absolutePath(), name, name, m_written.tracks)
        : Placement{asideError, retired};
    // Back on failure; should even that fail, the next start puts it back.
    if (placed.error == 0 || !stepsAside)
        ::unlink(retiredPath.constData());
    else
        ::rename(retiredPath.constData(), oldCue.constData());
    ::close(retiredFd);
    if (placed.error != 0)
        return false;
    // Only the BIN path changes; the recorded tracks stay as they were.
    m_written.bin = placed.path;
    return true;
}

bool ImageRecorder::write(const WriteRequest &request, WriteEvents &events, const std::atomic<bool> &abort)
{
    // Cleared at every write, so renameImage acts only on the image this call finishes.
    m_written = {};
    // Test and real tracks are never mixed in one image.
    if (!m_tracks.isEmpty() && m_testDisc != request.testWrite)
        dropImage();
    m_testDisc = request.testWrite;
    // Test writes never open a file. An already open BIN from an earlier call is reused.
    if (!request.testWrite && m_fd < 0 && !openImage(request.imageFolder, events)) {
        dropImage();
        return false;
    }
    events.leadIn();
    for (const QueuedTrack &track : request.tracks) {
        // Track numbers continue from the tracks already in the image.
        events.actTrack(int(m_tracks.size()) + 1);
        if (!writeTrack(track, request, events, abort)) {
            // userStop is sent only when the failure came with an abort.
            if (abort)
                events.userStop();
            dropImage();
            return false;
        }
    }
    // Without finishDisc the image stays open for the next call.
    if (!request.finishDisc)
        return true;
    events.leadOut();
    events.fixating();
    // A test write succeeds without placing anything. dropImage then runs in every case; after a
    // successful finishImage it no longer unlinks the BIN.
    const bool ok = request.testWrite || finishImage(request, events);
    dropImage();
    return ok;
}
