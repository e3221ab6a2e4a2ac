/*
 * Runs a burn of a track list as a chain of asynchronous steps: start checks the recorder,
 * startChecks checks temporary space and disc time, then runStep drives a child job that converts
 * and possibly normalizes each track before it is added to the recording engine. With
 * prepareAllFirst every track is prepared, and the marked ones leveled together, before one write
 * of the whole disc; otherwise each track is written right after it is prepared, and its temporary
 * file is then removed. Progress and the write's end arrive from the shared BurnEvents handlers,
 * and m_waiting tells which kind of wait is under way. Every path ends in cleanUp, awaitEngineStop
 * and end, which emits finished. runBurnJob keeps track of the running job and chains the real
 * write after an accepted test.
 */
#include "burning/burnjob.h"

#include "audio/leveljobs.h"
#include "audio/playback.h"
#include "audio/preparation.h"
#include "audio/preparationfolder.h"
#include "audio/preparationjobs.h"
#include "audio/progresswindows.h"
#include "burning/burncompletion.h"
#include "burning/burnevents.h"
#include "burning/burnstate.h"
#include "burning/cdaudio.h"
#include "burning/recordingengine.h"
#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/disctime.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/fileroutines.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/soundkinds.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/playbackhooks.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Passed to setTraceLevel before each init while the CD log mode is on.
constexpr qint16 CdLogTraceLevel = 120;

// The pause with full bars after a write ends, and before clean-up once the last per-track write
// is done.
constexpr int WriteEndPauseMs = 1500;
// A write the user cancels is given this long to end before the job stops.
constexpr int CancelGraceMs = 3000;
// How often awaitEngineStop asks whether the engine still writes.
constexpr int EngineStopPollMs = 50;

// The job runBurnJob started; the QPointer turns null by itself once that job is deleted.
QPointer<BurnJob> &runningJob()
{
    static QPointer<BurnJob> job;
    return job;
}

// A real write accepted after a test, not yet started.
bool &restartPending()
{
    // Set between the test job's finished and the queued start of the real job, so BurnJobsRunning
    // stays true across that gap.
    static bool pending = false;
    return pending;
}

// An empty probe makes FolderFreeSpace use FreeDiskSpace.
FreeSpaceProbe &freeSpaceProbe()
{
    static FreeSpaceProbe probe;
    return probe;
}

// Rounds to whole mebibytes, halves away from zero: 1,572,864 bytes is 1.5 and gives 2.
qint64 megabytes(double bytes)
{
    return std::llround(bytes / 1024.0 / 1024.0);
}

// The file name without its last four characters, e.g. "song.mp3" gives "song"; a name of four
// characters or fewer gives an empty string.
QString nameOf(const QString &path)
{
    return FileNameOf(path).chopped(qMin<qsizetype>(4, FileNameOf(path).size()));
}

void errorBox(const QString &text)
{
    MessageBox(text, MsgButtons::Ok, MsgIcon::None, LoadText(1001));
}

// The sectors a track takes on the disc, from the file as it is now: the
// stored time may be out of date. Exact for a file in CD format.
qint64 discSectors(const QString &path)
{
    const CdAudioInfo audio = inspectCdAudio(path);
    if (audio.error == RecOk)
        return sectorsForFrames(audio.frames);
    // Otherwise the sectors come from the stored length in ms, rounded up so that any remainder
    // costs a whole sector.
    return (qint64(GetTrackLength(path)) * CdSectorsPerSecond + 999) / 1000;
}

// True when a CD taking discMs fits on the disc (the blank disc's own size,
// else the setting), else false after message 4016 with both figures.
bool fitsOnDisc(qint64 discMs, qint64 blankSectors)
{
    const qint64 capacityMs = DiscCapacityMs(blankSectors);
    WriteLog(QStringLiteral("time on CD = %1 ms of %2 ms").arg(discMs).arg(capacityMs));
    if (discMs <= capacityMs)
        return true;
    errorBox(LoadText(4016) + QLatin1Char('\n')
             + LoadText(8159).arg(MsToTimeString(discMs), MsToTimeString(capacityMs)));
    return false;
}

// The time the files take on the disc, measured from the files as they are.
qint64 measuredDiscMs(const QStringList &paths, bool trackPause)
{
    // Pauses between tracks count too; the total in ms is truncated.
    qint64 sectors = PauseSectors(paths.size(), trackPause);
    for (const QString &path : paths)
        sectors += discSectors(path);
    return sectors * 1000 / CdSectorsPerSecond;
}

