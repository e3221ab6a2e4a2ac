#include "library/sizetext.h"

#include <QLocale>

QString MegabytesText(qint64 bytes)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(bytes) / (1024.0 * 1024.0), 'f', 3);
}
