/*
 * Tests the path and file helpers, each test inside a fresh TestEnvironment folder, checking both
 * results and side effects. Data-driven tests feed their rows through QFETCH. env.boxes and
 * LogCapture record the message boxes and log lines a helper produces, so tests can check that
 * failures warn and successes stay silent. Fixtures are made on disk before each call, including a
 * FIFO and symbolic links, so the helpers meet real file kinds rather than names alone.
 */
#include "core/fileroutines.h"
#include "logcapture.h"
#include "testenv.h"
#include "ui/core/eventwait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>

namespace {
// A failed QVERIFY here returns only from this helper; QtTest still records the failure against
// the running test.
void writeFile(const QString &path, const QByteArray &data = "data")
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// The routines that turn one path text into another.
using TextRoutine = QString (*)(const QString &);
} // namespace

// Registering the function pointer type lets addColumn and QFETCH carry a routine in each row, so
// one test body checks several path routines.
Q_DECLARE_METATYPE(TextRoutine)

class tst_FileRoutines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileExists_data();
    void fileExists();
    void folderExists_data();
    void folderExists();
    void makeDirCreatesOrFindsFolder();
    void makeDirFailureLogsAndWarns();
    void makePathCreatesEveryLevel_data();
    void makePathCreatesEveryLevel();
    void makePathRootCreatesNothing();
    void makePathStopsAtFirstFailure();
    void makePathRefusesRelativePath();
    void removeFileOfMissingFileIsQuiet();
    void removeFileDeletes();
    void removeFileOfFolderFails();
    void waitForFile();
    void waitForFileSeesLateFile();
    void freeDiskSpace();
    void splitPath_data();
    void splitPath();
    void splitPathOfFolderClearsOutputs();
    void textRoutine_data();
    void textRoutine();
    void joinPath_data();
    void joinPath();
};

// Fixtures in the test folder: a.mp3 (file), dir (empty folder), pipe (FIFO),
// link (symbolic link to a.mp3), dangling (link to nothing).
// clang-format off
void tst_FileRoutines::fileExists_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("expected");
    // Each row calls FileExists on prefix + path + suffix; the rows expect outer spaces to be
    // ignored and one trailing slash to be tolerated, but two trailing slashes to be rejected.
    QTest::newRow("file") << "" << "a.mp3" << "" << true;
    QTest::newRow("spaces around") << "  " << "a.mp3" << "   " << true;
    QTest::newRow("one trailing slash") << "" << "a.mp3" << "/" << true;
    QTest::newRow("two trailing slashes") << "" << "a.mp3" << "//" << false;
    QTest::newRow("folder") << "" << "dir" << "" << false;
    QTest::newRow("folder with slash") << "" << "dir" << "/" << false;
    QTest::newRow("missing") << "" << "none.mp3" << "" << false;
    // A FIFO, a folder or a dangling link is not a file, while a link to a regular file counts as
    // one.
    QTest::newRow("fifo") << "" << "pipe" << "" << false;
    QTest::newRow("link to file") << "" << "link" << "" << true;
    QTest::newRow("dangling link") << "" << "dangling" << "" << false;
}
// clang-format on

void tst_FileRoutines::fileExists()
{
    QFETCH(QString, prefix);
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    QFETCH(bool, expected);
    TestEnvironment env;
    writeFile(env.path("a.mp3"));
    QVERIFY(QDir().mkdir(env.path("dir")));
    // mkfifo returns 0 on success; the pipe gives FileExists a path that exists but is neither a
    // regular file nor a folder.
    QCOMPARE(::mkfifo(QFile::encodeName(env.path("pipe")).constData(), 0644), 0);
    QVERIFY(QFile::link(env.path("a.mp3"), env.path("link")));
    QVERIFY(QFile::link(env.path("gone"), env.path("dangling")));
    QCOMPARE(FileExists(prefix + env.path(name) + suffix), expected);
}

// clang-format off
void tst_FileRoutines::folderExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("expected");
    QTest::newRow("empty folder") << "dir" << "" << true;
    QTest::newRow("folder with slash") << "dir" << "/" << true;
    // An empty name makes the test use the root folder itself, which already holds a.mp3 and dir.
    QTest::newRow("folder with files") << "" << "" << true;
    QTest::newRow("file") << "a.mp3" << "" << false;
    QTest::newRow("missing") << "none" << "" << false;
}
// clang-format on

void tst_FileRoutines::folderExists()
{
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    QFETCH(bool, expected);
    TestEnvironment env;
    writeFile(env.path("a.mp3"));
    QVERIFY(QDir().mkdir(env.path("dir")));
    QCOMPARE(FolderExists((name.isEmpty() ? env.root() : env.path(name)) + suffix), expected);
    QVERIFY(!FolderExists(QString()));
}