void spaceMessage(const QString &tempPath, quint64 free, double needSum, qint16 advice)
{
    // Advice text 6009 follows a shortage with per-track preparation, 6010 one with all tracks
    // prepared first.
    errorBox(SpaceShortageText(tempPath, free, needSum) + QLatin1Char('\n') + LoadText(advice));
}

bool addTrack(RecordingEngine *engine, const BurnTrack &track, const QString &prepared)
{
    engine->SetTrackText(track.title, track.performer);
    // The track text is set just before the track is added, so it belongs to that track.
    const qint16 error = engine->AddAudioTrack(prepared, 0);
    if (error == 0)
        return true;
    // A disc that already holds tracks can leave room for fewer.
    const QString reason = error == RecTooManyTracks ? LoadText(8040) : LoadText(4081);
    errorBox(prepared + QStringLiteral(": AddAudioTrack->Error %1: ").arg(error) + QLatin1Char('\n') + reason);
    return false;
}

} // namespace

// The track pause is taken from the image's options here, so a later change to those options does
// not reach this job.
BurnJob::BurnJob(const QList<BurnTrack> &tracks, const QString &discName, QObject *listForm, qint32 imageNr,
                 LevelMode level, QObject *parent)
    : MediaJob(parent)
    , m_tracks(tracks)
    , m_discName(discName)
    , m_listForm(listForm)
    , m_imageNr(imageNr)
    , m_level(level)
    , m_trackPause(cdImageService().options(imageNr).trackPause)
{
    // The engine's events reach the viewer as this job's progress.
    BurnEvents &events = burnEvents();
    connect(&events, &BurnEvents::infoMessage, this, &MediaJob::infoMessage);
    connect(&events, &BurnEvents::subPercent, this, &MediaJob::subPercent);
    connect(&events, &BurnEvents::percent, this, &MediaJob::percent);
    // Every connected job gets writeEnded, but only a job waiting on its own write acts on it;
    // end() drops all four connections.
    connect(&events, &BurnEvents::writeEnded, this, &BurnJob::writeEnded);
}

BurnJob::~BurnJob()
{
    // Cutting the running step's connections keeps its progress and finished signals from calling
    // into this job while it is destroyed.
    if (m_step)
        m_step->disconnect(this);
}

void BurnJob::start()
{
    stayAwakeUntilFinished();
    BurnJobState &job = burnJob();
    job.burnedImageNr = m_imageNr;
    WriteLog(QStringLiteral("burnCD() <start>"));
    DeleteTempFiles();
    appState().CancelFlag = false;
    // Returns before BurnInProgress is set and before any progress is shown, so finished(false)
    // follows with nothing to clean up.
    if (!IsPlayComplete()) {
        WriteLog(QStringLiteral("burnCD(): Not playComplete"));
        return end();
    }
    m_engine = Burner();
    job.BurnInProgress = true;
    // BurnInProgress is set first, so cleanUp after a failed engine start clears it; startEngine
    // shows message 4006 itself, while a missing engine needs its own box.
    if (!m_engine || !startEngine()) {
        if (!m_engine)
            errorBox(LoadText(4006));
        return cleanUp();
    }
    const Settings &s = settings();
    m_engine->SelectDevice(s.BrennerIndex);
    m_engine->SelectDriver(s.TreiberIndex);
    // A disc that is not ready ends the engine job directly and skips cleanUp: nothing has been
    // prepared yet and no progress has been shown.
    if (m_engine->DiscNotReady() != 0) {
        errorBox(LoadText(6004) + QLatin1Char('\n') + LoadText(6005));
        job.BurnInProgress = false;
        m_engine->ResetJob();
        m_engine->EndJob(0);
        return end();
    }
    // Read once here; both disc-time checks use it.
    m_blankSectors = m_engine->BlankDiscSectors();
    m_progressShown = true;
    Q_EMIT progressShown();
    SetProgramMode(ModePrepared);
    startChecks();
}

