/*
 * Checks, in the driver's check step, what a killed operation left in its run folder, and collects
 * each fault as a line of text instead of stopping at the first one. checkKilledFolder first
 * checks the stored settings. It then runs the start's leftover clean-up and opens the library.
 * The library is queried for integrity, image numbering, image times and dangling references.
 * Last, the main window is built, and any message box shown on the way becomes a problem. For
 * "upgrade" the check stores version 0.1.0 and lets InitSettings run, then compares the backup and
 * the new library with what the killed library had committed.
 */
#include "crashcheck.h"

#include "crashoperations.h"

#include "killedlibrary.h"

#include "audio/playback.h"
#include "cdimages/cdimagestate.h"
#include "core/appstate.h"
#include "core/leftovercleanup.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "library/hitdatabase.h"
#include "library/libraryaside.h"
#include "library/librarydb.h"
#include "library/startsettings.h"
#include "platform/settingsstore.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/mainwindow.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSqlQuery>

#include <memory>

namespace {

// Every row of a query's first column, as text.
QStringList rows(const QString &statement)
{
    QStringList found;
    QSqlQuery query(HitDB());
    // A failed statement comes back as one non-empty line, so every caller records it as a problem
    // rather than reading it as an empty result, whether that caller compares against {"ok"} or
    // reports any row.
    if (!query.exec(statement))
        return {QStringLiteral("query failed: ") + statement};
    while (query.next())
        found.append(query.value(0).toString());
    return found;
}

// A damaged or half-written store reads as no settings at all, and the next
// start would then begin a new setup and move the library aside.
void checkSettings(const CrashFolder &folder, QStringList &problems)
{
    QFile store(SettingsStoreFile());
    QJsonParseError error{};
    // A store that will not open or does not parse as JSON ends the check here, since the key and
    // values below would be read from it.
    if (!store.open(QIODevice::ReadOnly) || QJsonDocument::fromJson(store.readAll(), &error).isNull()) {
        problems.append(QStringLiteral("settings store damaged: ") + error.errorString());
        return;
    }
    Settings &s = settings();
    // The key is built before KeyExists is asked about it and before ReadSettings runs.
    s.SettingsKey = BuildSettingsKey();
    if (!KeyExists(HKEY_CURRENT_USER, s.SettingsKey)) {
        problems.append(QStringLiteral("settings key lost"));
        return;
    }
    ReadSettings();
    // The version and both folders must read back exactly as storeSettings wrote them when the
    // folder was prepared.
    if (s.StoredVersion != QLatin1String(QUILLORA_VERSION_STRING))
        problems.append(QStringLiteral("stored version lost: ") + s.StoredVersion);
    if (s.dataPath != folder.data() || s.tempPath != folder.temp())
        problems.append(QStringLiteral("stored folders changed: ") + s.dataPath + ", " + s.tempPath);
}

void checkLibrary(QStringList &problems)
{
    const QStringList integrity = rows(QStringLiteral("PRAGMA integrity_check"));
    if (integrity != QStringList{QStringLiteral("ok")})
        problems.append(QStringLiteral("integrity check: ") + integrity.join(QLatin1String("; ")));

    // Each image's positions are 1..n in order and its Time is its tracks' sum.
    const QStringList misnumbered = rows(QStringLiteral(
        "SELECT CDNr FROM (SELECT CDNr, Pos, row_number() OVER (PARTITION BY CDNr ORDER BY Pos, rowid) AS n"
        " FROM CDFiles) WHERE Pos <> n GROUP BY CDNr"));
    // row_number ranks each image's rows by Pos, with ties broken by rowid, and any row whose Pos
    // differs from its rank flags the image, once thanks to GROUP BY. For example, positions 1, 2,
    // 4 get ranks 1, 2, 3, so the third row flags the image, and a duplicate 1, 1 fails at rank 2.
    for (const QString &image : misnumbered)
        problems.append(QStringLiteral("image %1: positions are not 1..n").arg(image));
    const QStringList wrongTime = rows(QStringLiteral(
        "SELECT p.Nr || ': ' || p.\"Time\" || ' <> ' || coalesce((SELECT sum(f.\"Time\") FROM CDFiles c"
        " JOIN Files f ON f.Nr = c.FileNr WHERE c.CDNr = p.Nr), 0) FROM CDProf p"
        " WHERE p.\"Time\" <> coalesce((SELECT sum(f.\"Time\") FROM CDFiles c JOIN Files f ON f.Nr = c.FileNr"
        " WHERE c.CDNr = p.Nr), 0)"));
    // An image without tracks must have Time 0, because coalesce turns the empty sum into 0. Each
    // reported row reads as "Nr: Time <> sum".
    for (const QString &image : wrongTime)
        problems.append(QStringLiteral("image Time is not its tracks' sum: ") + image);

    // Each pair names a reference and gives the query that lists rows whose target is gone. A
    // category with Parent 0 sits at the top level and is exempt.
    const std::pair<const char *, const char *> references[] = {
        {"track of a missing file", "SELECT rowid FROM CDFiles WHERE FileNr NOT IN (SELECT Nr FROM Files)"},
        {"track of a missing image", "SELECT rowid FROM CDFiles WHERE CDNr NOT IN (SELECT Nr FROM CDProf)"},
        {"file in a missing category", "SELECT Nr FROM Files WHERE Kategorie NOT IN (SELECT Nr FROM Kategories)"},
        {"link in a missing category", "SELECT Nr FROM Links WHERE Kategorie NOT IN (SELECT Nr FROM Kategories)"},
        {"category under a missing category",
         "SELECT Nr FROM Kategories WHERE Parent <> 0 AND Parent NOT IN (SELECT Nr FROM Kategories)"},
    };
    for (const auto &reference : references) {
        const QStringList dangling = rows(QLatin1String(reference.second));
        if (!dangling.isEmpty())
            problems.append(QLatin1String(reference.first) + QStringLiteral(": ") + dangling.join(QLatin1Char(',')));
    }
}

// The start's own steps after the library opened: the main window is
// loaded and the views fill it. Any message box on the way is a problem.
void checkStart(QStringList &problems)
{
    // Every message box during these steps is recorded and answered with Cancel, which replaces
    // the driver's go-ahead responder.
    setMessageBoxResponder([&problems](const MessageBoxCall &call) {
        problems.append(QStringLiteral("message at start: ") + call.text);
        return MsgAnswer::Cancel;
    });
    auto main = std::make_unique<frmMain>();
    // The window is registered before the Init calls and LoadControls. It is cleared again before
    // main's destructor runs at scope end.
    setMainWindow(main.get());
    InitCDImages();
    InitSound();
    InitHits();
    main->LoadControls();
    setMainWindow(nullptr);
    // The responder is left empty afterwards, not set back to the driver's one.
    setMessageBoxResponder({});
}

// The Files rows of the killed library, read from a copy of it and its log:
// reading the library itself would write the log back first.
qint64 committedFiles(const CrashFolder &folder)
{
    const QString library = HitDatabasePath();
    const QString copy = QDir(folder.root).filePath(QStringLiteral("killed-copy.mdb"));
    // A stale copy from an earlier check is removed first, because QFile::copy does not overwrite
    // an existing file.
    RemoveDatabaseFiles(copy);
    // The log is copied only when it exists. If either copy fails, the result is -1, which the
    // caller reports as an unreadable library.
    if (!QFile::copy(library, copy)
        || (QFile::exists(library + QStringLiteral("-wal"))
            && !QFile::copy(library + QStringLiteral("-wal"), copy + QStringLiteral("-wal"))))
        return -1;
    // Only the copy is opened, so the killed library and its log stay as the kill left them for
    // InitSettings.
    const qint64 files = readLibraryFile(copy).files;
    RemoveDatabaseFiles(copy);
    return files;
}

QStringList checkVersionChange(const CrashFolder &folder)
{
    QStringList problems;
    // Counted before InitSettings, which is the step that moves the library aside.
    const qint64 committed = committedFiles(folder);
    if (committed < 0)
        return {QStringLiteral("killed library could not be read")};

    Settings &s = settings();
    s.SettingsKey = BuildSettingsKey();
    // Stored version 0.1.0 against the build's CurrentVersion makes InitSettings treat this start
    // as one of a new version.
    WriteValue(HKEY_CURRENT_USER, s.SettingsKey, QStringLiteral("version"), QStringLiteral("0.1.0"));
    appState().CurrentVersion = QStringLiteral(QUILLORA_VERSION_STRING);
    InitSettings();

    // A kill before the first batch leaves the rows of a new library only,
    // which are not worth a backup.
    const QDir home(folder.home());
    const QStringList backups = home.entryList({QStringLiteral("MP3-*.mdb")}, QDir::Files);
    // The home folder must hold exactly one MP3-*.mdb backup when the killed library had committed
    // files, and none otherwise. For example, 0 committed files with one backup fails.
    if (backups.size() != (committed > 0 ? 1 : 0))
        return {QStringLiteral("backups after the version change of %1 files: ").arg(committed)
                + backups.join(QLatin1Char(','))};
    if (committed > 0) {
        // The single backup must pass its own integrity check and hold exactly the committed Files
        // rows, so no commit in the log was lost in the move.
        const LibraryFileFacts old = readLibraryFile(home.filePath(backups.first()));
        if (old.integrity != QLatin1String("ok"))
            problems.append(QStringLiteral("backup integrity check: ") + old.integrity);
        if (old.files != committed)
            problems.append(
                QStringLiteral("backup holds %1 files, the killed library %2").arg(old.files).arg(committed));
    }

    if (!OpenHitDatabase())
        return problems << QStringLiteral("new library does not open");
    // Both queries run before CloseHitDatabase because rows() uses the open HitDB(). The new
    // library must count 0 files, 25 categories and 1 image.
    const QStringList integrity = rows(QStringLiteral("PRAGMA integrity_check"));
    const QStringList counts = rows(QStringLiteral("SELECT (SELECT count(*) FROM Files) || '/' || (SELECT count(*)"
                                                   " FROM Kategories) || '/' || (SELECT count(*) FROM CDProf)"));
    CloseHitDatabase();
    if (integrity != QStringList{QStringLiteral("ok")})
        problems.append(QStringLiteral("new library integrity check: ") + integrity.join(QLatin1String("; ")));
    if (counts != QStringList{QStringLiteral("0/25/1")})
        problems.append(QStringLiteral("new library holds files/categories/images ") + counts.join(QLatin1Char(',')));
    return problems;
}

} // namespace

QStringList checkKilledFolder(const CrashFolder &folder, const QString &operation)
{
    // "upgrade" skips the ordinary checks, and its folder is judged only as a new version's start.
    if (operation == QLatin1String("upgrade"))
        return checkVersionChange(folder);
    QStringList problems;
    checkSettings(folder, problems);
    // Later steps read dataPath and tempPath from these settings, so any settings problem ends the
    // check.
    if (!problems.isEmpty())
        return problems;
    // As the start does once its folders are there.
    RemoveLeftoverFiles(settings().dataPath, settings().tempPath);
    // If the library does not open, that is the only problem returned.
    if (!openLibraryAsStarted())
        return {QStringLiteral("library does not open")};
    checkLibrary(problems);
    checkStart(problems);
    // Closed only after the library checks and the start's steps, which both used it.
    CloseHitDatabase();
    return problems;
}
