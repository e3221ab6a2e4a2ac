#pragma once

#include <QString>
#include <functional>
#include <memory>

class HitSound;
class HitSoundCollection;
class QTreeWidget;
class QTreeWidgetItem;

// What the library's sounds need from the player and the windows. The
// library plays nothing itself: the media layer fills these in
// (InstallMediaHooks) and the windows add the pane that shows the playing
// sound (InstallPaneHooks). Empty hooks read as an idle player, unshuffled
// play and no pane.
struct PlaybackHooks {
    std::function<bool()> isPlayComplete; // nothing plays
    std::function<bool()> shuffleMode;
    std::function<void(const QString &path, QTreeWidgetItem *item)> play;
    std::function<void(bool dontWait)> stop;
    // The player's queue plays the selection one sound after the other;
    // owner (may be null) is kept alive until it has played.
    std::function<void(HitSoundCollection &tracks, std::shared_ptr<const void> owner)> playSelection;
    std::function<void(const HitSoundCollection &tracks)> cancelSelection;
    std::function<void(const HitSound &sound)> soundStopped;
    // The list whose item shows the sound now playing.
    std::function<QTreeWidget *()> nowPlayingPane;
};

PlaybackHooks &playbackHooks();
