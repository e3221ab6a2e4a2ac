#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

// The user's number format without group separators, as sizes are shown.
// Lists that show many sizes make it once and pass it on.
QLocale MegabytesLocale();

// Bytes as megabytes with three decimals in the user's number format, as
// the file list shows sizes.
QString MegabytesText(qint64 bytes, const QLocale &locale = MegabytesLocale());
