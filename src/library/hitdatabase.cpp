#include "library/hitdatabase.h"

#include "core/pendingsteps.h"
#include "core/texts.h"
#include "library/librarydates.h"
#include "library/librarydb.h"
#include "library/librarystate.h"
#include "library/sqlrun.h"
#include "library/textcollation.h"
#include "library/volumedb.h"
#include "platform/appfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

constexpr const char *CreateConnection = "HitDBCreate";

// A library file starts with the SQLite header; anything else (an empty,
// foreign or damaged file) is refused before the engine may touch it.
bool hasDatabaseHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray magic("SQLite format 3", 16);
    return file.size() >= 512 && file.read(magic.size()) == magic;
}

// Opens the library connection exclusively and checks that the file is a
// sound library before anything is written to it.
bool openExclusively(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(HitDBConnection));
    db.setDatabaseName(path);
    // Another process holding the file makes the open fail at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    if (!db.open())
        return false;
    QSqlQuery pragma(db);
    return RegisterTextFunctions(SqlRun::nativeHandle(db))
        && pragma.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"))
        && LibraryDb::hasLibraryTables(db)
        && LibraryDb::passesQuickCheck(db)
        && LibraryDb::lockAndIndex(db)
        && VolumeDb::createTable(db);
}

void dropConnection(const char *name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(name), false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(name));
}

} // namespace

QString HitDatabasePath()
{
    return QDir(ApplicationFolder()).filePath(QStringLiteral("MP3.mdb"));
}

bool FillHitDatabase(QSqlDatabase db)
{
    QStringList names;
    for (int i = 1; i <= 25; ++i)
        names.append(LoadText(qint16(2000 + i)));
    return LibraryDb::fillDefaultRows(db, names, LibraryDateText(QDate::currentDate()), LoadText(2026));
}

bool CreateHitDatabase(const QString &path)
{
    const QString building = path + QStringLiteral(".new");
    QFile::remove(building);
    bool created = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(CreateConnection));
        db.setDatabaseName(building);
        if (db.open()) {
            Transaction transaction(db);
            created = transaction.active() && LibraryDb::createTables(db) && FillHitDatabase(db)
                && transaction.commit();
        }
    }
    dropConnection(CreateConnection);
    // rename() never replaces a file that appeared meanwhile.
    created = created && QFile::rename(building, path);
    if (!created)
        QFile::remove(building);
    return created;
}

bool OpenHitDatabase()
{
    LibraryState &state = library();
    state.DatabaseOpen = false;
    dropConnection(HitDBConnection);
    const QString path = HitDatabasePath();
    // Anything at the path, even a file we cannot read, is the user's
    // library: it is never created over.
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink() && !CreateHitDatabase(path))
        return false;
    if (!hasDatabaseHeader(path) || !openExclusively(path)) {
        dropConnection(HitDBConnection);
        return false;
    }
    state.DatabaseOpen = true;
    return true;
}

void CloseHitDatabase()
{
    dropConnection(HitDBConnection);
    library().DatabaseOpen = false;
}
