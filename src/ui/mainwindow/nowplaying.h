#pragma once

class QAbstractItemView;

// The list whose item shows the sound now playing: the play list while its
// window is visible, else the main window's pane that last had the focus.
QAbstractItemView *NowPlayingPane();

// Marks the library's playing sounds in that pane (PlaybackHooks::markListItem).
void InstallPaneHooks();
