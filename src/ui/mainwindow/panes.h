#pragma once

class frmMain;

// Wires the file list, the CD pane and the player controls of the window.
void ConnectPanes(frmMain &main);
