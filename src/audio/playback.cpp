/*
 * Keeps the player's state in one static PlayerState and drives the MP3 and WAV engines for one
 * track at a time. sndPlay picks the engine by the file's sound kind, starts it and clears
 * playComplete. The engines' signals, connected in createAudioEngines, come back through
 * Mp3Play_PositionUpdate, Mp3Play_ThreadEnded, WavPlay_StatusUpdate and WavPlay_Done, which report
 * position and end to playerService. Pause and seek go to the engine that CurrentIsMP3 names.
 * While the burn wizard is shown or the program is converting, MP3 progress goes to the progress
 * displays instead of the player's position.
 */
#include "audio/playback.h"

#include "audio/mediaengines.h"
#include "audio/mp3play.h"
#include "audio/normalizer.h"
#include "audio/playerservice.h"
#include "audio/preparation.h"
#include "audio/progresswindows.h"
#include "audio/volume.h"
#include "audio/wavplay.h"
#include "cdimages/cdimagestate.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/fileroutines.h"
#include "core/messagebox.h"
#include "core/soundkinds.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/hitcollection.h"
#include "library/hitsoundcollection.h"
#include "library/librarystate.h"
#include "library/playbackhooks.h"
#include "library/synchdatabase.h"
#include "library/unreachablefiles.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// WavSeekMs is the WAV step forward or back, in ms. WavUpdateMs is the interval of the WAV
// position updates.
constexpr qint32 WavSeekMs = 2000;
constexpr qint32 WavUpdateMs = 200;

Mp3Play *mp3Engine()
{
    // Returns null when there are no engines yet.
    return Engines() ? Engines()->mp3Play : nullptr;
}

WavPlay *wavEngine()
{
    return Engines() ? Engines()->wavPlay : nullptr;
}

// The engines have joined their workers when Stop and Close return, so the
// end events of what they played are posted already: they are delivered
// now, and no other event runs meanwhile.
void deliverEndEvents()
{
    // MetaCall is the event type of queued invocations and queued signal calls, so only those are
    // delivered here.
    if (Mp3Play *engine = mp3Engine())
        QCoreApplication::sendPostedEvents(engine, QEvent::MetaCall);
    if (WavPlay *engine = wavEngine())
        QCoreApplication::sendPostedEvents(engine, QEvent::MetaCall);
}

void seekMp3(const char *name, double milliseconds)
{
    Mp3Play *engine = mp3Engine();
    if (!engine || engine->MsPerFrame() <= 0)
        return;
    // PlayPosition holds the frame of the last position event, and the ms offset is converted to
    // frames. For example, at frame 1000 with 26.122 ms per frame, +7000 ms gives 1268. Seek
    // clamps the target to the stream.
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
    // Position updates are switched off during the seek and set back to WavUpdateMs afterwards.
    engine->setUpdateInterval(0);
    // The target is taken from the engine's own position, not from PlayPosition.
    engine->To = engine->Position() + milliseconds;
    engine->setCommand(QStringLiteral("Seek"));
    engine->setCommand(QStringLiteral("Play"));
    engine->setUpdateInterval(WavUpdateMs);
}

} // namespace

PlayerState &player()
{
    // A function-local static, built on first use: one state for the whole process.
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
    // The player starts idle, with every mode off.
    state.playComplete = true;
    state.Paused = false;
    state.Autoplay = false;
    state.Endless = false;
    state.Shuffle = false;
    state.Volume = GetWaveVolume(2);
    SetWaveVolume(state.Volume);
    playerService().volumeSet(state.Volume);
    // The play list starts as a new, empty collection.
    state.PlayListTracks = std::make_shared<HitSoundCollection>();
}

void LogoAnimation(bool running)
{
    playerService().setBusy(running);
}