void tst_FileRoutines::makeDirCreatesOrFindsFolder()
{
    TestEnvironment env;
    const QString folder = env.path("new");
    QVERIFY(MakeDir(folder));
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(MakeDir(folder));
    // env.boxes records every message box shown; none is expected when MakeDir succeeds.
    QVERIFY(env.boxes.isEmpty());
}

void tst_FileRoutines::makeDirFailureLogsAndWarns()
{
    TestEnvironment env;
    LogCapture log(env.path("debug.log"));
    writeFile(env.path("plain"));
    // A path under a regular file cannot be created, and the system reports ENOTDIR, whose number
    // the log line must carry.
    const QString folder = env.path("plain/sub");
    QVERIFY(!MakeDir(folder));
    QCOMPARE(log.lines(), QStringList{QStringLiteral("MkDir failed: Err = %1").arg(ENOTDIR)});
    QCOMPARE(env.boxes.size(), 1);
    QCOMPARE(env.boxes[0].text,
             QStringLiteral("Imposible crear el directorio: \"") + folder + "\"\r\nSeleccione otro directorio");
    QCOMPARE(env.boxes[0].title, QStringLiteral("Crear un directorio"));
    QCOMPARE(env.boxes[0].icon, MsgIcon::Exclamation);
    QCOMPARE(env.boxes[0].buttons, MsgButtons::Ok);
}

void tst_FileRoutines::makePathCreatesEveryLevel_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("plain") << "";
    QTest::newRow("trailing slash") << "/";
    QTest::newRow("double slashes") << "//";
}

void tst_FileRoutines::makePathCreatesEveryLevel()
{
    QFETCH(QString, suffix);
    TestEnvironment env;
    // Doubled slashes inside the path and each suffix must not stop all three levels from being
    // made.
    QVERIFY(MakePath(env.path("a/b//c") + suffix));
    QVERIFY(QFileInfo(env.path("a/b/c")).isDir());
    QVERIFY(env.boxes.isEmpty());
}

void tst_FileRoutines::makePathRootCreatesNothing()
{
    TestEnvironment env;
    QVERIFY(MakePath(QStringLiteral("/")));
    QVERIFY(env.boxes.isEmpty());
}

void tst_FileRoutines::makePathStopsAtFirstFailure()
{
    TestEnvironment env;
    writeFile(env.path("plain"));
    // Only one box is allowed, so a failure at plain must not also warn for x or y.
    QVERIFY(!MakePath(env.path("plain/x/y")));
    // The file stands where a folder level should be: that level fails.
    QCOMPARE(env.boxes.size(), 1);
    // The box names the failing level, plain, not the whole requested path.
    QVERIFY(env.boxes[0].text.contains('"' + env.path("plain") + '"'));
}

void tst_FileRoutines::makePathRefusesRelativePath()
{
    TestEnvironment env;
    const QString saved = QDir::currentPath();
    // Running from the test root means a relative folder made by mistake would appear there and be
    // caught below.
    QDir::setCurrent(env.root());
    const bool made = MakePath(QStringLiteral("rel/dir"));
    // The old current folder is restored before any QVERIFY, since a failing check returns at once
    // and would leave it changed.
    QDir::setCurrent(saved);
    QVERIFY(!made);
    QVERIFY(!QFileInfo::exists(env.path("rel")));
    QCOMPARE(env.boxes.size(), 1);
    QCOMPARE(env.boxes[0].title, QStringLiteral("Crear un directorio"));
}

void tst_FileRoutines::removeFileOfMissingFileIsQuiet()
{
    TestEnvironment env;
    LogCapture log(env.path("debug.log"));
    // A missing file counts as removed and writes no log line.
    QVERIFY(RemoveFile(env.path("none.wav")));
    QVERIFY(log.lines().isEmpty());
}

void tst_FileRoutines::removeFileDeletes()
{
    TestEnvironment env;
    writeFile(env.path("a.wav"));
    QVERIFY(QFile::link(env.path("gone"), env.path("dangling")));
    QVERIFY(RemoveFile(env.path("a.wav")));
    QVERIFY(!QFileInfo::exists(env.path("a.wav")));
    QVERIFY(RemoveFile(env.path("dangling")));
    // QFileInfo::exists follows links and already says false for a dangling one, so isSymLink is
    // what shows the link itself is gone.
    QVERIFY(!QFileInfo(env.path("dangling")).isSymLink());
}

void tst_FileRoutines::removeFileOfFolderFails()
{
    TestEnvironment env;
    LogCapture log(env.path("debug.log"));
    QVERIFY(QDir().mkdir(env.path("dir")));
    QVERIFY(!RemoveFile(env.path("dir")));
    // The folder survives and the refusal is logged with its path.
    QVERIFY(QFileInfo(env.path("dir")).isDir());
    QCOMPARE(log.lines(), QStringList{"can't delete file: " + env.path("dir")});
}

