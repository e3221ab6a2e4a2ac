#include "audio/playback.h"

#include "audio/frmmp32wav.h"
#include "audio/mp3play.h"
#include "audio/normalizer.h"
#include "audio/preparation.h"
#include "audio/progresswindows.h"
#include "audio/volume.h"
#include "audio/wavplay.h"
#include "cdimages/cdimagestate.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/fileroutines.h"
#include "core/frmsplash.h"
#include "core/pendingsteps.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/hitcollection.h"
#include "library/hitsoundcollection.h"
#include "library/itemkeys.h"
#include "library/librarystate.h"
#include "library/listicons.h"
#include "library/playbackhooks.h"
#include "library/synchdatabase.h"
#include "library/unreachablefiles.h"
#include "mainwindow/frmmain.h"
#include "platform/messagebox.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMovie>
#include <QTreeWidget>
#include <cmath>

namespace {

constexpr qint32 WavSeekMs = 2000;
constexpr qint32 WavUpdateMs = 200;
constexpr int StopWaitSliceMs = 50;
constexpr int StopWaitIdleSlices = 10;

Mp3Play *mp3Engine()
{
    return Splash() ? Splash()->mp3Play : nullptr;
}

WavPlay *wavEngine()
{
    return Splash() ? Splash()->wavPlay : nullptr;
}

void showPlaytime(const QString &text)
{
    if (MainWindow() && MainWindow()->lblPlaytime)
        MainWindow()->lblPlaytime->setText(text);
}

QString lowerSuffix(const QString &path)
{
    return path.right(3).toLower();
}

bool enginesBusy()
{
    return (mp3Engine() && mp3Engine()->isPlaying()) || (wavEngine() && wavEngine()->isPlaying());
}

// Gives every now-playing item of a list its track's own image again.
void clearMarks(QTreeWidget *list, const HitSoundCollection *tracks)
{
    if (!list || !tracks)
        return;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        if (ItemImage(item) != QLatin1String("aktTrack"))
            continue;
        if (const HitSoundPtr track = tracks->item(ItemKey(item)))
            SetItemImage(item, track->TypeMP3() ? QStringLiteral("mp3") : QStringLiteral("wav"));
    }
}

void seekMp3(const char *name, double milliseconds)
{
    Mp3Play *engine = mp3Engine();
    if (!engine || engine->MsPerFrame() <= 0)
        return;
    qint32 target = qint32(std::lround(player().PlayPosition + milliseconds / engine->MsPerFrame()));
    const qint16 error = engine->Seek(target);
    WriteLog(QString::fromLatin1(name) + ": Err = " + QString::number(error) + " - "
             + QString::number(double(engine->MsPerFrame()), 'g', 7) + " ms/s");
}

void seekWav(qint32 milliseconds)
{
    WavPlay *engine = wavEngine();
    // A seek with nothing playing would leave SeekPending set and swallow
    // the end of the next play.
    if (!engine || player().playComplete)
        return;
    player().SeekPending = true;
    engine->setUpdateInterval(0);
    engine->To = engine->Position() + milliseconds;
    engine->setCommand(QStringLiteral("Seek"));
    engine->setCommand(QStringLiteral("Play"));
    engine->setUpdateInterval(WavUpdateMs);
}

} // namespace

PlayerState &player()
{
    static PlayerState state;
    return state;
}

bool IsPlayComplete()
{
    return player().playComplete;
}

bool ShuffleMode()
{
    return player().Shuffle;
}

bool EndlessMode()
{
    return player().Endless;
}

void InitSound()
{
    PlayerState &state = player();
    state.playComplete = true;
    state.Paused = false;
    state.Autoplay = false;
    state.Endless = false;
    state.Shuffle = false;
    state.Volume = GetWaveVolume(2);
    SetWaveVolume(state.Volume);
    state.PlayListTracks = std::make_shared<HitSoundCollection>();
}

void LogoAnimation(bool running)
{
    if (!MainWindow() || !MainWindow()->LogoMovie)
        return;
    if (running)
        MainWindow()->LogoMovie->start();
    else
        MainWindow()->LogoMovie->stop();
}

