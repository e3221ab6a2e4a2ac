#pragma once

#include <QtGlobal>
#include <memory>

class HitSoundCollection;

// The player's process-wide state, owned by the playback procedures.
struct PlayerState {
    bool playComplete = true; // nothing is playing
    bool Paused = false;
    bool CurrentIsMP3 = false; // the track now playing is an MP3 (else a WAV)
    qint32 PlayPosition = 0;   // MP3 frame, or WAV position in milliseconds
    bool SeekPending = false;  // the WAV player's next Done comes from a seek
    bool Mp3EngineIdle = true; // the MP3 engine's last play has ended
    qint16 Volume = 0;         // percent, a multiple of 10
    bool Autoplay = false;
    bool Endless = false;
    bool Shuffle = false;
    std::shared_ptr<HitSoundCollection> PlayListTracks; // the play list window's tracks
};

PlayerState &player();
