#pragma once

#include <QString>

// The diagnostics log "debug.log", written only with the "debug" switch.
bool OpenDebugLog(const QString &path);
bool WriteLog(const QString &text);
// For what the user must be able to trace without the switch (settings
// that could not be read): the log line when the log is open, and always
// one line on the standard error output, which the desktop keeps.
void WriteLogAlways(const QString &text);
bool CloseDebugLog();
void DeleteBurnerLog();

// The recording engine's trace file, in the system's temporary folder.
QString BurnerLogPath();
