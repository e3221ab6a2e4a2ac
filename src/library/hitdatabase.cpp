#include "library/hitdatabase.h"

#include "core/debuglog.h"
#include "core/texts.h"
#include "library/libraryaside.h"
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

// A file of another layout (older or newer) would show empty panes and
// refuse every insert; it is refused like an unreadable one, untouched.
bool hasOurLayout(QSqlDatabase db, const QString &path)
{
    if (LibraryDb::hasUsableLayout(db))
        return true;
    WriteLog(QStringLiteral("OpenHitDatabase: the tables' columns are not this program's: ") + path);
    return false;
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
        && pragma.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")) && LibraryDb::hasLibraryTables(db)
        && hasOurLayout(db, path) && LibraryDb::passesQuickCheck(db) && LibraryDb::lockAndIndex(db)
        && VolumeDb::createTable(db) && LibraryDb::createCDOptionsTable(db);
}

} // namespace

QString HitDatabasePath()
{
    return QDir(ApplicationFolder()).filePath(QStringLiteral("MP3.mdb"));
}

bool HasDatabaseHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray magic("SQLite format 3", 16);
    return file.size() >= 512 && file.read(magic.size()) == magic;
}

QStringList DefaultCategoryNames()
{
    QStringList names;
    for (int i = 1; i <= 25; ++i)
        names.append(LoadText(qint16(2000 + i)));
    return names;
}

QString CurrentCDName()
{
    return LoadText(2026);
}

bool FillHitDatabase(QSqlDatabase db)
{
    return LibraryDb::fillDefaultRows(db, DefaultCategoryNames(), LibraryDateText(QDate::currentDate()),
                                      CurrentCDName());
}

bool CreateHitDatabase(const QString &path)
{
    // A killed creation may have left its journal too, which the engine
    // would play back into the new file.
    const QString building = path + QStringLiteral(".new");
    RemoveDatabaseFiles(building);
    bool created = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(CreateConnection));
        db.setDatabaseName(building);
        if (db.open()) {
            Transaction transaction(db);
            created =
                transaction.active() && LibraryDb::createTables(db) && FillHitDatabase(db) && transaction.commit();
        }
    }
    SqlRun::dropConnection(QLatin1String(CreateConnection));
    // rename() never replaces a file that appeared meanwhile.
    created = created && QFile::rename(building, path);
    if (!created)
        RemoveDatabaseFiles(building);
    return created;
}

bool OpenHitDatabase()
{
    LibraryState &state = library();
    state.DatabaseOpen = false;
    SqlRun::dropConnection(QLatin1String(HitDBConnection));
    const QString path = HitDatabasePath();
    // Anything at the path, even a file we cannot read, is the user's
    // library: it is never created over. Nor is a new one made beside the
    // log of an old one, which the engine would play into it.
    if (!DatabaseFilePresent(path) && (!MoveStrayLogsAside(path) || !CreateHitDatabase(path)))
        return false;
    if (!HasDatabaseHeader(path) || !openExclusively(path)) {
        SqlRun::dropConnection(QLatin1String(HitDBConnection));
        return false;
    }
    state.DatabaseOpen = true;
    return true;
}

void CloseHitDatabase()
{
    SqlRun::dropConnection(QLatin1String(HitDBConnection));
    library().DatabaseOpen = false;
}
