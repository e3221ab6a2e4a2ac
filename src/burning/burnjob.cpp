#include "burning/burnjob.h"

#include "audio/playback.h"
#include "audio/preparation.h"
#include "audio/preparationfolder.h"
#include "audio/progresswindows.h"
#include "burning/burnstate.h"
#include "burning/cdaudio.h"
#include "burning/frmburning.h"
#include "burning/recordingengine.h"
#include "cdimages/cdimagestate.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/fileroutines.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/playbackhooks.h"
#include "platform/messagebox.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qint16 CdLogTraceLevel = 120;
constexpr qint64 CdCapacitySectors = qint64(CDCapacityMs) * CdSectorsPerSecond / 1000;

struct LastJob {
    QList<BurnTrack> tracks;
    QString discName;
    QPointer<QWidget> listForm;
    qint32 imageNr = 0;
};

LastJob &lastJob()
{
    static LastJob job;
    return job;
}

FreeSpaceProbe &freeSpaceProbe()
{
    static FreeSpaceProbe probe;
    return probe;
}

qint64 megabytes(double bytes)
{
    return std::llround(bytes / 1024.0 / 1024.0);
}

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
    return (qint64(GetTrackLength(path)) * CdSectorsPerSecond + 999) / 1000;
}

// True when the files fit on a CD, else false after message 4016.
bool fitsOnDisc(const QStringList &paths)
{
    qint64 sectors = 0;
    for (const QString &path : paths)
        sectors += discSectors(path);
    WriteLog(QStringLiteral("sectors on CD = %1").arg(sectors));
    if (sectors <= CdCapacitySectors)
        return true;
    errorBox(LoadText(4016));
    return false;
}

void spaceMessage(const QString &tempPath, quint64 free, double needSum, qint16 advice)
{
    errorBox(SpaceShortageText(tempPath, free, needSum) + QLatin1Char('\n') + LoadText(advice));
}

// What a job has done so far, so that its clean-up undoes only that.
struct JobScope {
    RecordingEngine *engine = nullptr;
    QWidget *listForm = nullptr;
    bool windowShown = false;
};

// Resets and starts the engine for a write; false after message 4006.
bool startEngine(RecordingEngine *engine)
{
    engine->ResetJob();
    if (appState().CdLogMode)
        engine->setTraceLevel(CdLogTraceLevel);
    if (engine->init() != 0) {
        errorBox(LoadText(4006));
        return false;
    }
    return true;
}

void setUpWrite(RecordingEngine *engine, const QString &discName)
{
    const Settings &s = settings();
    engine->SelectDevice(s.BrennerIndex);
    engine->SelectDriver(s.TreiberIndex);
    engine->setFinishSwitch1(false);
    engine->setFinishSwitch2(false);
    engine->setTestWrite(burnJob().BurnTestMode);
    engine->SetPriority(appState().ProcessPriority);
    engine->setWriteSpeed(appState().BurnSpeed);
    engine->SetImageTarget(s.dataPath, discName);
    engine->SetDiscTitle(discName);
}

// Waits, processing events, until the write completes or the user cancels.
// True when it completed.
bool waitForWrite()
{
    const BurnJobState &job = burnJob();
    while (!job.BurnComplete && !appState().CancelFlag)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return job.BurnComplete && !appState().CancelFlag;
}

