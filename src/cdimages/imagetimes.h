#pragma once

#include <QString>
#include <QtGlobal>

// Both take the time an image takes on the disc (DiscTimeMs).
// "mm:ss" of the time left on a CD, or "-" and the excess.
QString RemainingTimeText(qint64 totalMs);
// The total line of an image: its time and, in brackets, the time left.
QString ImageTotalText(qint64 totalMs);
