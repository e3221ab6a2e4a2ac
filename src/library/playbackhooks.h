#pragma once

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// What the collections' play loops need from the audio module's player.
bool IsPlayComplete();  // playComplete: nothing plays
bool ShuffleMode();     // the player option Shuffle
bool EndlessMode();     // the player option Endless
void sndPlay(const QString &path, QTreeWidgetItem *item); // starts a file; clears playComplete
void sndStop(bool dontWait); // stops; waits for playComplete unless dontWait

// The play list window's list while that window is visible, else null.
QTreeWidget *VisiblePlayList();