void tst_FileRoutines::waitForFile()
{
    TestEnvironment env;
    writeFile(env.path("a.wav"));
    QVERIFY(WaitForFile(env.path("a.wav"), 5));
    // With nothing there and a zero timeout, the wait gives up and returns false.
    QVERIFY(!WaitForFile(env.path("none.wav"), 0));
}

void tst_FileRoutines::waitForFileSeesLateFile()
{
    TestEnvironment env;
    const QString late = env.path("late.wav");
    // The timer fires on this thread, so the file only appears if WaitForFile processes events
    // while it waits.
    QTimer::singleShot(100, [late] { writeFile(late); });
    QVERIFY(WaitForFile(late, 3));
}

void tst_FileRoutines::freeDiskSpace()
{
    TestEnvironment env;
    QCOMPARE(FreeDiskSpace(QString()), quint64(0));
    QVERIFY(FreeDiskSpace(env.root()) > 0);
    // A folder still to be made counts on the file system that will hold it.
    QVERIFY(FreeDiskSpace(env.path("not/yet")) > 0);
}

// clang-format off
void tst_FileRoutines::splitPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("file in folder") << "/music/pop/a.mp3" << "/music/pop" << "a.mp3";
    // A file at the root yields an empty folder, not a slash.
    QTest::newRow("file at root") << "/a.mp3" << "" << "a.mp3";
    // A bare name takes the current folder, read when the row is built.
    QTest::newRow("no slash") << "a.mp3" << QDir::currentPath() << "a.mp3";
    // The split is at the last slash, so a dot in the folder part changes nothing.
    QTest::newRow("dots in folder") << "/m.v/a" << "/m.v" << "a";
}
// clang-format on

void tst_FileRoutines::splitPath()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QString gotFolder;
    QString gotName;
    SplitPath(path, gotFolder, gotName);
    QCOMPARE(gotFolder, folder);
    QCOMPARE(gotName, name);
    QCOMPARE(FileNameOf(path), name);
}

void tst_FileRoutines::splitPathOfFolderClearsOutputs()
{
    QString folder = QStringLiteral("old");
    QString name = QStringLiteral("old");
    // A path ending in a slash names no file, so both outputs are emptied rather than left as they
    // were.
    SplitPath(QStringLiteral("/music/pop/"), folder, name);
    QVERIFY(folder.isEmpty());
    QVERIFY(name.isEmpty());
    QVERIFY(FileNameOf(QStringLiteral("/music/")).isEmpty());
}

// clang-format off
void tst_FileRoutines::textRoutine_data()
{
    QTest::addColumn<TextRoutine>("routine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const TextRoutine extension = ExtensionOf;
    // ExtensionOf takes everything from the first dot of the file name, lower-cased: x.y.WAV gives
    // .y.wav.
    QTest::newRow("extensionOf: two dots") << extension << "/music/x.y.WAV" << ".y.wav";
    QTest::newRow("extensionOf: upper case") << extension << "/music/a.b.MP3" << ".b.mp3";
    QTest::newRow("extensionOf: no dot") << extension << "/music/name" << "";
    // Dots in the folder part never count, so a name without a dot has no extension.
    QTest::newRow("extensionOf: dot only in folder") << extension << "/music.d/name" << "";
    QTest::newRow("extensionOf: trailing dot") << extension << "/music/name." << ".";
    QTest::newRow("extensionOf: folder path") << extension << "/music.d/" << "";
    const TextRoutine slashes = SlashToBackslash;
    // Despite its name, SlashToBackslash turns every backslash into a forward slash and leaves
    // forward slashes alone.
    QTest::newRow("slashToBackslash: windows habit") << slashes << "\\home\\me\\music" << "/home/me/music";
    QTest::newRow("slashToBackslash: mixed") << slashes << "/home\\me/music\\" << "/home/me/music/";
    QTest::newRow("slashToBackslash: native") << slashes << "/home/me" << "/home/me";
    QTest::newRow("slashToBackslash: empty") << slashes << "" << "";
}
// clang-format on

void tst_FileRoutines::textRoutine()
{
    QFETCH(TextRoutine, routine);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(routine(text), expected);
}

// clang-format off
void tst_FileRoutines::joinPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // JoinPath adds a slash only when the folder lacks one, so /data/ and / do not double it.
    QTest::newRow("plain") << "/data" << "a.wav" << "/data/a.wav";
    QTest::newRow("trailing slash") << "/data/" << "a.wav" << "/data/a.wav";
    QTest::newRow("root") << "/" << "a.wav" << "/a.wav";
}
// clang-format on

void tst_FileRoutines::joinPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(JoinPath(folder, name), expected);
}

QTEST_GUILESS_MAIN(tst_FileRoutines)
#include "tst_fileroutines.moc"
