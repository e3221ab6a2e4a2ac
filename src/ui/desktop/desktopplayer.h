#pragma once

class QDBusConnection;
class frmMain;

// Offers the main window's player on the bus (MPRIS; the session bus when
// the program runs), its commands those of the player menu. Without a bus
// the program runs as before, with one log line.
void OfferPlayerOnDesktop(frmMain *main, const QDBusConnection &bus);
