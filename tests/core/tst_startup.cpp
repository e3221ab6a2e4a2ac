/*
 * Starts the built program as separate processes inside a TestEnvironment, with the offscreen
 * platform and a shots folder set so each window saves a picture of itself when shown. Tests
 * prepare the settings store and the library directly, then watch the program through its log, its
 * error output, those pictures and the files it leaves behind, ending it with SIGTERM. Cases cover
 * a first start met by a second copy, repeat starts, the burn wizard at start-up, a version change
 * after a killed scan, and a damaged settings store.
 */
#include "categoryfixture.h"
#include "damagedstore.h"
#include "killedlibrary.h"
#include "library/hitdatabase.h"
#include "platform/settingsstore.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <csignal>

namespace {
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The log's texts without their time stamps.
QStringList logTexts(const QString &path)
{
    QStringList texts;
    // Lines are split on CRLF; each text starts after the first ": ", so "stamp: open database"
    // gives "open database".
    const QStringList lines = readAll(path).split("\r\n", Qt::SkipEmptyParts);
    for (const QString &line : lines)
        texts << line.mid(line.indexOf(": ") + 2);
    return texts;
}

const QString Key = QStringLiteral("Software\\Velmont\\Quillora");

QJsonObject storedValues()
{
    // A missing store file reads as an empty string and so gives an empty object.
    return QJsonDocument::fromJson(readAll(SettingsStoreFile()).toUtf8())
        .object()["keys"]
        .toObject()["Software\\Velmont\\Quillora"]
        .toObject()["values"]
        .toObject();
}
void checkValueTypes(const QJsonObject &values)
{
    // These nine numeric settings must be stored as REG_DWORD and every other value as REG_SZ.
    const QStringList numbers{"BrennerIndex", "TreiberIndex", "BurnSpeed", "PreConvertAll", "StartWiz",
                              "UpdateWiz",    "minWav",       "minMP3",    "chkdDrive"};
    for (auto it = values.begin(); it != values.end(); ++it)
        QCOMPARE(it.value().toObject()["type"].toString(),
                 numbers.contains(it.key()) ? QStringLiteral("REG_DWORD") : QStringLiteral("REG_SZ"));
}

// The settings a finished setup leaves, so a start goes straight to the main window.
void storeFinishedSetup(const TestEnvironment &env)
{
    QVERIFY(CreateSettingsKey(HKEY_CURRENT_USER, Key, QString()));
    // The version of this build makes the start a repeat start rather than a version change.
    QVERIFY(WriteValue(HKEY_CURRENT_USER, Key, "version", QStringLiteral(QUILLORA_VERSION_STRING)));
    QVERIFY(WriteValue(HKEY_CURRENT_USER, Key, "dataPath", env.home()));
    QVERIFY(WriteValue(HKEY_CURRENT_USER, Key, "tempPath", env.path("tmp")));
}

// Backups beside the library, as full paths.
QStringList libraryBackups(const TestEnvironment &env)
{
    QStringList paths;
    const QDir home(env.home());
    // Here the library sits in the environment's home folder.
    for (const QString &name : home.entryList({"MP3-*.mdb"}, QDir::Files))
        paths.append(home.filePath(name));
    return paths;
}

// Ends a program waiting in a window as the session's end would.
void terminate(QProcess &program)
{
    ::kill(pid_t(program.processId()), SIGTERM);
    // A normal exit with code 0 shows the program caught SIGTERM and shut down rather than being
    // ended by the signal.
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// The picture a shown window saves of itself (QUILLORA_SHOTS).
QString shot(const TestEnvironment &env, const QString &name)
{
    return env.path("shots/" + name + ".png");
}
// Waits for a window of the program to picture itself; returns what went
// wrong, or nothing. A program that ends first, or a window that never comes,
// is told with what the program said and the end of its log.
QString waitForShot(QProcess &program, const TestEnvironment &env, const QString &name, int timeoutMs = 60000)
{
    const QString picture = shot(env, name);
    // The wait also stops when the program ends, so the picture's existence is checked once more
    // to tell the two outcomes apart.
    if (QTest::qWaitFor([&] { return QFile::exists(picture) || program.state() == QProcess::NotRunning; }, timeoutMs)
        && QFile::exists(picture))
        return {};
    const QString exit = program.state() == QProcess::NotRunning
        ? QStringLiteral("ended with %1").arg(program.exitCode())
        : QStringLiteral("still running");
    // Only the last eight log texts go into the message.
    const QStringList log = logTexts(env.path("home/debug.log"));
    return QStringLiteral("no %1 picture; the program %2; its errors: %3; its log ends: %4")
        .arg(name, exit, QString::fromLocal8Bit(program.readAllStandardError()),
             log.mid(std::max(0, int(log.size()) - 8)).join(" | "));
}

// A macro rather than a function, so that QVERIFY2 fails and leaves the calling test slot itself.
#define WAIT_FOR_SHOT(...)                                                                                             \
    do {                                                                                                               \
        const QString problem = waitForShot(__VA_ARGS__);                                                              \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                                              \
    } while (false)
} // namespace

class StartUpTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartSecondCopyAndShutDown()
    {
        TestEnvironment env;
        // The offscreen platform lets windows be created and pictured without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QUILLORA_SHOTS", env.path("shots").toUtf8());
        const QString log = env.path("home/debug.log");

