#pragma once

#include <QString>
#include <QtGlobal>

// "mm:ss" of the time left on a CD, or "-" and the excess.
QString RemainingTimeText(qint64 totalMs);
// The total line of an image: its time and, in brackets, the time left.
QString ImageTotalText(qint32 totalMs);
