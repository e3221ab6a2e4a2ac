#pragma once

#include <QtGlobal>

// Player pieces the main window needs before the audio module provides them.
qint16 VolumePercent();                 // the output volume, 0..100
void RemoveFromPlayList(qint32 fileId); // drops a deleted file from PlayListTracks, renumbered 1..n
