#include "library/librarydates.h"

#include "core/texts.h"

#include <QLocale>

namespace {

// Text 7004 uses the date-format letters of the original platform, where "m"
// is the month; Qt writes the month as "M".
QString qtDateFormat()
{
    QString format = LoadText(7004);
    format.replace(QLatin1Char('m'), QLatin1Char('M'));
    return format;
}

} // namespace

QString LibraryDateText(const QDate &date)
{
    return date.toString(qtDateFormat());
}

QDate LibraryDateFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, qtDateFormat());
    if (!date.isValid())
        date = QDate::fromString(trimmed, QStringLiteral("d/M/yyyy"));
    if (!date.isValid())
        date = QLocale().toDate(trimmed, QLocale::ShortFormat);
    if (!date.isValid())
        date = QDate::fromString(trimmed, Qt::ISODate);
    return date;
}

QString ShortDateText(const QDate &date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}
