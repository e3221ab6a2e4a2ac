/*
 * Toggles the test-mode check mark, copies the new state into the burn job and refreshes the CD
 * buttons; nothing happens without a main window.
 */
#include "ui/mainwindow/testmode.h"

#include "burning/burnstate.h"
#include "ui/mainwindow/mainwindow.h"

#include <QAction>

void mnuTestMode_Click()
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    const bool on = !main->Menus.mnuTestMode->isChecked();
    main->Menus.mnuTestMode->setChecked(on);
    burnJob().BurnTestMode = on;
    // The button's picture follows the check mark.
    main->UpdateCDButtons();
}
