/*
 * Tests the debug log. Nothing is written unless DebugMode is on, and each open starts the file
 * over. Every line carries a time stamp and CRLF. A failed open shows one warning box and turns
 * debugging off, and the burner log is deleted only in debug mode.
 */
#include "core/appstate.h"
#include "core/debuglog.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

class DebugLogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withoutDebugNothingIsWritten()
    {
        TestEnvironment env;
        const QString path = env.path("home/debug.log");
        // TestEnvironment reset AppState, so DebugMode is off: every call returns false and no
        // file appears.
        QVERIFY(!OpenDebugLog(path));
        QVERIFY(!WriteLog("line"));
        QVERIFY(!CloseDebugLog());
        QVERIFY(!QFile::exists(path));
    }

    void linesHaveTimeTextAndCrLf()
    {
        TestEnvironment env;
        const QString path = env.path("home/debug.log");
        appState().DebugMode = true;
        QVERIFY(OpenDebugLog(path));
        QVERIFY(WriteLog("first run"));
        QVERIFY(CloseDebugLog());
        // Reopening starts the file over, so the match below expects only the second run's lines.
        QVERIFY(OpenDebugLog(path));
        QVERIFY(WriteLog("second run"));
        QVERIFY(WriteLog("!!! something failed - Err = 5"));
        QVERIFY(CloseDebugLog());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString contents = QString::fromUtf8(file.readAll());
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d: second run\r\n\\d\\d:\\d\\d:\\d\\d: !!! something failed - "
                                   "Err = 5\r\n$")
                    .match(contents)
                    .hasMatch());
        // Reset by hand, because DebugMode is global state.
        appState().DebugMode = false;
    }

    void unwritableFolderWarnsOnceAndStopsLogging()
    {
        TestEnvironment env;
        appState().DebugMode = true;
        // The folder is never made, so the open fails and the responder records one box.
        const QString path = env.path("missing-folder/debug.log");
        QVERIFY(!OpenDebugLog(path));
        QVERIFY(!appState().DebugMode);
        QCOMPARE(env.boxes.size(), 1);
        QCOMPARE(env.boxes[0].title, QStringLiteral("Debug.Log"));
        QCOMPARE(env.boxes[0].icon, MsgIcon::Exclamation);
        QVERIFY(env.boxes[0].text.startsWith("Error 2: Imposible crear el archivo: \"" + path + "\"\r\n"));
        QVERIFY(env.boxes[0].text.endsWith("Depuración de errores desactivada"));
        // Debugging is off after the failure, so writing fails silently with no second box.
        QVERIFY(!WriteLog("lost"));
        QCOMPARE(env.boxes.size(), 1);
    }

    void burnerLogIsDeletedOnlyInDebugMode()
    {
        TestEnvironment env;
        QFile log(BurnerLogPath());
        // TMPDIR points into the environment, so the burner log lands in its tmp folder.
        QVERIFY(BurnerLogPath().startsWith(env.path("tmp")));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.close();
        DeleteBurnerLog();
        QVERIFY(QFile::exists(BurnerLogPath()));
        appState().DebugMode = true;
        DeleteBurnerLog();
        QVERIFY(!QFile::exists(BurnerLogPath()));
        appState().DebugMode = false;
    }
};

QTEST_GUILESS_MAIN(DebugLogTest)
#include "tst_debuglog.moc"
