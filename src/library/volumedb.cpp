/*
 * Keeps the Volumes table of remembered mount points with their identities, and runs the queries
 * on Files paths that follow a volume to a new place. Failed statements of remember, move,
 * filesBelow, anyFileBelow and setFilePath leave their native error number for lastError();
 * createTable and volumes keep none. move is two separate statements, a delete and then an insert.
 */
#include "library/volumedb.h"

#include "library/librarydb.h"
#include "library/sqlrun.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Shared by the whole module: lastError() reports whichever statement failed last.
SqlRun::Statements statements;

// Paths and identities are handled as UTF-8 bytes and bound as text.
QString text(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

} // namespace

namespace VolumeDb {

int lastError()
{
    return statements.lastError();
}

bool createTable(QSqlDatabase db)
{
    Transaction transaction(db);
    QSqlQuery create(db);
    // False when the transaction does not start, the statement fails or the commit fails. The
    // UNIQUE pair is what lets remember's INSERT OR IGNORE skip a pair already stored.
    return transaction.active()
        && create.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Volumes (Nr INTEGER PRIMARY KEY AUTOINCREMENT,"
                                      " MountPoint TEXT NOT NULL, Identity TEXT NOT NULL,"
                                      " UNIQUE (MountPoint, Identity))"))
        && transaction.commit();
}

QList<RememberedVolume> volumes()
{
    QList<RememberedVolume> rows;
    // The casts hand back the stored bytes unconverted. A failed exec returns an empty list, which
    // looks like no remembered volumes.
    QSqlQuery query = SqlRun::prepared(
        QStringLiteral("SELECT CAST(MountPoint AS BLOB), CAST(Identity AS BLOB) FROM Volumes ORDER BY Nr"));
    if (!query.exec())
        return rows;
    while (query.next())
        rows.append({query.value(0).toByteArray(), query.value(1).toByteArray()});
    return rows;
}

bool remember(const RememberedVolume &volume)
{
    QSqlQuery query =
        SqlRun::prepared(QStringLiteral("INSERT OR IGNORE INTO Volumes (MountPoint, Identity) VALUES (?, ?)"));
    query.bindValue(0, text(volume.mountPoint));
    query.bindValue(1, text(volume.identity));
    return statements.run(query);
}

bool move(const QByteArray &identity, const QByteArray &from, const QByteArray &to)
{
    QSqlQuery forget = SqlRun::prepared(QStringLiteral("DELETE FROM Volumes WHERE MountPoint=? AND Identity=?"));
    forget.bindValue(0, text(from));
    forget.bindValue(1, text(identity));
    // The insert runs only after the delete succeeded; a pair already stored at the new place
    // still counts as success.
    return statements.run(forget) && remember({to, identity});
}

QList<StoredPath> filesBelow(const QByteArray &folder)
{
    QList<StoredPath> rows;
    // The slash keeps "/mnt/a" from matching "/mnt/ab/x".
    const QString prefix = text(folder.endsWith('/') ? folder : folder + '/');
    // substr counts characters: the prefix's length in code points.
    QSqlQuery query =
        SqlRun::prepared(QStringLiteral("SELECT Nr, CAST(Path AS BLOB) FROM Files WHERE substr(Path, 1, ?) = ?"));
    // "/mnt/ü/" is 8 bytes of UTF-8 but 7 characters, so 7 is bound.
    query.bindValue(0, qint64(prefix.toUcs4().size()));
    query.bindValue(1, prefix);
    if (!statements.run(query))
        return rows;
    while (query.next())
        rows.append({query.value(0).toInt(), query.value(1).toByteArray()});
    return rows;
}

bool anyFileBelow(const QByteArray &folder)
{
    // Every path below "folder/" sorts between it and "folder0" ("0" follows
    // "/"): the index on Path answers without reading the table.
    const QByteArray from = folder.endsWith('/') ? folder : folder + '/';
    // For "/mnt/usb" the range is from "/mnt/usb/" up to, not including, "/mnt/usb0".
    const QByteArray to = from.chopped(1) + '0';
    QSqlQuery query = SqlRun::prepared(QStringLiteral("SELECT 1 FROM Files WHERE Path >= ? AND Path < ? LIMIT 1"));
    query.bindValue(0, text(from));
    query.bindValue(1, text(to));
    // A failed statement also reads as no file below.
    return statements.run(query) && query.next();
}

bool setFilePath(qint32 nr, const QByteArray &path)
{
    QSqlQuery query = SqlRun::prepared(QStringLiteral("UPDATE Files SET Path=? WHERE Nr=?"));
    query.bindValue(0, text(path));
    query.bindValue(1, nr);
    return statements.run(query);
}

} // namespace VolumeDb
