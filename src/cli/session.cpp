#include "cli/session.h"

#include "audio/mediaengines.h"
#include "burning/burnstate.h"
#include "burning/recordingengine.h"
#include "cdimages/cdimagestate.h"
#include "cli/clitexts.h"
#include "cli/exitstatus.h"
#include "cli/output.h"
#include "core/appstate.h"
#include "core/fileroutines.h"
#include "core/settings.h"
#include "core/texts.h"
#include "library/hitdatabase.h"
#include "library/libraryaside.h"
#include "platform/appfolder.h"
#include "platform/settingsstore.h"
#include "platform/singlecopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr const char *ProbeConnection = "quillora-cli-probe";

SingleCopyGuard *g_guard = nullptr;

// Whether another process holds the library file locked (the program keeps
// it in SQLite's exclusive locking mode while it runs).
bool libraryLockedElsewhere()
{
    bool locked = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(ProbeConnection));
        db.setDatabaseName(HitDatabasePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
                const QString code = query.lastError().nativeErrorCode();
                locked = code == QLatin1String("5") || code == QLatin1String("6"); // SQLITE_BUSY, SQLITE_LOCKED
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(ProbeConnection));
    return locked;
}

// The settings as start-up reads them; returns the text that refuses them, or
// 0. Without any, the defaults of a first start are stored, with the version
// a finished start stores, so the program's next start keeps the library
// built here. Settings of another version, and a store that cannot be read,
// are the program's to mend (keeping the library): they are refused, and
// nothing is touched.
qint16 loadSettings()
{
    Settings &current = settings();
    appState().CurrentVersion = QStringLiteral(QUILLORA_VERSION_STRING);
    current.SettingsKey = BuildSettingsKey();
    if (SettingsStoreState() == StoreState::Damaged)
        return CliTextSettingsDamaged;
    if (KeyExists(HKEY_CURRENT_USER, current.SettingsKey)) {
        ReadSettings();
        return current.StoredVersion == appState().CurrentVersion ? 0 : CliTextSettingsOfOtherVersion;
    }
    WriteDefaultSettings();
    current.RunSetupWizard = false;
    return WriteValue(HKEY_CURRENT_USER, current.SettingsKey, QStringLiteral("version"), current.StoredVersion)
        ? 0
        : CliTextSettingsOfOtherVersion;
}

} // namespace

void StartEngines()
{
    LoadEngines();
}

int OpenLibrary()
{
    QDir().mkpath(ApplicationFolder());
    g_guard = new SingleCopyGuard(qApp);
    if (!g_guard->claim(SingleCopyGuard::WhenTaken::LeaveAlone)) {
        output().message(LoadText(CliTextLibraryHeld));
        return ExitLibraryHeld;
    }
    if (const qint16 refusal = loadSettings()) {
        output().message(refusal == CliTextSettingsDamaged ? LoadText(refusal) + SettingsStoreFile()
                                                           : LoadText(refusal));
        return ExitFailed;
    }
    const Settings &current = settings();
    if (!FolderExists(current.dataPath))
        MakePath(current.dataPath);
    if (!FolderExists(current.tempPath))
        MakePath(current.tempPath);
    if (!OpenHitDatabase()) {
        if (libraryLockedElsewhere()) {
            output().message(LoadText(CliTextLibraryHeld));
            return ExitLibraryHeld;
        }
        output().message(LoadText(6017));
        return ExitFailed;
    }
    InitCDImages();
    return ExitOk;
}

void CloseSession()
{
    CloseHitDatabase();
    UnloadEngines();
    // Its socket goes with it, so the next start finds the library free at once.
    delete g_guard;
    g_guard = nullptr;
}

void CancelRunningWork()
{
    appState().CancelFlag = true;
    if (burnJob().BurnInProgress) {
        if (RecordingEngine *engine = Burner())
            engine->AbortWrite();
    }
}
