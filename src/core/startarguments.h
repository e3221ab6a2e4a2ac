#pragma once

#include <QString>
#include <QStringList>

// A start's arguments, apart: the switches ("debug", "bs 4", "lang en"…) and
// the files the desktop asks the program to open (paths or file:// URLs, as
// a file manager passes them).
struct StartArguments {
    QString switches;  // space-separated, for ParseCommandLine
    QStringList files; // absolute paths, in the order given (another kind of URL as it came)
};

// An argument is a file when it is a file URL, holds a "/", or names an
// existing file in workingFolder; the switch words and the value after "bs",
// "pp" or "lang" never are.
StartArguments SplitStartArguments(const QStringList &arguments, const QString &workingFolder);
