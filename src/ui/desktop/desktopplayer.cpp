/*
 * Connects the desktop's media controls to the main window. Each control runs the same routine as
 * the matching player-menu command. The MPRIS service is made a child of the main window, so it
 * lives as long as that window, and is then published on the bus.
 */
#include "ui/desktop/desktopplayer.h"

#include "audio/playback.h"
#include "audio/playerservice.h"
#include "audio/volume.h"
#include "ui/desktop/mprisservice.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/playercontrols.h"

void OfferPlayerOnDesktop(frmMain *main, const QDBusConnection &bus)
{
    MprisCommands commands;
    commands.raise = [main] {
        main->showNormal();
        main->raise();
        main->activateWindow();
    };
    commands.quit = [main] { main->close(); };
    commands.play = mnuPStart_Click;
    commands.pause = mnuPPause_Click;
    commands.stop = mnuPStop_Click;
    commands.next = mnuPNext_Click;
    // The player's way back: the selection again from its start.
    commands.previous = mnuPFirst_Click;
    commands.seekBy = sndSeekBy;
    // After a volume change from the desktop, the window's volume buttons are refreshed so they
    // show the new level too.
    commands.setVolume = [](qint16 percent) {
        SetPlayerVolume(percent);
        UpdateVolumeButtons();
    };
    auto *service = new MprisService(playerService(), std::move(commands), main);
    service->publish(bus);
}
