/*
 * Drives optical recorders through libburn: it scans once for drives, grabs one for a job and
 * burns queued audio files as one SAO session with CD-TEXT. Each track's audio reaches libburn
 * through a burn_source whose callbacks read the file with libsndfile and hand out little-endian
 * frames. Writes that neither test nor finish the disc keep their opened sources in m_staged and
 * m_stagedSources. The finishing or test write joins those with its own tracks, polls the drive's
 * status to raise WriteEvents, and can read the disc back to verify it.
 */
#include "burning/libburndrive.h"

#include "audio/soundfile.h"
#include "burning/cdaudio.h"
#include "burning/libburncdtext.h"
#include "burning/recordingengine.h"
#include "burning/trackreadback.h"
#include "core/texts.h"

#include <QtEndian>
#include <chrono>
#include <cstdlib>
#include <libburn/libburn.h>
#include <thread>

using namespace burn;

namespace {

// Drives refuse audio tracks shorter than 4 seconds; shorter ones get silence.
constexpr int MinTrackSectors = 4 * CdSectorsPerSecond;
// How far a drive's reading of audio may start from where it was written:
// "a few dozens of milliseconds", says libburn.
constexpr qint64 DriveReadReach = 10 * CdFramesPerSector;

// A track source reading CD audio through libsndfile. A file that ends early
// fails the read, so libburn stops instead of padding a short track.
struct SoundSource {
    // Frames the track should hold and frames handed out so far; sourceRead stops at frames.
    SNDFILE *file = nullptr;
    qint64 frames = 0;
    qint64 done = 0;
};

int sourceRead(burn_source *source, unsigned char *buffer, int size)
{
    auto *sound = static_cast<SoundSource *>(source->data);
    // Only whole frames that fit the buffer, and never past the track's frame count; once done
    // reaches frames this yields 0, which libburn takes as the end of the source.
    const qint64 want = qMin<qint64>(size / CdBytesPerFrame, sound->frames - sound->done);
    if (want <= 0)
        return 0;
    auto *samples = reinterpret_cast<short *>(buffer);
    // A short read means the file holds fewer frames than queued, so -1 fails the burn rather than
    // letting libburn pad.
    if (sf_readf_short(sound->file, samples, sf_count_t(want)) != want)
        return -1;
    // Native samples become little-endian CD-DA in place; on a little-endian host this changes
    // nothing.
    for (qint64 i = 0; i < want * 2; ++i)
        samples[i] = qToLittleEndian(samples[i]);
    sound->done += want;
    return int(want * CdBytesPerFrame);
}

// The size libburn plans for is exactly the queued frames in bytes, matching what sourceRead
// delivers.
off_t sourceSize(burn_source *source)
{
    return off_t(static_cast<SoundSource *>(source->data)->frames * CdBytesPerFrame);
}

// Size changes are acknowledged and ignored; the source always delivers the queued frames.
int sourceSetSize(burn_source *, off_t)
{
    return 1;
}

// Runs when the last reference is freed: closes the sound file and deletes the SoundSource, while
// libburn frees the burn_source itself.
void sourceFree(burn_source *source)
{
    auto *sound = static_cast<SoundSource *>(source->data);
    sf_close(sound->file);
    delete sound;
}

int sourceCancel(burn_source *)
{
    return 1;
}

burn_source *openSoundSource(const QueuedTrack &track)
{
    SF_INFO format = {};
    SNDFILE *file = OpenSoundFile(track.path, format);
    if (!file)
        return nullptr;
    // libburn releases the structure itself with free().
    auto *source = static_cast<burn_source *>(std::calloc(1, sizeof(burn_source)));
    source->refcount = 1;
    source->version = 1;
    source->read_xt = sourceRead;
    source->get_size = sourceSize;
    source->set_size = sourceSetSize;
    source->free_data = sourceFree;
    source->cancel = sourceCancel;
    // Owned by the source and released only through sourceFree.
    source->data = new SoundSource{file, track.frames, 0};
    return source;
}

// Hands queued libburn messages to a receiver; serious ones are flagged.
void drainMessages(const std::function<void(int, const QString &, bool)> &receive)
{
    int code = 0;
    int osErrno = 0;
    char text[BURN_MSGS_MESSAGE_LEN];
    char severity[80];
    // Keeps fetching until the queue is empty; messages reach the queue because scanDrives set
    // libburn to queue all severities and print none.
    while (burn_msgs_obtain(const_cast<char *>("ALL"), &code, text, &osErrno, severity) > 0) {
        const QString sev = QString::fromLatin1(severity);
        // These four severities become failures in write; anything milder is only informational.
        const bool serious = sev == QLatin1String("SORRY") || sev == QLatin1String("FAILURE")
            || sev == QLatin1String("FATAL") || sev == QLatin1String("ABORT");
        receive(code, sev + QLatin1String(": ") + QString::fromLocal8Bit(text), serious);
    }
}

} // namespace