void cleanUp(const JobScope &scope)
{
    BurnJobState &job = burnJob();
    frmBurning *form = BurningForm();
    // A write still running after a cancel ends unseen: its late events are
    // dropped and nothing is reported as written.
    job.acceptingEvents = false;
    job.WritingStarted = false;
    form->FinalizeTimer->stop();
    if (scope.engine) {
        while (scope.engine->isWriting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    job.BurnInProgress = false;
    if (scope.windowShown)
        form->SetTrackInfo(LoadText(4030));
    FinishPreparationFolder();
    DeleteTempFiles();
    BurnLogoAnimation(false);
    if (scope.engine) {
        // A job that stopped between the writes of a disc leaves no part of it.
        scope.engine->DropOpenDisc();
        scope.engine->ResetJob();
        scope.engine->EndJob(0);
    }
    if (scope.windowShown) {
        form->hide();
        if (scope.listForm) {
            scope.listForm->setEnabled(true);
            scope.listForm->unsetCursor();
            scope.listForm->repaint();
            scope.listForm->show();
        }
        SetProgramMode(ModeIdle);
    }
}

void abortJob(const JobScope &scope)
{
    if (appState().CancelFlag) {
        appState().CancelFlag = false;
        WriteLog(QStringLiteral("Brennvorgang abgebrochen!"));
    }
    cleanUp(scope);
}

// Prepares track n (steps shared by both ways of preparing). Returns the
// file to add, or "" when the job is to abort (message shown).
QString prepareTrack(const BurnTrack &track, int n, int count)
{
    BurnJobState &job = burnJob();
    frmBurning *form = BurningForm();
    const QString counter = QStringLiteral(" [%1/%2]: ").arg(n).arg(count) + nameOf(track.path);
    if (track.path.endsWith(QLatin1String("mp3"), Qt::CaseInsensitive)) {
        form->SetTrackInfo(LoadText(4019) + counter);
        form->SetTrackPercent(0);
    }
    WriteLog(QStringLiteral("track(%1) = ").arg(n) + track.path);
    job.CurrentTrackTime = track.time;
    if (!FileExists(track.path)) {
        errorBox(LoadText(4077) + track.path + LoadText(4078));
        appState().CancelFlag = true;
        return QString();
    }
    WriteLog(QStringLiteral("call CorrectSoundFormat"));
    QString prepared = CorrectSoundFormat(track.path, n, QString());
    if (prepared != track.path && !prepared.isEmpty())
        addTempFile(prepared);
    if (prepared.isEmpty()) {
        errorBox(LoadText(5332));
        return QString();
    }
    if (appState().CancelFlag)
        return QString();
    if (prepared != track.path)
        job.BurnDoneWork += job.CurrentTrackTime;
    if (track.normalize) {
        WriteLog(QStringLiteral("Normalize Track %1").arg(n));
        form->SetTrackInfo(LoadText(4020) + counter);
        form->SetTrackPercent(0);
        const QString before = prepared;
        prepared = NormalizeSound(prepared);
        if (!prepared.isEmpty() && prepared != track.path)
            addTempFile(prepared);
        if (prepared.isEmpty()) {
            MessageBox(LoadText(5333), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
            return QString();
        }
        if (appState().CancelFlag)
            return QString();
        if (prepared != before && before != track.path && RemoveFile(before))
            dropTempFile(before);
        job.BurnDoneWork += job.CurrentTrackTime;
    }
    return prepared;
}

bool addTrack(RecordingEngine *engine, const BurnTrack &track, const QString &prepared)
{
    engine->SetTrackText(track.title, track.performer);
    const qint16 error = engine->AddAudioTrack(prepared, 0);
    if (error == 0)
        return true;
    // A disc that already holds tracks can leave room for fewer.
    const QString reason = error == RecTooManyTracks ? LoadText(8040) : LoadText(4081);
    errorBox(prepared + QStringLiteral(": AddAudioTrack->Error %1: ").arg(error) + QLatin1Char('\n') + reason);
    return false;
}

bool startWrite(RecordingEngine *engine, int counter)
{
    BurnJobState &job = burnJob();
    job.BurnComplete = false;
    job.acceptingEvents = true;
    const qint16 error = engine->WriteTracks();
    if (error == 0)
        return true;
    errorBox(LoadText(4022) + QString::number(counter) + LoadText(4082) + QLatin1Char('\n')
             + QStringLiteral("Error[%1]: ").arg(error) + job.LastBurnerMessage);
    return false;
}

void convertBeforeBurning(const QList<BurnTrack> &tracks, const JobScope &scope)
{
    BurnJobState &job = burnJob();
    frmBurning *form = BurningForm();
    RecordingEngine *engine = scope.engine;
    WriteLog(QStringLiteral("PreConvertAll"));
    const int count = int(tracks.size());
    QStringList preparedFiles;
    for (int n = 1; n <= count; ++n) {
        if (appState().CancelFlag)
            return abortJob(scope);
        const BurnTrack &track = tracks.at(n - 1);
        const QString prepared = prepareTrack(track, n, count);
        if (prepared.isEmpty() || !addTrack(engine, track, prepared))
            return abortJob(scope);
        preparedFiles.append(prepared);
        form->SetTotalPercent(workPercent(qint64(job.BurnDoneWork) * 100, job.BurnWorkTotal));
    }
    if (appState().CancelFlag || !fitsOnDisc(preparedFiles))
        return abortJob(scope);
    job.CurrentTrackTime = 0;
    form->SetTrackInfo(LoadText(4007));
    form->SetTrackPercent(0);
    if (!job.BurnTestMode) {
        engine->setFinishSwitch2(true);
        engine->setFinishSwitch1(true);
    }
    job.ActTrack = 0;
    job.WritingStarted = true;
    job.LastBurnerMessage.clear();
    WriteLog(QStringLiteral("WriteTracks start."));
    if (!startWrite(engine, count + 1)) {
        WriteLog(QStringLiteral("!!! WriteTracks failed !!!"));
        engine->ResetJob();
        return abortJob(scope);
    }
    if (!waitForWrite())
        return abortJob(scope);
    form->SetTotalPercent(100);
    WriteLog(QStringLiteral("WriteTracks done."));
    cleanUp(scope);
}

void convertDuringBurning(const QList<BurnTrack> &tracks, const QString &discName, const JobScope &scope)
{
    BurnJobState &job = burnJob();
    frmBurning *form = BurningForm();
    RecordingEngine *engine = scope.engine;
    const int count = int(tracks.size());
    // Each track is written before the next is prepared: the sources tell
    // whether the disc will hold them all.
    QStringList sources;
    for (const BurnTrack &track : tracks)
        sources.append(track.path);
    if (!fitsOnDisc(sources))
        return cleanUp(scope);
    for (int n = 1; n <= count; ++n) {
        if (appState().CancelFlag)
            return abortJob(scope);
        const BurnTrack &track = tracks.at(n - 1);
        WriteLog(QStringLiteral("track: %1").arg(n));
        engine->ResetJob();
        WriteLog(QStringLiteral("init driver"));
        if (appState().CdLogMode)
            engine->setTraceLevel(CdLogTraceLevel);
        if (engine->init() != 0) {
            errorBox(LoadText(4006));
            return cleanUp(scope);
        }
        setUpWrite(engine, discName);
        const QString prepared = prepareTrack(track, n, count);
        if (prepared.isEmpty())
            return abortJob(scope);
        WriteLog(QStringLiteral("AddAudioTrack ") + prepared);
        if (!addTrack(engine, track, prepared))
            return abortJob(scope);
        if (n == count) {
            if (!job.BurnTestMode) {
                engine->setFinishSwitch2(true);
                engine->setFinishSwitch1(true);
            }
            job.WritingStarted = true;
        }
        job.LastBurnerMessage.clear();
        form->SetTrackInfo(LoadText(4007) + QStringLiteral(" [%1/%2]: ").arg(n).arg(count) + nameOf(track.path));
        form->SetTrackPercent(0);
        WriteLog(QStringLiteral("WriteTracks"));
        if (!startWrite(engine, n)) {
            WriteLog(QStringLiteral("error in WriteTracks"));
            return abortJob(scope);
        }
        if (!waitForWrite())
            return abortJob(scope);
        job.BurnDoneWork += job.CurrentTrackTime;
        if (prepared != track.path && RemoveFile(prepared))
            dropTempFile(prepared);
    }
    form->SetTotalPercent(100);
    WaitSeconds(1.5f);
    cleanUp(scope);
}

} // namespace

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
    return LoadText(6006) + folder + QLatin1String("\".") + QLatin1Char('\n') + LoadText(6007)
           + QString::number(megabytes(double(free))) + QLatin1String(" MB, ") + LoadText(6008)
           + QString::number(megabytes(need) + 1) + QLatin1String(" MB.");
}

int trackWeight(const QString &path, bool normalize)
{
    return 1 + (path.endsWith(QLatin1String("mp3"), Qt::CaseInsensitive) ? 1 : 0) + (normalize ? 1 : 0);
}

double trackSpaceNeed(qint32 timeMs, int weight)
{
    return double(weight - 1) * double(timeMs) * 44.1 * 4.0 + 32.0 + 32768.0;
}

void restartBurnJob()
{
    const LastJob job = lastJob();
    runBurnJob(job.tracks, job.discName, job.listForm, job.imageNr);
}

void runBurnJob(const QList<BurnTrack> &tracks, const QString &discName, QWidget *listForm, qint32 imageNr)
{
    lastJob() = LastJob{tracks, discName, listForm, imageNr};
    BurnJobState &job = burnJob();
    job.burnedImageNr = imageNr;
    const Settings &s = settings();
    WriteLog(QStringLiteral("burnCD() <start>"));
    DeleteTempFiles();
    appState().CancelFlag = false;
    if (!IsPlayComplete()) {
        WriteLog(QStringLiteral("burnCD(): Not playComplete"));
        return;
    }
    JobScope scope;
    scope.engine = Burner();
    job.BurnInProgress = true;
    if (!scope.engine || !startEngine(scope.engine)) {
        if (!scope.engine)
            errorBox(LoadText(4006));
        return cleanUp(scope);
    }
    RecordingEngine *engine = scope.engine;
    engine->SelectDevice(s.BrennerIndex);
    engine->SelectDriver(s.TreiberIndex);
    if (engine->DiscNotReady() != 0) {
        errorBox(LoadText(6004) + QLatin1Char('\n') + LoadText(6005));
        job.BurnInProgress = false;
        engine->ResetJob();
        engine->EndJob(0);
        return;
    }

    frmBurning *form = BurningForm();
    job.BurnListForm = listForm;
    if (listForm) {
        listForm->setCursor(Qt::WaitCursor);
        listForm->repaint();
        listForm->setEnabled(false);
    }
    form->Open(listForm);
    scope.listForm = listForm;
    scope.windowShown = true;
    SetProgramMode(ModePrepared);
    const int count = int(tracks.size());
    job.sizeTracks(count);
    // Each job prepares its tracks in a folder of its own, made before
    // anything is converted, so a folder that cannot be written is named once.
    FinishPreparationFolder();
    const bool preparing = std::any_of(tracks.cbegin(), tracks.cend(), [](const BurnTrack &track) {
        return trackWeight(track.path, track.normalize) > 1;
    });
    if (preparing && PreparationFolder().isEmpty()) {
        errorBox(LoadText(8043) + s.tempPath + QLatin1Char('\n') + LoadText(8044));
        return cleanUp(scope);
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
    for (int n = 1; n <= count; ++n) {
        const BurnTrack &track = tracks.at(n - 1);
        job.TrackTitles[n] = track.title;
        job.TrackTimes[n] = track.time;
        job.CurrentTrackTime = track.time;
        const int weight = trackWeight(track.path, track.normalize);
        workTotal += qint64(weight) * track.time;
        plainTotal += track.time;
        WriteLog(QStringLiteral("trackTime(%1) = %2 ms,  ").arg(n).arg(track.time) + MsToTimeString(track.time));
        const double need = trackSpaceNeed(track.time, weight);
        largestNeed = qMax(largestNeed, need);
        needSum += need;
        if (!s.PreConvertAll && double(free) < largestNeed) {
            spaceMessage(s.tempPath, free, needSum, 6009);
            return cleanUp(scope);
        }
    }
    job.BurnWorkTotal = qint32(qMin<qint64>(workTotal, std::numeric_limits<qint32>::max()));
    job.BurnPlainTotal = qint32(qMin<qint64>(plainTotal, std::numeric_limits<qint32>::max()));
    if (s.PreConvertAll && double(free) < needSum) {
        spaceMessage(s.tempPath, free, needSum, 6010);
        return cleanUp(scope);
    }
    DeleteBurnerLog();
    if (appState().TestMode)
        job.BurnTestMode = true;
    form->setCursor(Qt::WaitCursor);
    form->CancelButton->setCursor(Qt::ArrowCursor);
    form->SetTrackInfo(LoadText(6018));
    form->SetTrackPercent(0);
    form->SetTotalPercent(0);
    BurnLogoAnimation(true);
    if (plainTotal > CDCapacityMs) {
        errorBox(LoadText(4016));
        return cleanUp(scope);
    }
    if (count > CDMaxTracks) {
        errorBox(LoadText(8040) + QLatin1Char('\n') + LoadText(8042));
        return cleanUp(scope);
    }

    if (!startEngine(engine))
        return cleanUp(scope);
    setUpWrite(engine, discName);
    if (count == 0) {
        errorBox(LoadText(4017));
        return abortJob(scope);
    }
    job.WritingStarted = false;
    appState().CancelFlag = false;
    job.BurnDoneWork = 0;
    job.CurrentTrackTime = 0;
    if (s.PreConvertAll)
        convertBeforeBurning(tracks, scope);
    else
        convertDuringBurning(tracks, discName, scope);
}
