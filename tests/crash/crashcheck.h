#pragma once

#include "crashfolder.h"

#include <QStringList>

// What a folder left by a killed operation must still offer: settings the
// next start accepts, a library that opens and passes the integrity check,
// CD images whose positions run 1..n and whose Time is their tracks' sum,
// no row that points at a missing row, and a start of the main window on it
// (after the start's clean-up of temporaries a killed run left behind).
// Returns the problems found (none: the kill was survived).
// After "upgrade" the next start is one of a new version instead: the
// library moves aside whole, with every commit its log held, and the new
// library that replaces it is sound.
QStringList checkKilledFolder(const CrashFolder &folder, const QString &operation);