LibburnDrive::LibburnDrive(const QByteArray &address, const QString &description)
    : m_address(address)
    , m_description(description)
{
}

LibburnDrive::~LibburnDrive()
{
    dropOpenDisc();
}

QString LibburnDrive::libraryVersion()
{
    int major = 0, minor = 0, micro = 0;
    burn_version(&major, &minor, &micro);
    return QStringLiteral("libburn %1.%2.%3").arg(major).arg(minor).arg(micro);
}

QList<LibburnDrive *> LibburnDrive::scanDrives(const std::function<void(const QString &)> &trace)
{
    // The scan runs once per process; later calls build fresh LibburnDrive objects from the cached
    // addresses and names, so each call hands back newly allocated drives.
    static bool scanned = false;
    static QList<QPair<QByteArray, QString>> found;
    if (!scanned) {
        scanned = true;
        if (burn_initialize() != 1) {
            trace(QStringLiteral("libburn could not be started"));
        } else {
            // Queue every message, print none, so drainMessages sees them all.
            burn_msgs_set_severities(const_cast<char *>("ALL"), const_cast<char *>("NEVER"),
                                     const_cast<char *>("libburn: "));
            burn_drive_info *infos = nullptr;
            unsigned int count = 0;
            // The scan can report that it is not finished yet; it is polled every 100 ms until it
            // reports otherwise.
            while (burn_drive_scan(&infos, &count) == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            for (unsigned int i = 0; i < count; ++i) {
                char address[BURN_DRIVE_ADR_LEN] = {};
                // Drives without a persistent address are skipped, since grab needs one.
                if (burn_drive_get_adr(&infos[i], address) <= 0)
                    continue;
                const QString name = QString::fromLatin1(infos[i].vendor).trimmed() + QLatin1Char(' ')
                    + QString::fromLatin1(infos[i].product).trimmed() + QLatin1Char(' ')
                    + QString::fromLatin1(infos[i].revision).trimmed();
                // The name keeps two trailing spaces; write trims them when naming the drive in a
                // failure.
                found.append({QByteArray(address), name + QLatin1String("  ")});
            }
            // Freeing the scan unlocks the drives until a job grabs one.
            if (infos)
                burn_drive_info_free(infos);
            drainMessages([&](int, const QString &text, bool) { trace(text); });
        }
        trace(QStringLiteral("libburn: %1 drives").arg(found.size()));
    }
    QList<LibburnDrive *> drives;
    for (const auto &drive : found)
        drives.append(new LibburnDrive(drive.first, drive.second));
    return drives;
}

bool LibburnDrive::grab()
{
    // Already grabbed for this job: repeated grabs from discNotReady and write are harmless.
    if (m_drive)
        return true;
    // Grabs only the drive at this address and loads its tray; m_info then belongs to this object
    // until release frees it.
    if (burn_drive_scan_and_grab(&m_info, m_address.data(), 1) != 1) {
        m_info = nullptr;
        return false;
    }
    m_drive = m_info[0].drive;
    return true;
}

void LibburnDrive::release()
{
    if (!m_drive)
        return;
    // Polls every 100 ms until the drive is idle, so a running or cancelled burn ends before the
    // drive is let go.
    while (burn_drive_get_status(m_drive, nullptr) != BURN_DRIVE_IDLE)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    burn_drive_release(m_drive, 0);
    burn_drive_info_free(m_info);
    m_drive = nullptr;
    m_info = nullptr;
}

void LibburnDrive::dropStaged()
{
    for (burn_source *source : std::as_const(m_stagedSources))
        burn_source_free(source);
    m_stagedSources.clear();
    m_staged.clear();
}

qint16 LibburnDrive::discNotReady()
{
    // A new disc forgets whatever the previous one had staged, closing those files.
    dropStaged();
    m_blankSectors = 0;
    if (!grab())
        return RecNotReady;
    enum burn_disc_status status;
    // Waits up to 100 polls of 100 ms, about ten seconds, while the drive still reports the disc
    // as unready.
    for (int i = 0; (status = burn_disc_get_status(m_drive)) == BURN_DISC_UNREADY && i < 100; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Only a blank disc is usable: appendable, full or missing media all give RecNotReady.
    if (status != BURN_DISC_BLANK)
        return RecNotReady;
    m_blankSectors = readBlankSectors();
    return 0;
}

// The free blocks of a blank CD-R or CD-RW, counted from the first track's
// index 1 (libburn's figure is in 2048-byte blocks, one per sector); 0 for
// any other medium, whose figure says nothing about audio.
qint64 LibburnDrive::readBlankSectors() const
{
    int profile = 0;
    char name[80] = {};
    // Only those two profiles count; anything else, or a failed query, gives 0.
    if (burn_disc_get_profile(m_drive, &profile, name) != 1 || (profile != 0x09 && profile != 0x0a))
        return 0;
    return qint64(burn_disc_available_space(m_drive, nullptr) / 2048);
}

void LibburnDrive::abort()
{
    // abort comes from the UI thread, so it only cancels while write has a burn running, which
    // m_burning marks.
    if (m_drive && m_burning)
        burn_drive_cancel(m_drive);
}

void LibburnDrive::endJob()
{
    // Tracks staged while converting during the burn wait, with the drive,
    // for the write that finishes the disc.
    if (m_staged.isEmpty())
        release();
}

void LibburnDrive::dropOpenDisc()
{
    dropStaged();
    release();
}

bool LibburnDrive::write(const WriteRequest &request, WriteEvents &events, const std::atomic<bool> &abort)
{
    // Staging writes grab here too, so the drive stays held until the finishing write or
    // dropOpenDisc.
    if (!grab()) {
        events.failure(RecNotReady, m_description.trimmed() + QLatin1String(": not available"));
        return false;
    }
    QList<burn_source *> sources;
    for (const QueuedTrack &track : request.tracks) {
        burn_source *source = openSoundSource(track);
        // One unreadable file frees the sources opened so far in this request; tracks staged
        // earlier stay staged.
        if (!source) {
            for (burn_source *opened : std::as_const(sources))
                burn_source_free(opened);
            events.failure(RecCannotOpen, track.path);
            return false;
        }
        sources.append(source);
    }
    if (!request.testWrite && !request.finishDisc) {
        // Held open until the finishing write burns the whole session.
        for (int i = 0; i < request.tracks.size(); ++i) {
            // Numbers continue after the staged tracks: with two staged, this request's tracks
            // report 3 and 4.
            events.actTrack(int(m_staged.size()) + 1);
            events.percent(100);
            m_staged.append(request.tracks.at(i));
            m_stagedSources.append(sources.at(i));
        }
        return true;
    }
    // Staged tracks come first, so the session keeps the order the writes arrived in.
    QList<QueuedTrack> tracks = m_staged + request.tracks;
    QList<burn_source *> all = m_stagedSources + sources;
    m_staged.clear();
    m_stagedSources.clear();

    burn_disc *disc = burn_disc_create();
    burn_session *session = burn_session_create();
    burn_disc_add_session(disc, session, BURN_POS_END);
    burn_session_free(session); // the disc holds its own reference
    SetSessionCdText(session, request.discTitle);
    QList<qint64> sectors;
    for (int i = 0; i < tracks.size(); ++i) {
        burn_track *track = burn_track_create();
        const qint64 data = sectorsForFrames(tracks.at(i).frames);
        // A track shorter than MinTrackSectors gets the missing sectors as zero bytes after its
        // audio; longer tracks get no tail.
        const qint64 tail = qMax<qint64>(0, MinTrackSectors - data) * CdSectorBytes;
        // The padded length serves as the progress total when libburn reports none.
        sectors.append(data + tail / CdSectorBytes);
        burn_track_define_data(track, 0, int(tail), 1, BURN_AUDIO);
        // The first track's 2 s are the Red Book's; -1 asks for none.
        const int pregap = PregapSectors(i, request.trackPause);
        burn_track_set_pregap_size(track, pregap > 0 ? pregap : -1, 0);
        // The track takes its own reference to the source, which is why it can be freed two lines
        // below.
        burn_track_set_source(track, all.at(i));
        SetTrackCdText(track, tracks.at(i).title, tracks.at(i).performer);
        burn_session_add_track(session, track, BURN_POS_END);
        burn_track_free(track);
        burn_source_free(all.at(i)); // the track holds its own reference
    }

    burn_write_opts *options = burn_write_opts_new(m_drive);
    // One closed session written at once, simulated for a test write, with multi-session off so
    // the disc is finished.
    burn_write_opts_set_write_type(options, BURN_WRITE_SAO, BURN_BLOCK_SAO);
    burn_write_opts_set_simulate(options, request.testWrite ? 1 : 0);
    burn_write_opts_set_underrun_proof(options, 1);
    burn_write_opts_set_multi(options, 0);
    // Speed factors are in units of 176.4 kB/s: factor 2 becomes qRound(352.8) = 353.
    burn_drive_set_speed(m_drive, 0, qRound(request.speed * 176.4));
    char reasons[BURN_REASONS_LEN] = {};
    // Problems libburn can find before writing come back as text and fail the write without
    // burning.
    bool ok = burn_precheck_write(options, disc, reasons, 0) > 0;
    if (!ok) {
        events.failure(RecNotReady, QString::fromLocal8Bit(reasons));
    } else {
        m_burning = true;
        burn_disc_write(options, disc);
        burn_progress progress = {};
        enum burn_drive_status status;
        int lastTrack = -1;
        bool leadOutSent = false;
        bool fixatingSent = false;
        bool cancelled = false;
        PercentGate gate;
        // Waits out the start of the burn thread, so the loop below does not read SPAWNING as
        // progress.
        while ((status = burn_drive_get_status(m_drive, &progress)) == BURN_DRIVE_SPAWNING)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        while (status != BURN_DRIVE_IDLE) {
            // The abort flag is checked on each poll, but the drive is cancelled only once.
            if (abort && !cancelled) {
                cancelled = true;
                burn_drive_cancel(m_drive);
            }
            if (status == BURN_DRIVE_WRITING_LEADIN && lastTrack < 0) {
                events.leadIn();
            } else if (status == BURN_DRIVE_WRITING && progress.track >= 0 && progress.track < tracks.size()) {
                if (progress.track != lastTrack) {
                    lastTrack = progress.track;
                    gate.start();
                    events.actTrack(lastTrack + 1);
                }
                gate.report(events, progress.sector, progress.sectors > 0 ? progress.sectors : sectors.at(lastTrack));
                if (progress.buffer_capacity > 0)
                    events.bufferFill(int(100 - qint64(progress.buffer_available) * 100 / progress.buffer_capacity));
            } else if (status == BURN_DRIVE_WRITING_LEADOUT && !leadOutSent) {
                leadOutSent = true;
                events.leadOut();
            } else if (status == BURN_DRIVE_CLOSING_SESSION && !fixatingSent) {
                fixatingSent = true;
                events.fixating();
            }
            // Messages are drained on each quarter-second poll so that failures reach the UI while
            // the burn runs.
            drainMessages([&](int code, const QString &text, bool serious) {
                events.trace(text);
                if (serious)
                    events.failure(code, text);
                else
                    events.info(code, text);
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            status = burn_drive_get_status(m_drive, &progress);
        }
        m_burning = false;
        // A cancelled burn never counts as written well, even when libburn says it did.
        ok = burn_drive_wrote_well(m_drive) == 1 && !cancelled;
        if (cancelled)
            events.userStop();
        else if (ok && request.verify && !request.testWrite)
            ok = verifyDisc(tracks, events);
    }
    // Catches messages left after the loop; here the milder ones are only traced.
    drainMessages([&](int code, const QString &text, bool serious) {
        events.trace(text);
        if (serious)
            events.failure(code, text);
    });
    burn_write_opts_free(options);
    // Freeing the disc also releases its session and tracks and, through them, the sound sources.
    burn_disc_free(disc);
    return ok;
}

// Reads the tracks of the disc just written back through the drive and
// compares each with its prepared audio.
bool LibburnDrive::verifyDisc(const QList<QueuedTrack> &tracks, WriteEvents &events)
{
    // Start sectors of the tracks in the disc's last session; if the disc cannot be reassessed the
    // list stays empty.
    QList<qint64> starts;
    if (burn_drive_re_assess(m_drive, 0) == 1) {
        if (burn_disc *disc = burn_drive_get_disc(m_drive)) {
            int sessionCount = 0;
            burn_session **sessions = burn_disc_get_sessions(disc, &sessionCount);
            int trackCount = 0;
            burn_track **written =
                sessionCount > 0 ? burn_session_get_tracks(sessions[sessionCount - 1], &trackCount) : nullptr;
            for (int i = 0; i < trackCount; ++i) {
                burn_toc_entry entry = {};
                burn_track_get_entry(written[i], &entry);
                // Without a valid LBA the start comes from the minute, second and frame, less the
                // 150-sector offset: 00:02:00 gives 0.
                starts.append((entry.extensions_valid & 1) ? entry.start_lba
                                                           : (entry.pmin * 60 + entry.psec) * 75 + entry.pframe - 150);
            }
            burn_disc_free(disc);
        }
    }
    // A read failure shows up here too, since it leaves starts empty.
    if (starts.size() != tracks.size()) {
        events.failure(
            RecVerifyFailed,
            QStringLiteral("the written disc shows %1 tracks, not %2").arg(starts.size()).arg(tracks.size()));
        return false;
    }
    // A read succeeds only when the drive delivered every requested byte.
    const SectorReader read = [this](qint64 sector, qint64 count, char *into) {
        off_t got = 0;
        const off_t bytes = off_t(count) * CdSectorBytes;
        return burn_read_audio(m_drive, int(sector), into, bytes, &got, 2) == 1 && got == bytes;
    };
    for (int i = 0; i < tracks.size(); ++i) {
        const QueuedTrack &track = tracks.at(i);
        // DriveReadReach is passed along as the distance by which the drive's reading of audio may
        // start away from where it was written.
        const QString difference = VerifyTrackReadBack(track.path, track.frames, starts.at(i), read, DriveReadReach);
        if (!difference.isEmpty()) {
            // The failure names the one-based track, its path and, in parentheses, what differed;
            // verification stops at the first bad track.
            events.failure(RecVerifyFailed,
                           LoadText(8148).arg(i + 1) + track.path + QLatin1String(" (") + difference
                               + QLatin1Char(')'));
            return false;
        }
        events.trace(QStringLiteral("disc track %1 verified: ").arg(i + 1) + track.path);
    }
    return true;
}
