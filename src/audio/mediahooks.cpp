/*
 * Points the library's PlaybackHooks at the media layer's play, stop and selection functions and
 * sets GetTrackLength as the reader of a file's playing time.
 */
#include "audio/mediahooks.h"

#include "audio/playback.h"
#include "audio/playerservice.h"
#include "audio/preparation.h"
#include "library/playbackhooks.h"
#include "library/soundfiletime.h"

void InstallMediaHooks()
{
    PlaybackHooks &hooks = playbackHooks();
    hooks.isPlayComplete = IsPlayComplete;
    hooks.shuffleMode = ShuffleMode;
    hooks.play = sndPlay;
    hooks.stop = sndStop;
    hooks.playSelection = PlaySelection;
    hooks.cancelSelection = CancelSelection;
    hooks.soundStopped = SoundStopped;
    SetSoundFileTimeReader(GetTrackLength);
}
