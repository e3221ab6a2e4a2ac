#include "mainwindow/panes.h"

#include "mainwindow/playercontrols.h"

void ConnectPanes(frmMain &main)
{
    ConnectPlayerControls(main);
}
