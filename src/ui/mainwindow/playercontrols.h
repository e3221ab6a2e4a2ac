#pragma once

#include <QtGlobal>

class frmMain;

// The player's toolbars and the Lector menu of the main window.

// Requests of the player commands: a pending "next track", and looping the
// track now playing. The stop and to-the-start commands clear them.
struct PlayerRequests {
    bool NextTrack = false;
    bool LoopCurrent = false;
};
PlayerRequests &playerRequests();

// The click of toolbar button index (0..25) with the main timer held, and
// the pressed pictures of mouse down and up.
void Btn_Click(int index);
void Btn_MouseDown(int index);
void Btn_MouseUp(int index);

void mnuPStart_Click();
void mnuPPause_Click();
void mnuPStop_Click();
void mnuPNext_Click();
void mnuPVor_Click();
void mnuPBack_Click();
void mnuPFirst_Click();
void mnuPShuffle_Click();
void mnuPEndlos_Click();
void mnuPList_Click();

// Stops the play list, the library collection, the CD pane's tracks and the
// player, resuming first when paused; waits for the stop unless dontWait.
void StopEverything(bool dontWait);

// The tracks the player would play from the current source.
qint16 countTracksToPlay();
// Enables the player's buttons and menu items for the state and selection.
void UpdatePlayControls();
// Enables the volume buttons for the volume shown.
void UpdateVolumeButtons();

// Wires the buttons and the Lector menu of the window.
void ConnectPlayerControls(frmMain &main);
