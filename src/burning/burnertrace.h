#pragma once

#include <QString>

// The engine's own trace file burner.log (with TraceLevel 120). It sits in a
// shared temporary folder, so each line opens it afresh without following a
// symbolic link and creates it readable by its owner only.
void WriteBurnerTrace(const QString &line);
