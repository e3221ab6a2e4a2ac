/*
 * Reads typed decimal numbers written with a dot or a comma, and rounds them half to even.
 */
#include "core/numerictext.h"

#include <QRegularExpression>
#include <cmath>

bool ParseNumericText(const QString &text, double *value)
{
    // Accepts "12", "12.", ",5" and "-3.25"; rejects "1e3", "." and "1.2.3".
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return false;
    QString normalised = trimmed;
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double parsed = normalised.toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    if (value)
        *value = parsed;
    return true;
}

// 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
double RoundHalfEven(double value)
{
    // The default floating-point rounding mode rounds halves to even.
    return std::nearbyint(value);
}
