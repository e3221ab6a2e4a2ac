#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The process entry: runs from start to end. Returns the exit code when the
// process ends normally through ShutDown.
int StartUp(int argc, char **argv);
void ShutDown();

// Command-line handling (tokens at spaces, lower-cased). The arguments after
// the program's name are joined by single spaces into one text first.
QString CommandLineText(int argc, char **argv);
void ParseCommandLine(const QString &commandLine);
void parseBurnSpeed(const QString &text);
void parseProcessPriority(const QString &text);

// How ShutDown ends the process; tests replace it to keep running.
void setProcessExit(std::function<void(int)> exitFunction);