void sndPlay(const QString &path, QTreeWidgetItem *item)
{
    PlayerState &state = player();
    if (!FileExists(path)) {
        // A file whose volume is not mounted is kept: only the message differs.
        const QString place = UnreachablePlaceOf(path);
        if (place.isEmpty())
            MessageBox(LoadText(4077) + path + LoadText(4078), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
        else
            WarnUnreachableFile(path, place);
        state.playComplete = true;
        WriteLog(QStringLiteral("sndPlay (Not FileExist): ClearPlayArrow"));
        ClearPlayArrow();
        if (place.isEmpty())
            RemoveMissingFile(path);
        return;
    }
    WriteLog(QStringLiteral("Playing ") + path);
    LogoAnimation(true);
    WriteLog(QStringLiteral("sndPlay: ClearPlayArrow"));
    ClearPlayArrow();
    if (item) {
        SetItemImage(item, QStringLiteral("aktTrack"));
        if (item->treeWidget())
            item->treeWidget()->scrollToItem(item);
    }
    qint32 length = 0;
    const QString suffix = lowerSuffix(path);
    if (suffix == QLatin1String("wav") && wavEngine()) {
        state.CurrentIsMP3 = false;
        state.SeekPending = false;
        WavPlay *engine = wavEngine();
        engine->FileName = path;
        engine->TimeFormat = 0;
        engine->setCommand(QStringLiteral("Open"));
        engine->setCommand(QStringLiteral("Play"));
        length = engine->Length();
    } else if (suffix == QLatin1String("mp3") && mp3Engine()) {
        state.CurrentIsMP3 = true;
        Mp3Play *engine = mp3Engine();
        engine->Open(path, QString());
        engine->setPlayOption(6);
        engine->Play();
        length = engine->LengthMs();
    } else {
        WriteLog(QStringLiteral("else playComplete = True"));
        state.playComplete = true;
        LogoAnimation(false);
        WriteLog(QStringLiteral("sndPlay (Case Else): ClearPlayArrow"));
        ClearPlayArrow();
        return;
    }
    showPlaytime(QStringLiteral("00:00 [") + MsToTimeString(length) + "]");
    // A seek before the first position event starts from this track's beginning.
    state.PlayPosition = 0;
    state.playComplete = false;
}

void sndStop(bool dontWait)
{
    if (Mp3Play *engine = mp3Engine()) {
        engine->Stop();
        engine->Close();
    }
    if (WavPlay *engine = wavEngine()) {
        engine->setCommand(QStringLiteral("Stop"));
        engine->setCommand(QStringLiteral("Close"));
    }
    if (!dontWait) {
        // The end events arrive while we wait. When no engine runs and none
        // has come after a while, none is coming: stop waiting.
        int idleSlices = 0;
        while (!player().playComplete) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, StopWaitSliceMs);
            idleSlices = enginesBusy() ? 0 : idleSlices + 1;
            if (idleSlices > StopWaitIdleSlices)
                player().playComplete = true;
        }
    }
    WriteLog(QStringLiteral("sndStop: ClearPlayArrow"));
    ClearPlayArrow();
}

void sndPause()
{
    player().Paused = !player().Paused;
    if (player().CurrentIsMP3) {
        if (mp3Engine())
            mp3Engine()->Pause();
    } else if (wavEngine()) {
        wavEngine()->setCommand(QStringLiteral("Pause"));
    }
}

void sndFwd()
{
    if (player().CurrentIsMP3)
        seekMp3("sndFwd", 7000);
    else
        seekWav(WavSeekMs);
}

void sndRev()
{
    if (player().CurrentIsMP3)
        seekMp3("sndRev", -10000);
    else
        seekWav(-WavSeekMs);
}

void ClearPlayArrow()
{
    if (frmMain *window = MainWindow(); window && window->isVisible()) {
        clearMarks(window->lstBrenner, cdImageState().CDTracks.get());
        clearMarks(window->lstFiles, library().colHits ? &library().colHits->Sounds : nullptr);
    }
    clearMarks(VisiblePlayList(), player().PlayListTracks.get());
}

