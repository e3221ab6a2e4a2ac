#pragma once

#include <QString>
#include <QStringList>

// A free name beside path for a file set aside: the current date and time
// go before the extension ("MP3.mdb" becomes "MP3-20240611-093000.mdb"),
// then " (2)", " (3)" ... while that name, or that name followed by one of
// the companion suffixes ("-wal"), is taken.
QString DatedNameBeside(const QString &path, const QStringList &companionSuffixes = {});
