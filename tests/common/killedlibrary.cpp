/*
 * Recreates the on-disk state of a library whose process died with commits held only in its
 * write-ahead log, and reads any library file on a separate SQLite connection.
 * leaveLibraryAsKilled adds rows and snapshots the file and log while the library is open. A
 * normal close then folds the log in, and the snapshot is put back in place.
 */
#include "killedlibrary.h"

#include "categoryfixture.h"

#include "library/hitdatabase.h"
#include "library/librarydb.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// The file and its log copied while the library is open: what a kill
// would leave, since closing writes the log back and removes it.
bool copyOpenLibrary(const QString &path, const QString &copy)
{
    const QString log = path + QStringLiteral("-wal");
    // An empty log would leave nothing to replay; QFile::copy also fails when the copy already
    // exists.
    return QFileInfo(log).size() > 0 && QFile::copy(path, copy) && QFile::copy(log, copy + QStringLiteral("-wal"));
}

} // namespace

bool leaveLibraryAsKilled(const QStringList &titles)
{
    const QString path = HitDatabasePath();
    const QString copy = path + QStringLiteral(".killed");
    if (!OpenHitDatabase())
        return false;
    bool committed = false;
    {
        // The transaction has its own scope so it has ended before the files are copied.
        Transaction transaction(HitDB());
        for (const QString &title : titles)
            Fixture::addFile(title, QStringLiteral("/music/") + title + QStringLiteral(".mp3"), 1);
        committed = transaction.commit();
    }
    const bool copied = committed && copyOpenLibrary(path, copy);
    CloseHitDatabase();
    // In order: the log must be gone after closing, then the checkpointed file is replaced by the
    // copy and its log.
    return copied && !QFile::exists(path + QStringLiteral("-wal")) && QFile::remove(path) && QFile::rename(copy, path)
        && QFile::rename(copy + QStringLiteral("-wal"), path + QStringLiteral("-wal"));
}

LibraryFileFacts readLibraryFile(const QString &path)
{
    LibraryFileFacts facts;
    const QString connection = QStringLiteral("readLibraryFile");
    {
        // A named connection keeps this read apart from HitDB; counts stay -1 when the file does
        // not open or a query fails.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
                facts.integrity = query.value(0).toString();
            if (query.exec(QStringLiteral("SELECT count(*) FROM Files")) && query.next())
                facts.files = query.value(0).toLongLong();
            if (query.exec(QStringLiteral("SELECT count(*) FROM Kategories")) && query.next())
                facts.categories = query.value(0).toLongLong();
        }
        db.close();
    }
    // removeDatabase comes after the block so no QSqlDatabase object still uses the connection.
    QSqlDatabase::removeDatabase(connection);
    return facts;
}
