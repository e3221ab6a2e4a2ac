#pragma once

#include "audio/playerstate.h"

#include <QString>
#include <QtGlobal>

class MediaEngines;

// Playing one library track at a time: MP3 files through the MP3 engine,
// WAV files through the WAV player, both among the run's engines.
void InitSound();
bool IsPlayComplete(); // playComplete: nothing plays
bool ShuffleMode();    // the player option Shuffle
bool EndlessMode();    // the player option Endless
// Starts a file and clears playComplete; key names the list row that shows it.
void sndPlay(const QString &path, const QString &key);
void sndStop(bool dontWait); // stops; unless dontWait, the player is idle on return
void sndPause();
void sndFwd();
void sndRev();
void sndSeekBy(qint32 milliseconds); // forward, or back when negative
void ClearPlayArrow();               // asks every list to drop its now-playing mark

// The engines' event handlers.
void Mp3Play_PositionUpdate(qint32 frame);
void Mp3Play_ThreadEnded();
void WavPlay_Done();
void WavPlay_StatusUpdate();

// Starts and stops the main window's logo animation (through the player's
// busyChanged).
void LogoAnimation(bool running);

// The audio engines of the run's engines: made with them, stopped before
// they go.
void createAudioEngines(MediaEngines &engines);
void stopAudioEngines(MediaEngines &engines);