void BurnJob::startChecks()
{
    BurnJobState &job = burnJob();
    const Settings &s = settings();
    const int count = int(m_tracks.size());
    job.sizeTracks(count);
    // Each job prepares its tracks in a folder of its own, made before
    // anything is converted, so a folder that cannot be written is named once.
    FinishPreparationFolder();
    // A track of weight above 1 (encoded or marked) writes files into the preparation folder,
    // which must then exist.
    const bool preparing = std::any_of(m_tracks.cbegin(), m_tracks.cend(), [](const BurnTrack &track) {
        return trackWeight(track.path, track.normalize) > 1;
    });
    // Peak normalizes track by track; any other mode with at least one marked track levels the
    // marked tracks together, which forces preparing everything first.
    m_levelTogether = m_level != LevelMode::Peak
        && std::any_of(m_tracks.cbegin(), m_tracks.cend(), [](const BurnTrack &track) { return track.normalize; });
    if (preparing && PreparationFolder().isEmpty()) {
        errorBox(LoadText(8043) + s.tempPath + QLatin1Char('\n') + LoadText(8044));
        return cleanUp();
    }

    WriteLog(QStringLiteral("count bytes for tracks on CD"));
    const quint64 free = FolderFreeSpace(s.tempPath);
    WriteLog(QStringLiteral("Free Space in \"") + s.tempPath + QStringLiteral("\" = %1").arg(free));
    job.BurnWorkTotal = 0;
    job.BurnPlainTotal = 0;
    double largestNeed = 0;
    double needSum = 0;
    qint64 workTotal = 0;
    qint64 plainTotal = 0;
    // Tracks are numbered from 1 in the job state's arrays.
    for (int n = 1; n <= count; ++n) {
        const BurnTrack &track = m_tracks.at(n - 1);
        job.TrackTitles[n] = track.title;
        job.TrackTimes[n] = track.time;
        job.CurrentTrackTime = track.time;
        const int weight = trackWeight(track.path, track.normalize);
        // Example: a 60000 ms MP3 marked for normalizing has weight 3, so it adds 180000 to
        // workTotal but only 60000 to plainTotal.
        workTotal += qint64(weight) * track.time;
        plainTotal += track.time;
        WriteLog(QStringLiteral("trackTime(%1) = %2 ms,  ").arg(n).arg(track.time) + MsToTimeString(track.time));
        const double need = trackSpaceNeed(track.time, weight);
        largestNeed = qMax(largestNeed, need);
        needSum += need;
        // With per-track preparation only one track's files exist at a time, so the largest single
        // need is compared; the first track whose need exceeds the free space stops the job, and
        // the message quotes the sum up to that track.
        if (!prepareAllFirst() && double(free) < largestNeed) {
            spaceMessage(s.tempPath, free, needSum, 6009);
            return cleanUp();
        }
    }
    // Clamped to the largest qint32, since the job state keeps 32-bit totals.
    job.BurnWorkTotal = qint32(qMin<qint64>(workTotal, std::numeric_limits<qint32>::max()));
    job.BurnPlainTotal = qint32(qMin<qint64>(plainTotal, std::numeric_limits<qint32>::max()));
    // Preparing everything first keeps every prepared file until the write, so the whole sum must
    // fit.
    if (prepareAllFirst() && double(free) < needSum) {
        spaceMessage(s.tempPath, free, needSum, 6010);
        return cleanUp();
    }
    DeleteBurnerLog();
    if (appState().TestMode)
        job.BurnTestMode = true;
    Q_EMIT infoMessage(LoadText(6018));
    Q_EMIT subPercent(0);
    Q_EMIT percent(0);
    BurnLogoAnimation(true);
    // This first check uses the stored track times; a measured check follows once the engine is
    // set up.
    if (!fitsOnDisc(DiscTimeMs(plainTotal, count, m_trackPause), m_blankSectors))
        return cleanUp();
    if (count > CDMaxTracks) {
        errorBox(LoadText(8040) + QLatin1Char('\n') + LoadText(8042));
        return cleanUp();
    }

    // The engine is reset and started again here, after the early readiness check, before the
    // write is set up.
    if (!startEngine())
        return cleanUp();
    setUpWrite();
    // An empty list is caught only after the engine is set up, and it ends through abortJob.
    if (count == 0) {
        errorBox(LoadText(4017));
        return abortJob();
    }
    job.WritingStarted = false;
    appState().CancelFlag = false;
    job.BurnDoneWork = 0;
    job.CurrentTrackTime = 0;
    // In this mode the exact check comes in startDiscWrite, measured from the prepared files.
    if (prepareAllFirst()) {
        WriteLog(QStringLiteral("PreConvertAll"));
    } else {
        // Each track is written before the next is prepared: the sources
        // tell whether the disc will hold them all.
        QStringList sources;
        for (const BurnTrack &track : std::as_const(m_tracks))
            sources.append(track.path);
        if (!fitsOnDisc(measuredDiscMs(sources, m_trackPause), m_blankSectors))
            return cleanUp();
    }
    m_n = 1;
    nextTrack();
}

