#pragma once

#include <QString>

// The diagnostics log "debug.log", written only with the "debug" switch.
bool OpenDebugLog(const QString &path);
bool WriteLog(const QString &text);
bool CloseDebugLog();
void DeleteBurnerLog();

// The recording engine's trace file, in the system's temporary folder.
QString BurnerLogPath();
