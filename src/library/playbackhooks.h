#pragma once

#include <QString>
#include <memory>

class HitSound;
class HitSoundCollection;
class QTreeWidget;
class QTreeWidgetItem;

// What the collections need from the audio module's player.
bool IsPlayComplete();  // playComplete: nothing plays
bool ShuffleMode();     // the player option Shuffle
bool EndlessMode();     // the player option Endless
void sndPlay(const QString &path, QTreeWidgetItem *item); // starts a file; clears playComplete
void sndStop(bool dontWait); // stops; unless dontWait, the player is idle on return

// The player's queue: plays the selection of tracks one sound after the
// other; owner (may be null) is kept alive until it has played.
void PlaySelection(HitSoundCollection &tracks, std::shared_ptr<const void> owner);
void CancelSelection(const HitSoundCollection &tracks); // when the queue plays them
void SoundStopped(const HitSound &sound); // a stop has ended the sound's play

// The play list window's list while that window is visible, else null.
QTreeWidget *VisiblePlayList();

// The list whose item shows the sound now playing: the play list while its
// window is visible, else the main window's pane that last had the focus.
QTreeWidget *NowPlayingPane();