// Resets and starts the engine for a write; false after message 4006.
bool BurnJob::startEngine()
{
    m_engine->ResetJob();
    if (appState().CdLogMode)
        m_engine->setTraceLevel(CdLogTraceLevel);
    if (m_engine->init() != 0) {
        errorBox(LoadText(4006));
        return false;
    }
    return true;
}

void BurnJob::setUpWrite()
{
    const Settings &s = settings();
    m_engine->SelectDevice(s.BrennerIndex);
    m_engine->SelectDriver(s.TreiberIndex);
    m_engine->setFinishSwitch1(false);
    m_engine->setFinishSwitch2(false);
    m_engine->setTestWrite(burnJob().BurnTestMode);
    m_engine->SetPriority(appState().ProcessPriority);
    m_engine->setWriteSpeed(appState().BurnSpeed);
    m_engine->SetImageTarget(s.dataPath, m_discName);
    m_engine->SetDiscTitle(m_discName);
    m_engine->SetTrackPause(m_trackPause);
}

// Track m_n: converting before burning prepares every track before the one
// write; converting during burning sets the engine up for each track first.
void BurnJob::nextTrack()
{
    // Past the last track, one of three steps remains: the leveling still has to run, or the one
    // disc write, or, with per-track writes, everything is written and only the pause before
    // clean-up is left.
    if (m_n > m_tracks.size()) {
        if (m_levelTogether)
            return levelTracks();
        return prepareAllFirst() ? startDiscWrite() : pause(WriteEndPauseMs, &BurnJob::cleanUp);
    }
    if (appState().CancelFlag)
        return abortJob();
    // Per-track writes need a fresh engine job for every track, which is reset, started and set up
    // again.
    if (!prepareAllFirst()) {
        WriteLog(QStringLiteral("track: %1").arg(m_n));
        m_engine->ResetJob();
        WriteLog(QStringLiteral("init driver"));
        if (appState().CdLogMode)
            m_engine->setTraceLevel(CdLogTraceLevel);
        if (m_engine->init() != 0) {
            errorBox(LoadText(4006));
            return cleanUp();
        }
        setUpWrite();
    }
    prepareTrack();
}

QString BurnJob::trackCounter() const
{
    // E.g. track 2 of 5 from "song.mp3" gives " [2/5]: song".
    return QStringLiteral(" [%1/%2]: ").arg(m_n).arg(m_tracks.size()) + nameOf(m_tracks.at(m_n - 1).path);
}

void BurnJob::prepareTrack()
{
    const BurnTrack &track = m_tracks.at(m_n - 1);
    // Only an encoded source announces the conversion; any other file shows no line for this step.
    if (IsEncodedSound(track.path)) {
        Q_EMIT infoMessage(LoadText(4019) + trackCounter());
        Q_EMIT subPercent(0);
    }
    WriteLog(QStringLiteral("track(%1) = ").arg(m_n) + track.path);
    burnJob().CurrentTrackTime = track.time;
    if (!FileExists(track.path)) {
        errorBox(LoadText(4077) + track.path + LoadText(4078));
        // The flag is set so that abortJob logs the stop as a cancel.
        appState().CancelFlag = true;
        return abortJob();
    }
    WriteLog(QStringLiteral("call CorrectSoundFormat"));
    auto *conversion = new ConversionJob(track.path, m_n, QString(), this);
    runStep(conversion, [this, conversion](bool) { conversionDone(conversion->result()); });
    conversion->start();
}

// The preparation step under way reports as this job's track bar and total
// bar; its end continues the job.
void BurnJob::runStep(MediaJob *step, const std::function<void(bool)> &done)
{
    // m_step is a QPointer, so cancel() finds no step once that step is deleted.
    m_step = step;
    m_waiting = Waiting::Preparation;
    connect(step, &MediaJob::subPercent, this, [this](int value) {
        const BurnJobState &job = burnJob();
        Q_EMIT subPercent(value);
        // The first argument is weighted ms times 100: with value 50 on a 60000 ms track after
        // 120000 ms of done work it is 3,000,000 + 12,000,000 = 15,000,000, set against
        // BurnWorkTotal.
        Q_EMIT percent(
            workPercent(qint64(value) * job.CurrentTrackTime + qint64(job.BurnDoneWork) * 100, job.BurnWorkTotal));
    });
    connect(step, &MediaJob::finished, this, [this, step, done](bool ok) {
        // The wait is cleared before done runs, so done can start the next step or write and set a
        // wait of its own.
        m_waiting = Waiting::Nothing;
        step->deleteLater();
        done(ok);
    });
}

