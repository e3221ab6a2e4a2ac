#pragma once

#include "library/volumemap.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QtGlobal>

// The data access of the remembered volumes: the table Volumes (one row per
// mount point and file system seen holding library files) and the path
// rewrites that follow a volume to a new mount point. Every value is a bound
// parameter; UI thread only, callers hold a Transaction around several
// changes.
namespace VolumeDb {

// The native error number of the last failing statement here.
int lastError();

// Adds the table to a library that has none yet (libraries from before
// volumes were remembered); a library that has it stays as it is.
bool createTable(QSqlDatabase db);

QList<RememberedVolume> volumes();
bool remember(const RememberedVolume &volume); // nothing when remembered already
// The volume's row changes its mount point.
bool move(const QByteArray &identity, const QByteArray &from, const QByteArray &to);

struct StoredPath {
    qint32 nr;
    QByteArray path; // UTF-8, as stored
};
// The files whose paths lie below the folder.
QList<StoredPath> filesBelow(const QByteArray &folder);
// Some file's path lies below the folder (an indexed range look-up).
bool anyFileBelow(const QByteArray &folder);
bool setFilePath(qint32 nr, const QByteArray &path);

} // namespace VolumeDb
