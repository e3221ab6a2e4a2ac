#include "cdimages/imagetimes.h"

#include "cdimages/cdimagestate.h"
#include "core/texts.h"
#include "core/timeroutines.h"

QString RemainingTimeText(qint32 totalMs)
{
    if (totalMs > CDCapacityMs)
        return QStringLiteral("-") + MsToTimeString(qint64(totalMs) - CDCapacityMs);
    return MsToTimeString(qint64(CDCapacityMs) - totalMs);
}

QString ImageTotalText(qint32 totalMs)
{
    return LoadText(4092) + MsToTimeString(totalMs) + QStringLiteral(" [") + RemainingTimeText(totalMs)
        + QLatin1Char(']');
}
