/*
 * Wires the player controls first, then the file list pane, then the CD pane.
 */
#include "ui/mainwindow/panes.h"

#include "ui/mainwindow/cdpane.h"
#include "ui/mainwindow/filelistpane.h"
#include "ui/mainwindow/playercontrols.h"

void ConnectPanes(frmMain &main)
{
    ConnectPlayerControls(main);
    ConnectFileListPane(main);
    ConnectCDPane(main);
}
