#pragma once

#include <QString>
#include <QtGlobal>

QString MsToTimeString(qint64 milliseconds); // "mm:ss", halves to even
qint32 TimeTextToMs(const QString &text);
// Processes window events until the time has passed (monotonic clock).
void WaitSeconds(float seconds);
