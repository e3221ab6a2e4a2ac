#pragma once

#include <QString>
#include <functional>
#include <memory>

class HitSound;
class HitSoundCollection;

// What the library's sounds need from the player and the windows. The
// library plays nothing itself: the media layer fills these in
// (InstallMediaHooks) and the windows mark the playing sound in the pane that
// shows it (InstallPaneHooks). Empty hooks read as an idle player, unshuffled
// play and no pane.
struct PlaybackHooks {
    std::function<bool()> isPlayComplete; // nothing plays
    std::function<bool()> shuffleMode;
    // key names the list row that shows the sound (may be empty).
    std::function<void(const QString &path, const QString &key)> play;
    std::function<void(bool dontWait)> stop;
    // The player's queue plays the selection one sound after the other;
    // owner (may be null) is kept alive until it has played.
    std::function<void(HitSoundCollection &tracks, std::shared_ptr<const void> owner)> playSelection;
    std::function<void(const HitSoundCollection &tracks)> cancelSelection;
    std::function<void(const HitSound &sound)> soundStopped;
    // Gives the row of this key in the now-playing pane the image of this key
    // ("aktTrack" marks the sound playing), scrolled into view on request.
    std::function<void(const QString &key, const QString &image, bool scrollTo)> markListItem;
};

PlaybackHooks &playbackHooks();