void sndPlay(const QString &path, const QString &key)
{
    PlayerState &state = player();
    if (!FileExists(path)) {
        // A file whose volume is not mounted is kept: only the message differs.
        const QString place = UnreachablePlaceOf(path);
        // An empty place means the file is not on an unmounted volume. Only in that case is the
        // generic message shown and RemoveMissingFile called.
        if (place.isEmpty())
            MessageBox(LoadText(4077) + path + LoadText(4078), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
        else
            WarnUnreachableFile(path, place);
        playerService().playEnded();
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
    const auto &mark = playbackHooks().markListItem;
    // The list row is marked only when a key is given and a marking hook is set.
    if (mark && !key.isEmpty())
        mark(key, QStringLiteral("aktTrack"), true);
    qint32 length = 0;
    const SoundKind kind = SoundKindOf(path);
    // WAV files play only when the WAV engine exists. Every other known kind goes to the MP3
    // engine.
    if (kind == SoundKind::Wav && wavEngine()) {
        state.CurrentIsMP3 = false;
        state.SeekPending = false;
        WavPlay *engine = wavEngine();
        engine->FileName = path;
        engine->TimeFormat = 0;
        engine->setCommand(QStringLiteral("Open"));
        engine->setCommand(QStringLiteral("Play"));
        length = engine->Length();
    } else if (kind != SoundKind::None && mp3Engine()) {
        state.CurrentIsMP3 = true;
        Mp3Play *engine = mp3Engine();
        engine->Open(path, QString());
        engine->setPlayOption(6);
        engine->Play();
        length = engine->LengthMs();
    } else {
        // An unknown kind, or a missing engine, is reported as ended at once, and nothing starts.
        WriteLog(QStringLiteral("else playComplete = True"));
        playerService().playEnded();
        LogoAnimation(false);
        WriteLog(QStringLiteral("sndPlay (Case Else): ClearPlayArrow"));
        ClearPlayArrow();
        return;
    }
    playerService().trackStarted(path, length);
    // A seek before the first position event starts from this track's beginning.
    state.PlayPosition = 0;
    state.playComplete = false;
    playerService().stateUpdated();
}

void sndStop(bool dontWait)
{
    // Both engines are stopped and closed, not only the one CurrentIsMP3 names.
    if (Mp3Play *engine = mp3Engine()) {
        engine->Stop();
        engine->Close();
    }
    if (WavPlay *engine = wavEngine()) {
        engine->setCommand(QStringLiteral("Stop"));
        engine->setCommand(QStringLiteral("Close"));
    }
    // With dontWait, the end events stay queued and arrive later through the event loop.
    if (!dontWait) {
        deliverEndEvents();
        // No end event was pending: none is coming.
        if (!player().playComplete)
            playerService().playEnded();
    }
    WriteLog(QStringLiteral("sndStop: ClearPlayArrow"));
    ClearPlayArrow();
}

void sndPause()
{
    // The flag is flipped here, and Mp3Play::Pause also toggles, so the two stay in step only if
    // they start in step.
    player().Paused = !player().Paused;
    if (player().CurrentIsMP3) {
        if (mp3Engine())
            mp3Engine()->Pause();
    } else if (wavEngine()) {
        wavEngine()->setCommand(QStringLiteral("Pause"));
    }
    playerService().stateUpdated();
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

void sndSeekBy(qint32 milliseconds)
{
    if (player().CurrentIsMP3)
        seekMp3("sndSeekBy", milliseconds);
    else
        seekWav(milliseconds);
}

void ClearPlayArrow()
{
    playerService().clearNowPlaying();
}

void Mp3Play_PositionUpdate(qint32 frame)
{
    Mp3Play *engine = mp3Engine();
    if (!engine)
        return;
    const qint32 total = engine->TotalFrames();
    // While the burn wizard is shown, progress goes only to it, as a whole percent plus 0.0001,
    // and PlayPosition is left unchanged. For example, frame 250 of 1000 gives 25.0001.
    if (BurnWizardVisible()) {
        if (audioProgressWindows().setBurnWizardStatus && total > 0)
            audioProgressWindows().setBurnWizardStatus(std::floor(double(frame) / total * 100) + 0.0001);
        return;
    }
    player().PlayPosition = frame;
    if (GetProgramMode() != ModeConverting) {
        // Frame times ms per frame gives the position in ms. For example, frame 1268 at 26.122 ms
        // per frame gives 33123.
        playerService().positionReached(qint32(std::llround(double(engine->MsPerFrame()) * frame)), engine->LengthMs());
        return;
    }
    // The percent is computed in 64 bits and shown only when the total is known.
    if (total > 0)
        ShowPreparationPercent(int(qint64(frame) * 100 / total));
}

void Mp3Play_ThreadEnded()
{
    WriteLog(QStringLiteral("Mp3Play_ThreadEnded"));
    PlayerState &state = player();
    // While the burn wizard is shown, only the idle flag is set and nothing is reported as ended.
    if (BurnWizardVisible()) {
        state.Mp3EngineIdle = true;
        return;
    }
    state.CurrentIsMP3 = false;
    state.Mp3EngineIdle = true;
    playerService().playEnded();
    // When converting, the conversion is told the track ended; otherwise the track display is
    // cleared.
    if (GetProgramMode() == ModeConverting) {
        Q_EMIT playerService().conversionTrackEnded();
    } else {
        playerService().trackCleared();
    }
    LogoAnimation(false);
    WriteLog(QStringLiteral("Mp3Play_ThreadEnded: ClearPlayArrow"));
    ClearPlayArrow();
}

void WavPlay_Done()
{
    PlayerState &state = player();
    // The Done that seekWav causes is swallowed once, and the flag is cleared.
    if (state.SeekPending) {
        state.SeekPending = false;
        return;
    }
    playerService().playEnded();
    // The WAV engine is closed after each real end.
    if (wavEngine())
        wavEngine()->setCommand(QStringLiteral("Close"));
    playerService().trackCleared();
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
    playerService().positionReached(engine->Position(), engine->Length());
}

void createAudioEngines(MediaEngines &engines)
{
    // Returns at once if the engines were already made. The engines are children of engines, and
    // every handler uses it as context, so the connections go with it.
    if (engines.mp3Play)
        return;
    engines.mp3Play = new Mp3Play(&engines);
    QObject::connect(engines.mp3Play, &Mp3Play::PositionUpdate, &engines, &Mp3Play_PositionUpdate);
    QObject::connect(engines.mp3Play, &Mp3Play::ThreadEnded, &engines, &Mp3Play_ThreadEnded);
    engines.wavPlay = new WavPlay(&engines);
    engines.wavPlay->setUpdateInterval(WavUpdateMs);
    QObject::connect(engines.wavPlay, &WavPlay::Done, &engines, &WavPlay_Done);
    QObject::connect(engines.wavPlay, &WavPlay::StatusUpdate, &engines, &WavPlay_StatusUpdate);
    engines.normalizer = new Normalizer(&engines);
    QObject::connect(engines.normalizer, &Normalizer::OperationDone, &engines, &Normalizer_OperationDone);
    QObject::connect(engines.normalizer, &Normalizer::ProgressPercent, &engines, &Normalizer_ProgressPercent);
}

// Stops and closes both players and cancels any normalizer step. Normalizer::cancel does not wait
// for the job to end.
void stopAudioEngines(MediaEngines &engines)
{
    if (engines.mp3Play) {
        engines.mp3Play->Stop();
        engines.mp3Play->Close();
    }
    if (engines.wavPlay) {
        engines.wavPlay->setCommand(QStringLiteral("Stop"));
        engines.wavPlay->setCommand(QStringLiteral("Close"));
    }
    if (engines.normalizer)
        engines.normalizer->cancel();
}