void Mp3Play_PositionUpdate(qint32 frame)
{
    Mp3Play *engine = mp3Engine();
    if (!engine)
        return;
    const qint32 total = engine->TotalFrames();
    if (BurnWizardVisible()) {
        if (audioProgressWindows().setBurnWizardStatus && total > 0)
            audioProgressWindows().setBurnWizardStatus(std::floor(double(frame) / total * 100) + 0.0001);
        return;
    }
    player().PlayPosition = frame;
    if (GetProgramMode() != ModeConverting) {
        showPlaytime(MsToTimeString(std::llround(double(engine->MsPerFrame()) * frame)) + " ["
                     + MsToTimeString(engine->LengthMs()) + "]");
        return;
    }
    if (total > 0)
        ShowPreparationPercent(int(qint64(frame) * 100 / total));
}

void Mp3Play_ThreadEnded()
{
    WriteLog(QStringLiteral("Mp3Play_ThreadEnded"));
    PlayerState &state = player();
    if (BurnWizardVisible()) {
        state.Mp3EngineIdle = true;
        return;
    }
    state.CurrentIsMP3 = false;
    state.Mp3EngineIdle = true;
    state.playComplete = true;
    if (GetProgramMode() == ModeConverting) {
        if (BurnProgressVisible() && audioProgressWindows().setBurnTrackPercent)
            audioProgressWindows().setBurnTrackPercent(0);
        if (frmMp32Wav *window = Mp32WavWindow(); window && window->isVisible())
            window->SetTrackPercent(0);
    } else {
        showPlaytime(QString());
    }
    LogoAnimation(false);
    WriteLog(QStringLiteral("Mp3Play_ThreadEnded: ClearPlayArrow"));
    ClearPlayArrow();
}

void WavPlay_Done()
{
    PlayerState &state = player();
    if (state.SeekPending) {
        state.SeekPending = false;
        return;
    }
    state.playComplete = true;
    if (wavEngine())
        wavEngine()->setCommand(QStringLiteral("Close"));
    showPlaytime(QString());
    LogoAnimation(false);
    WriteLog(QStringLiteral("WavPlay_Done: ClearPlayArrow"));
    ClearPlayArrow();
}

void WavPlay_StatusUpdate()
{
    WavPlay *engine = wavEngine();
    if (!engine)
        return;
    player().PlayPosition = engine->Position();
    showPlaytime(MsToTimeString(engine->Position()) + " [" + MsToTimeString(engine->Length()) + "]");
}

void createAudioEngines(frmSplash *splash)
{
    if (!splash || splash->mp3Play)
        return;
    splash->mp3Play = new Mp3Play(splash);
    QObject::connect(splash->mp3Play, &Mp3Play::PositionUpdate, splash, &Mp3Play_PositionUpdate);
    QObject::connect(splash->mp3Play, &Mp3Play::ThreadEnded, splash, &Mp3Play_ThreadEnded);
    splash->wavPlay = new WavPlay(splash);
    splash->wavPlay->setUpdateInterval(WavUpdateMs);
    QObject::connect(splash->wavPlay, &WavPlay::Done, splash, &WavPlay_Done);
    QObject::connect(splash->wavPlay, &WavPlay::StatusUpdate, splash, &WavPlay_StatusUpdate);
    splash->normalizer = new Normalizer(splash);
    QObject::connect(splash->normalizer, &Normalizer::OperationDone, splash, &Normalizer_OperationDone);
    QObject::connect(splash->normalizer, &Normalizer::ProgressPercent, splash, &Normalizer_ProgressPercent);
}

void stopAudioEngines(frmSplash *splash)
{
    if (!splash)
        return;
    if (splash->mp3Play) {
        splash->mp3Play->Stop();
        splash->mp3Play->Close();
    }
    if (splash->wavPlay) {
        splash->wavPlay->setCommand(QStringLiteral("Stop"));
        splash->wavPlay->setCommand(QStringLiteral("Close"));
    }
    if (splash->normalizer)
        splash->normalizer->cancel();
}
