#pragma once

#include <QString>
#include <QtGlobal>

QString MsToTimeString(qint64 milliseconds); // "mm:ss", halves to even
qint32 TimeTextToMs(const QString &text);
