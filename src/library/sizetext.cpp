/*
 * Formats byte counts as megabytes: 1572864 bytes give "1.500" in an English locale.
 */
#include "library/sizetext.h"

QLocale MegabytesLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString MegabytesText(qint64 bytes, const QLocale &locale)
{
    return locale.toString(double(bytes) / (1024.0 * 1024.0), 'f', 3);
}
