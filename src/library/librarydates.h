#pragma once

#include <QDate>
#include <QString>

// Dates in the library are text in the format of text 7004 ("dd/mm/yyyy").
QString LibraryDateText(const QDate &date);
// Reads a stored date back; an invalid QDate when the text is no date.
QDate LibraryDateFromText(const QString &text);
// A date as the system's short date text (the file list's links).
QString ShortDateText(const QDate &date);
