/*
 * Wires the player controls, the file list pane and the CD pane of one main window, in that order.
 */
#include "mainwindow/panes.h"

#include "mainwindow/cdpane.h"
#include "mainwindow/filelistpane.h"
#include "mainwindow/playercontrols.h"

void ConnectPanes(frmMain &main)
{
    ConnectPlayerControls(main);
    ConnectFileListPane(main);
    ConnectCDPane(main);
}
