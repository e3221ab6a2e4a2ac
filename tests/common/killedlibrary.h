#pragma once

#include <QString>
#include <QStringList>

// A library as a process killed during a scan leaves it: the file as its
// last checkpoint wrote it and, beside it, the write-ahead log holding every
// commit since. Adds one Files row per title to the library of the test's
// environment, in one commit, and leaves it so (closed). False on failure.
bool leaveLibraryAsKilled(const QStringList &titles);

// What a library file holds, read on a connection of its own (which plays
// in a log lying beside it): the Files rows (-1 when it does not open) and
// the integrity check's answer.
struct LibraryFileFacts {
    qint64 files = -1;
    qint64 categories = -1;
    QString integrity;
};
LibraryFileFacts readLibraryFile(const QString &path);