void BurnJob::conversionDone(const QString &prepared)
{
    BurnJobState &job = burnJob();
    const BurnTrack &track = m_tracks.at(m_n - 1);
    // A result other than the source is this job's file, and it is registered for deletion even
    // when the job stops next.
    if (prepared != track.path && !prepared.isEmpty())
        addTempFile(prepared);
    if (prepared.isEmpty()) {
        errorBox(LoadText(5332));
        return abortJob();
    }
    if (appState().CancelFlag)
        return abortJob();
    // Only an actual conversion counts as the work that the encoded weight added.
    if (prepared != track.path)
        job.BurnDoneWork += job.CurrentTrackTime;
    // Tracks leveled together are normalized later in levelTracks, all in one step.
    if (!track.normalize || m_levelTogether)
        return trackPrepared(prepared);
    WriteLog(QStringLiteral("Normalize Track %1").arg(m_n));
    Q_EMIT infoMessage(LoadText(4020) + trackCounter());
    Q_EMIT subPercent(0);
    auto *normalizing = new NormalizeJob(prepared, this);
    runStep(normalizing, [this, normalizing, prepared](bool) { normalizingDone(prepared, normalizing->result()); });
    normalizing->start();
}

void BurnJob::normalizingDone(const QString &before, const QString &prepared)
{
    const BurnTrack &track = m_tracks.at(m_n - 1);
    if (!prepared.isEmpty() && prepared != track.path)
        addTempFile(prepared);
    // A cancelled normalizing stops at once and leaves no file: no failure.
    if (prepared.isEmpty() && !appState().CancelFlag) {
        MessageBox(LoadText(5333), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
        return abortJob();
    }
    if (appState().CancelFlag)
        return abortJob();
    // The converted file from before normalizing is deleted once a new file replaces it, but never
    // the source itself; dropTempFile runs only when the removal succeeded.
    if (prepared != before && before != track.path && RemoveFile(before))
        dropTempFile(before);
    // Counts the work that the normalize weight added.
    burnJob().BurnDoneWork += burnJob().CurrentTrackTime;
    trackPrepared(prepared);
}

void BurnJob::trackPrepared(const QString &prepared)
{
    BurnJobState &job = burnJob();
    const BurnTrack &track = m_tracks.at(m_n - 1);
    const int count = int(m_tracks.size());
    m_prepared = prepared;
    if (prepareAllFirst()) {
        // Tracks brought to level together go to the engine once leveled.
        if (!m_levelTogether && !addTrack(m_engine, track, prepared))
            return abortJob();
        // Appended in track order, so levelTracks and levelingDone find track n at index n - 1.
        m_preparedFiles.append(prepared);
        // The total bar shows only finished preparation work, since no write is running yet.
        Q_EMIT percent(workPercent(qint64(job.BurnDoneWork) * 100, job.BurnWorkTotal));
        ++m_n;
        return nextTrack();
    }
    WriteLog(QStringLiteral("AddAudioTrack ") + prepared);
    if (!addTrack(m_engine, track, prepared))
        return abortJob();
    // Only the last track's write finishes the disc (not in test mode) and counts in afterWrite as
    // the write that completes the CD.
    if (m_n == count) {
        if (!job.BurnTestMode) {
            m_engine->setFinishSwitch2(true);
            m_engine->setFinishSwitch1(true);
        }
        job.WritingStarted = true;
    }
    job.LastBurnerMessage.clear();
    Q_EMIT infoMessage(LoadText(4007) + trackCounter());
    Q_EMIT subPercent(0);
    WriteLog(QStringLiteral("WriteTracks"));
    // m_n only numbers the failing write in the message.
    if (!startWrite(m_n)) {
        WriteLog(QStringLiteral("error in WriteTracks"));
        return abortJob();
    }
}

bool BurnJob::prepareAllFirst() const
{
    // Leveling together measures all marked tracks at once, so it forces this mode whatever the
    // setting.
    return settings().PreConvertAll || m_levelTogether;
}

// Every track is prepared: the marked ones are measured together, scaled,
// and then all go to the engine in disc order.
void BurnJob::levelTracks()
{
    if (appState().CancelFlag)
        return abortJob();
    QStringList sources;
    QStringList targets;
    QList<int> numbers;
    qint32 time = 0;
    // Only marked tracks are leveled; numbers keeps their track numbers in the same order as
    // sources and targets.
    for (int n = 1; n <= m_tracks.size(); ++n) {
        if (!m_tracks.at(n - 1).normalize)
            continue;
        numbers.append(n);
        sources.append(m_preparedFiles.at(n - 1));
        targets.append(NormalizeTarget(sources.last(), n));
        time += m_tracks.at(n - 1).time;
    }
    // An empty target name for any track stops the job before the leveling starts.
    if (targets.contains(QString())) {
        WriteLog(QStringLiteral("!!! NormalizeSound: otherError !!!"));
        MessageBox(LoadText(5333), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
        return abortJob();
    }
    Q_EMIT infoMessage(LoadText(8170));
    Q_EMIT subPercent(0);
    // The track time becomes the marked tracks' total, so the bars weigh the leveling like one
    // track of that length.
    burnJob().CurrentTrackTime = time;
    auto *leveling = new LevelJob(m_level, sources, targets, this);
    // The leveling reports on percent; forwarding that to its own subPercent lets runStep's
    // handler drive both bars.
    connect(leveling, &MediaJob::percent, leveling, &MediaJob::subPercent);
    runStep(leveling, [this, leveling, numbers](bool ok) { levelingDone(ok, *leveling, numbers); });
    leveling->start();
}

void BurnJob::levelingDone(bool ok, const LevelJob &leveling, const QList<int> &numbers)
{
    // The report is logged even when the leveling failed or was cancelled.
    for (const QString &line : leveling.report(numbers))
        WriteLog(line);
    if (!ok && !appState().CancelFlag) {
        MessageBox(LoadText(5333), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
        return abortJob();
    }
    if (appState().CancelFlag)
        return abortJob();
    for (int i = 0; i < numbers.size(); ++i) {
        const int n = numbers.at(i);
        const QString &before = m_preparedFiles.at(n - 1);
        // results() matches numbers by position.
        const QString &leveled = leveling.results().at(i);
        if (leveled == before)
            continue;
        addTempFile(leveled);
        // The replaced prepared file is deleted unless it is the track's own source.
        if (before != m_tracks.at(n - 1).path && RemoveFile(before))
            dropTempFile(before);
        m_preparedFiles[n - 1] = leveled;
    }
    burnJob().BurnDoneWork += burnJob().CurrentTrackTime;
    // All tracks, marked or not, go to the engine only now, in disc order.
    for (int n = 1; n <= m_tracks.size(); ++n) {
        if (!addTrack(m_engine, m_tracks.at(n - 1), m_preparedFiles.at(n - 1)))
            return abortJob();
    }
    startDiscWrite();
}

// Converting before burning: the one write of the whole disc.
void BurnJob::startDiscWrite()
{
    BurnJobState &job = burnJob();
    // The prepared files give the exact disc time, checked before anything is written.
    if (appState().CancelFlag || !fitsOnDisc(measuredDiscMs(m_preparedFiles, m_trackPause), m_blankSectors))
        return abortJob();
    job.CurrentTrackTime = 0;
    Q_EMIT infoMessage(LoadText(4007));
    Q_EMIT subPercent(0);
    if (!job.BurnTestMode) {
        m_engine->setFinishSwitch2(true);
        m_engine->setFinishSwitch1(true);
    }
    job.ActTrack = 0;
    job.WritingStarted = true;
    job.LastBurnerMessage.clear();
    WriteLog(QStringLiteral("WriteTracks start."));
    // count + 1 only numbers this write in a failure message.
    if (!startWrite(int(m_tracks.size()) + 1)) {
        WriteLog(QStringLiteral("!!! WriteTracks failed !!!"));
        m_engine->ResetJob();
        return abortJob();
    }
}

bool BurnJob::startWrite(int counter)
{
    BurnJobState &job = burnJob();
    job.BurnComplete = false;
    // Events are accepted and the write is awaited before WriteTracks is called, so events from
    // the very start of the write are handled.
    job.acceptingEvents = true;
    m_waiting = Waiting::Write;
    const qint16 error = m_engine->WriteTracks();
    if (error == 0)
        return true;
    // A write that fails to start leaves no wait, so a stray end event is ignored.
    m_waiting = Waiting::Nothing;
    errorBox(LoadText(4022) + QString::number(counter) + LoadText(4082) + QLatin1Char('\n')
             + QStringLiteral("Error[%1]: ").arg(error) + job.LastBurnerMessage);
    return false;
}

// The engine reported the end of the write: after a short pause with full
// bars (none after a cancel) the engine's job ends and, for the write that
// completes the CD, the user hears the result.
void BurnJob::writeEnded(bool ok)
{
    // An end that arrives outside a write, e.g. after cleanUp has set the engine-stop wait, is
    // ignored.
    if (m_waiting != Waiting::Write)
        return;
    m_writeOk = ok;
    pause(appState().CancelFlag ? 0 : WriteEndPauseMs, &BurnJob::afterWrite);
}

void BurnJob::afterWrite()
{
    BurnJobState &job = burnJob();
    if (m_engine)
        m_engine->EndJob(0);
    DeleteTempFiles();
    // Only the write that completes the CD sets WritingStarted: either the last per-track write or
    // the whole-disc write. Earlier per-track writes report nothing.
    if (job.WritingStarted) {
        m_ok = m_writeOk && !appState().CancelFlag;
        Q_EMIT recorderDone();
        // finishWrittenCD's answer says whether a real write should follow this test; runBurnJob
        // reads it through realBurnRequested.
        m_realBurn = finishWrittenCD(m_writeOk);
    }
    job.BurnComplete = true;
    // While a cancel grace runs, its timer ends the job; without one, the cancel is handled here.
    if (appState().CancelFlag) {
        if (!m_cancelGrace)
            abortJob();
        return; // else the grace ends the job
    }
    if (prepareAllFirst()) {
        Q_EMIT percent(100);
        WriteLog(QStringLiteral("WriteTracks done."));
        return cleanUp();
    }
    // Per-track mode: the written track counts as work, its prepared file is removed unless it is
    // the source, and the next track follows.
    job.BurnDoneWork += job.CurrentTrackTime;
    const QString &path = m_tracks.at(m_n - 1).path;
    if (m_prepared != path && RemoveFile(m_prepared))
        dropTempFile(m_prepared);
    if (m_n == m_tracks.size())
        Q_EMIT percent(100);
    ++m_n;
    nextTrack();
}

void BurnJob::cancel()
{
    if (m_ended)
        return;
    m_cancelled = true;
    appState().CancelFlag = true;
    // The write is aborted in every state; the switch only decides who ends the job.
    if (m_engine)
        m_engine->AbortWrite();
    switch (m_waiting) {
    case Waiting::Preparation:
        if (m_step)
            m_step->cancel();
        break;
    case Waiting::Write:
        // The engine's events still count meanwhile: a completion reported
        // now is handled as a cancelled one.
        m_cancelGrace = true;
        // The grace ends the job after 3000 ms unless clean-up has already begun, whether or not
        // the engine has reported the end meanwhile.
        QTimer::singleShot(CancelGraceMs, this, [this] {
            if (!m_ended && m_waiting != Waiting::EngineStop)
                abortJob();
        });
        break;
    case Waiting::Nothing:
    case Waiting::EngineStop:
    case Waiting::Pause:
        break; // the next step sees the flag
    }
}

void BurnJob::pause(int ms, void (BurnJob::*next)())
{
    // During the pause neither writeEnded nor cancel starts anything; the next step checks the
    // cancel flag.
    m_waiting = Waiting::Pause;
    QTimer::singleShot(ms, this, [this, next] {
        m_waiting = Waiting::Nothing;
        (this->*next)();
    });
}

void BurnJob::abortJob()
{
    // Only a stop marked by the flag is logged as a cancel; a failure that did not set it ends
    // with its own message alone.
    if (appState().CancelFlag) {
        appState().CancelFlag = false;
        WriteLog(QStringLiteral("Brennvorgang abgebrochen!"));
    }
    cleanUp();
}

void BurnJob::cleanUp()
{
    BurnJobState &job = burnJob();
    // A write still running after a cancel ends unseen: its late events are
    // dropped and nothing is reported as written.
    job.acceptingEvents = false;
    job.WritingStarted = false;
    burnEvents().FinalizeTimer->stop();
    // The engine-stop wait keeps writeEnded and the grace timer from starting a second ending.
    m_waiting = Waiting::EngineStop;
    awaitEngineStop();
}

void BurnJob::awaitEngineStop()
{
    // Polls every 50 ms until the engine reports no write running, without blocking the event
    // loop.
    if (m_engine && m_engine->isWriting()) {
        QTimer::singleShot(EngineStopPollMs, this, &BurnJob::awaitEngineStop);
        return;
    }
    m_waiting = Waiting::Nothing;
    BurnJobState &job = burnJob();
    job.BurnInProgress = false;
    // A job that ended before its progress was shown skips the final message and the mode change.
    if (m_progressShown)
        Q_EMIT infoMessage(LoadText(4030));
    FinishPreparationFolder();
    DeleteTempFiles();
    BurnLogoAnimation(false);
    if (m_engine) {
        // A job that stopped between the writes of a disc leaves no part of it.
        m_engine->DropOpenDisc();
        m_engine->ResetJob();
        m_engine->EndJob(0);
    }
    if (m_progressShown)
        SetProgramMode(ModeIdle);
    end();
}

void BurnJob::end()
{
    // Cut before finished, so events from a later job no longer reach this one.
    burnEvents().disconnect(this);
    m_ended = true;
    // m_ok stays false unless afterWrite saw the completing write succeed without a cancel.
    Q_EMIT finished(m_ok);
}

void BurnLogoAnimation(bool running)
{
    if (!BurnWizardVisible())
        LogoAnimation(running);
}

void setFreeSpaceProbe(FreeSpaceProbe probe)
{
    freeSpaceProbe() = std::move(probe);
}

quint64 FolderFreeSpace(const QString &folder)
{
    return freeSpaceProbe() ? freeSpaceProbe()(folder) : FreeDiskSpace(folder);
}

QString SpaceShortageText(const QString &folder, quint64 free, double need)
{
    // The need is rounded and raised by one MB: 10,616,800 bytes is about 10.12 MB and shows as 11
    // MB, while the free space is only rounded.
    return LoadText(6006) + folder + QLatin1String("\".") + QLatin1Char('\n') + LoadText(6007)
        + QString::number(megabytes(double(free))) + QLatin1String(" MB, ") + LoadText(6008)
        + QString::number(megabytes(need) + 1) + QLatin1String(" MB.");
}

int trackWeight(const QString &path, bool normalize)
{
    // E.g. a plain file gives 1, and an encoded file marked for normalizing gives 3.
    return 1 + (IsEncodedSound(path) ? 1 : 0) + (normalize ? 1 : 0);
}

double trackSpaceNeed(qint32 timeMs, int weight)
{
    // Weight 1 needs only the fixed 32800 bytes; a 60000 ms track of weight 2 needs 60000 × 44.1 ×
    // 4 + 32800 = 10,616,800 bytes, and weight 3 doubles the time term to 21,200,800.
    return double(weight - 1) * double(timeMs) * 44.1 * 4.0 + 32.0 + 32768.0;
}

BurnJob *currentBurnJob()
{
    return runningJob();
}

bool BurnJobsRunning()
{
    return runningJob() || restartPending();
}

BurnJob *runBurnJob(const QList<BurnTrack> &tracks, const QString &discName, QObject *listForm, qint32 imageNr,
                    const BurnJobViewer &viewer, LevelMode level)
{
    auto *job = new BurnJob(tracks, discName, listForm, imageNr, level);
    // Recorded before the viewer and start, so currentBurnJob and BurnJobsRunning see the job from
    // its first signal.
    runningJob() = job;
    if (viewer)
        viewer(job);
    QObject::connect(job, &BurnJob::finished, job, [job, viewer] {
        // Only this job's own entry is cleared; a job started in between keeps its entry.
        job->deleteLater();
        if (runningJob() == job)
            runningJob() = nullptr;
        if (!job->realBurnRequested())
            return;
        // The real write starts once the test job has ended completely.
        restartPending() = true;
        // Queued with delay 0 so that the test job's finished handling completes first. Its data
        // are copied into the lambda because the job is deleted meanwhile, and the list window is
        // held by a QPointer, so a closed window passes null.
        QTimer::singleShot(0,
                           [tracks = job->tracks(), name = job->discName(), form = QPointer<QObject>(job->listForm()),
                            nr = job->imageNr(), viewer, level = job->levelMode()] {
                               restartPending() = false;
                               runBurnJob(tracks, name, form, nr, viewer, level);
                           });
    });
    job->start();
    return job;
}
