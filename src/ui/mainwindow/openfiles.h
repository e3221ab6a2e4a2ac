#pragma once

#include <QStringList>

class frmMain;

// Files the desktop hands the program (its own command line, or a second
// start's through the single-copy channel): each readable sound file joins
// the library's first category, unless the library has it already, and the
// first one plays. A missing or unreadable file gets the usual message.
void OpenFilesFromDesktop(frmMain &main, const QStringList &paths);
