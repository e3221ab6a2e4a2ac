/*
 * Converts milliseconds to "mm:ss" text and "mm:ss" or plain-seconds text back to milliseconds.
 * Both directions round half to even, and the parse saturates at the qint32 limits.
 */
#include "core/timeroutines.h"

#include "core/numerictext.h"

#include <limits>

QString MsToTimeString(qint64 milliseconds)
{
    // Whole seconds, halves to even; floor division keeps the remainder
    // positive for negative input.
    qint64 seconds = milliseconds / 1000;
    qint64 rest = milliseconds % 1000;
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    // Example: 2500 ms gives 2 s with rest 500, and 2 is even, so the result is "00:02"; 3500
    // gives "00:04". For -1500, division gives -1 s and rest -500, which becomes -2 s with rest
    // 500; -2 is even, so the result is "-00:02".
    if (rest > 500 || (rest == 500 && seconds % 2 != 0))
        ++seconds;
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    // The negation is done in unsigned arithmetic, so even the most negative seconds value has a
    // magnitude. Minutes are not folded into hours: 3600 s gives "60:00".
    const quint64 magnitude = seconds < 0 ? quint64(0) - quint64(seconds) : quint64(seconds);
    return sign
        + QStringLiteral("%1:%2")
              .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
              .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

qint32 TimeTextToMs(const QString &text)
{
    double total = 0;
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    double value = 0;
    // Text without a colon is read as seconds, so "90" gives 90000. With a colon, "1:30" gives
    // 60000 + 30000 = 90000, and a part that does not parse adds nothing.
    if (colon < 0) {
        if (ParseNumericText(text, &value))
            total = value * 1000.0;
    } else {
        if (ParseNumericText(text.left(colon), &value))
            total += value * 60000.0;
        if (ParseNumericText(text.mid(colon + 1), &value))
            total += value * 1000.0;
    }
    total = RoundHalfEven(total);
    // Out-of-range input saturates instead of wrapping.
    if (total > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (total < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return qint32(total);
}
