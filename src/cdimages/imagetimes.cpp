/*
 * Formats an image's disc time and the remainder of the CD capacity as text for display.
 */
#include "cdimages/imagetimes.h"

#include "cdimages/cdimagestate.h"
#include "core/texts.h"
#include "core/timeroutines.h"

QString RemainingTimeText(qint64 totalMs)
{
    const qint64 capacity = CDCapacityMs();
    // With an 80-minute capacity, a total of 81 minutes gives "-" followed by the 60,000 ms
    // excess.
    return totalMs > capacity ? QStringLiteral("-") + MsToTimeString(totalMs - capacity)
                              : MsToTimeString(capacity - totalMs);
}

QString ImageTotalText(qint64 totalMs)
{
    return LoadText(4092) + MsToTimeString(totalMs) + QStringLiteral(" [") + RemainingTimeText(totalMs)
        + QLatin1Char(']');
}