        QProcess first;
        first.start(QUILLORA_BINARY, {"debug"});
        QVERIFY(first.waitForStarted());
        // A first start stops at the setup wizard.
        WAIT_FOR_SHOT(first, env, "frmWizard");
        QVERIFY(logTexts(log).contains("frmWizard.Form_Load: begin"));
        QVERIFY(storedValues().contains("dataPath"));

        // The log as it stood before the second copy, to check that it only grows.
        const QString logBefore = readAll(log);
        QProcess second;
        second.start(QUILLORA_BINARY, {"debug"});
        // The second copy ends at once with code 0, and the first logs being activated by it.
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(logTexts(log).contains("activated by a second copy"), 10000);
        QVERIFY(readAll(log).startsWith(logBefore)); // the second copy never reopened the log

        ::kill(pid_t(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);

        // Ended inside the wizard: the settings are saved, but without the
        // version a finished start stores, so the next start is a first start.
        const QJsonObject values = storedValues();
        // Eleven values, the same set the defaults write, with every type checked below.
        QCOMPARE(values.size(), 11);
        QVERIFY(!values.contains("version"));
        checkValueTypes(values);
        QCOMPARE(values["dataPath"].toObject()["data"].toString(), env.home());
        // A downloads folder is created under the environment's tmp folder.
        QVERIFY(QFileInfo(env.path("tmp/MP3-Downloads")).isDir());

        const QStringList texts = logTexts(log);
        const QStringList expectedOrder{"quillora debug started... ",
                                        "show splash screen",
                                        "Version " QUILLORA_VERSION_STRING,
                                        "initialize data",
                                        "------------------ WriteSettings --------------------",
                                        "open database",
                                        "program flow",
                                        "loading wizard",
                                        "frmWizard.Form_Load: begin",
                                        "activated by a second copy",
                                        "------------------ WriteSettings --------------------"};
        // Each expected text must be found after the previous match, so the order is checked
        // without requiring adjacent lines; the WriteSettings line must appear twice.
        qsizetype at = -1;
        for (const QString &expected : expectedOrder) {
            const qsizetype found = texts.indexOf(expected, at + 1);
            QVERIFY2(found > at, qPrintable("missing or out of order: " + expected));
            at = found;
        }
        // The two lines after the start line carry the date and the year.
        QVERIFY(texts[1].startsWith("Date = "));
        QVERIFY(texts[2].startsWith("Year = "));
        QVERIFY(!texts.contains("------------------ ReadSettings ---------------------"));
    }

