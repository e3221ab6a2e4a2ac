#include "library/libraryaside.h"

#include "core/debuglog.h"
#include "core/settings.h"
#include "library/hitdatabase.h"
#include "library/librarydb.h"
#include "library/sqlrun.h"
#include "platform/datedname.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>

namespace {

const QStringList CompanionSuffixes{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

// 0, or the system's error number.
int renameFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

void logFailure(const QString &procedure, const QString &path, int error)
{
    WriteLog(QStringLiteral("!!! %1(%2) failed - Err = %3").arg(procedure, path).arg(error));
}

// Moves the companions found beside path to the same names beside target.
bool moveCompanions(const QString &path, const QString &target)
{
    bool moved = true;
    for (const QString &suffix : CompanionSuffixes) {
        if (!DatabaseFilePresent(path + suffix))
            continue;
        if (const int error = renameFile(path + suffix, target + suffix)) {
            logFailure(QStringLiteral("MoveLibraryAside"), path + suffix, error);
            moved = false;
        }
    }
    return moved;
}

// Opens the old library on a connection of its own, which plays its log
// into what is read, and closes it, which writes the log into the file and
// removes it. True when the library holds only the rows of a new one.
bool settleLibrary(const QString &path)
{
    const QString connection = QStringLiteral("HitDBAside");
    bool onlyDefaults = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        onlyDefaults = db.open() && LibraryDb::hasLibraryTables(db)
            && LibraryDb::holdsOnlyDefaultRows(db, DefaultCategoryNames(), CurrentCDName());
    }
    SqlRun::dropConnection(connection);
    return onlyDefaults;
}

} // namespace

bool DatabaseFilePresent(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void RemoveDatabaseFiles(const QString &path)
{
    QFile::remove(path);
    for (const QString &suffix : CompanionSuffixes)
        QFile::remove(path + suffix);
}

bool MoveStrayLogsAside(const QString &path)
{
    bool found = false;
    for (const QString &suffix : CompanionSuffixes)
        found = found || DatabaseFilePresent(path + suffix);
    if (!found)
        return true;
    const QString aside = DatedNameBeside(path, CompanionSuffixes);
    WriteLog(QStringLiteral("log files without their library moved aside to ") + aside);
    return moveCompanions(path, aside);
}

QString MoveLibraryAside()
{
    CloseHitDatabase();
    const QString path = HitDatabasePath();
    if (!DatabaseFilePresent(path)) {
        MoveStrayLogsAside(path);
        return QString();
    }
    // A library the user never filled is not worth a backup.
    if (HasDatabaseHeader(path) && settleLibrary(path)) {
        RemoveDatabaseFiles(path);
        if (!DatabaseFilePresent(path)) {
            WriteLog(QStringLiteral("library without entries removed: ") + path);
            return QString();
        }
    }
    // Whatever log the close could not write back goes with the file.
    const QString backup = DatedNameBeside(path, CompanionSuffixes);
    if (const int error = renameFile(path, backup)) {
        logFailure(QStringLiteral("MoveLibraryAside"), path, error);
        return QString();
    }
    moveCompanions(path, backup);
    WriteLog(QStringLiteral("library moved aside to ") + backup);
    return backup;
}

QString WriteDefaultSettings()
{
    WriteDefaultValues();
    // The library is never destroyed by a settings reset: it moves aside to
    // a dated backup, so the new start still begins with an empty library.
    const QString backup = MoveLibraryAside();
    settings().RunSetupWizard = true;
    return backup;
}
