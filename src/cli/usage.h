#pragma once

#include <QString>

// The synopsis of every command, or of one ("cd" for all its forms).
QString UsageText();
QString CommandUsage(const QString &command);

// Reports a command line that cannot run: the problem, then where to read
// more. Returns ExitUsage.
int UsageError(const QString &problem);
// The command got too few words: its synopsis. Returns ExitUsage.
int MissingArguments(const QString &command);