    void secondStartReadsTheSettings()
    {
        TestEnvironment env;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QUILLORA_SHOTS", env.path("shots").toUtf8());
        storeFinishedSetup(env);
        // Two runs against the same store; the log is removed before each, so the checks below see
        // only the second run.
        for (int run = 0; run < 2; ++run) {
            QFile::remove(env.path("home/debug.log"));
            QProcess program;
            program.start(QUILLORA_BINARY, {"debug", "bs", "4"});
            QVERIFY(program.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(logTexts(env.path("home/debug.log")).contains("program flow"), 60000);
            // No wizard: the main window shows.
            WAIT_FOR_SHOT(program, env, run == 0 ? "frmMain" : "frmMain-2", 30000);
            ::kill(pid_t(program.processId()), SIGTERM);
            QVERIFY(program.waitForFinished(30000));
        }
        const QStringList texts = logTexts(env.path("home/debug.log"));
        QVERIFY(texts.contains("------------------ ReadSettings ---------------------"));
        QVERIFY(!texts.contains("loading wizard"));
        // The shown category is read once, in title order, when the window is filled.
        QCOMPARE(texts.count("LoadHitCollection"), 1);
        QVERIFY(texts.contains("select * from Files where Kategorie=1 order by Title collate LIBRARYTEXT asc"));
        QVERIFY(texts.contains("parseBurnSpeed = 4") == false); // parsed before the log opens
        const QJsonObject values = storedValues();
        // Twelve values: the eleven defaults plus the version.
        QCOMPARE(values.size(), 12);
        checkValueTypes(values);
        QCOMPARE(values["version"].toObject()["data"].toString(), QStringLiteral(QUILLORA_VERSION_STRING));
        // The bs 4 switch from the command line ends up stored as BurnSpeed 4.
        QCOMPARE(values["BurnSpeed"].toObject()["data"].toInt(), 4);
    }

    // With the burn wizard chosen for start-up it shows over the first
    // category's tracks, and the main window waits until it is closed.
    void burnWizardBeforeMainWindow()
    {
        TestEnvironment env;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QUILLORA_SHOTS", env.path("shots").toUtf8());
        storeFinishedSetup(env);
        // StartWiz set to 1 selects the burn wizard at start-up.
        QVERIFY(WriteValue(HKEY_CURRENT_USER, Key, "StartWiz", qint32(1)));
        QVERIFY(OpenHitDatabase());
        for (const char *title : {"Uno", "Dos", "Tres"}) {
            const QString path = env.path(QStringLiteral("%1.mp3").arg(QLatin1String(title)));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Each track has a real, empty file at its path so it exists on disk.
            Fixture::addFile({QLatin1String(title), path, 1, true, 60000});
        }
        CloseHitDatabase();

        QProcess program;
        program.start(QUILLORA_BINARY, {"debug"});
        QVERIFY(program.waitForStarted());
        WAIT_FOR_SHOT(program, env, "frmBrennWiz");
        // The main window has not shown while the burn wizard is open.
        QVERIFY(!QFile::exists(shot(env, "frmMain")));
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        // Checked again after the program ended, so the main window never showed, not even during
        // shutdown.
        QVERIFY(!QFile::exists(shot(env, "frmMain")));
    }

    // A scan killed before its checkpoint, then a new version: the first
    // start moves the library with every commit aside and says where (its
    // message waits for the user); the next start makes a sound new library.
    void versionChangeAfterAKilledScan()
    {
        TestEnvironment env;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QUILLORA_SHOTS", env.path("shots").toUtf8());
        storeFinishedSetup(env);
        // A stored 0.9 makes the first start a version change.
        QVERIFY(WriteValue(HKEY_CURRENT_USER, Key, "version", QStringLiteral("0.9")));
        const QString library = env.path("home/MP3.mdb");
        QVERIFY(leaveLibraryAsKilled({"Uno", "Dos", "Tres"}));
        QVERIFY(QFileInfo(library + "-wal").size() > 0);
        const QString log = env.path("home/debug.log");

        QProcess first;
        first.start(QUILLORA_BINARY, {"debug"});
        QVERIFY(first.waitForStarted());
        // Exactly one move-aside line must appear before the program is ended.
        QTRY_VERIFY_WITH_TIMEOUT(logTexts(log).filter("library moved aside to ").size() == 1, 60000);
        terminate(first);
        const QStringList backups = libraryBackups(env);
        QCOMPARE(backups.size(), 1);
        QVERIFY(logTexts(log).contains("library moved aside to " + backups.first()));
        // No part of the old library is left at the library's path.
        for (const char *suffix : {"", "-wal", "-shm"})
            QVERIFY2(!QFile::exists(library + suffix), suffix);

        QProcess second;
        second.start(QUILLORA_BINARY, {"debug"});
        QVERIFY(second.waitForStarted());
        // The second start finds no library and shows the setup wizard, creating a new library.
        WAIT_FOR_SHOT(second, env, "frmWizard");
        terminate(second);
        const LibraryFileFacts fresh = readLibraryFile(library);
        QCOMPARE(fresh.integrity, QStringLiteral("ok"));
        QCOMPARE(fresh.files, 0);
        QCOMPARE(fresh.categories, 25);
        // The second start leaves the single backup as it was.
        QCOMPARE(libraryBackups(env), backups);
        const LibraryFileFacts old = readLibraryFile(backups.first());
        QCOMPARE(old.integrity, QStringLiteral("ok"));
        QCOMPARE(old.files, 3);
    }

    void damagedSettingsKeepTheLibrary_data() { addSettingsStoreDamageRows(); }

    // Without the debug switch: the damaged file is moved aside and named on
    // the error output, the library stays, and the next start is a plain one.
    void damagedSettingsKeepTheLibrary()
    {
        QFETCH(QString, damage);
        TestEnvironment env;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QUILLORA_SHOTS", env.path("shots").toUtf8());
        storeFinishedSetup(env);
        QVERIFY(OpenHitDatabase());
        Fixture::addFile("Uno", Fixture::makeFile(env.path("music"), "uno.mp3"), 1); // kept by the library check
        CloseHitDatabase();
        damageSettingsStore(damage);

        QProcess first;
        // With no arguments no debug log is written, so the move is reported on the error output.
        first.start(QUILLORA_BINARY, QStringList());
        QVERIFY(first.waitForStarted());
        const QString said = "quillora: settings store could not be read, moved aside to ";
        QString errors;
        // Its message waits for the user.
        QTRY_VERIFY_WITH_TIMEOUT((errors += QString::fromLocal8Bit(first.readAllStandardError())).contains(said),
                                 60000);
        terminate(first);
        QVERIFY(!QFile::exists(env.path("home/debug.log")));
        // The moved-aside path is whatever follows the message text on its line.
        const QString line = errors.split('\n').filter(said).value(0);
        const QString aside = line.mid(line.indexOf(said) + said.size());
        // A looping symbolic link does not exist for QFileInfo::exists, so isSymLink covers that
        // row.
        QVERIFY2(QFileInfo(aside).exists() || QFileInfo(aside).isSymLink(), qPrintable(aside));
        // The damaged entry is kept in the store's own folder.
        QCOMPARE(QFileInfo(aside).absolutePath(), QFileInfo(SettingsStoreFile()).absolutePath());
        QCOMPARE(libraryBackups(env), QStringList());
        QCOMPARE(readLibraryFile(env.path("home/MP3.mdb")).files, 1);

        QProcess second;
        second.start(QUILLORA_BINARY, {"debug"});
        QVERIFY(second.waitForStarted());
        WAIT_FOR_SHOT(second, env, "frmMain");
        terminate(second);
        QVERIFY(!QFile::exists(shot(env, "frmWizard")));
        // The rebuilt store carries the current version, so the second start goes straight to the
        // main window.
        QCOMPARE(storedValues()["version"].toObject()["data"].toString(), QStringLiteral(QUILLORA_VERSION_STRING));
        QCOMPARE(libraryBackups(env), QStringList());
        QCOMPARE(readLibraryFile(env.path("home/MP3.mdb")).files, 1);
    }
};

// Runs without a GUI application; the windows live only in the started program.
QTEST_GUILESS_MAIN(StartUpTest)
#include "tst_startup.moc"
