/*
 * Data-driven tests of ParseCommandLine. Each row gives a command line, the switches it should set
 * as letters, and the expected burn speed and priority, checked against a freshly reset AppState.
 * Further tests show that parseBurnSpeed keeps the old value on a non-number, and that
 * SetProgramMode keeps 0 and 9 but ignores 10 and negative modes.
 */
#include "app/startup.h"
#include "core/appstate.h"

#include <QtTest>

class CommandLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // clang-format off
    void parse_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("switches"); // d t c n w for the five switches
        QTest::addColumn<int>("burnSpeed");
        QTest::addColumn<int>("priority");
        // 2 and 1 are the reset AppState's burn speed and priority, expected whenever a value is
        // missing or rejected.
        QTest::newRow("empty") << "" << "" << 2 << 1;
        // DEBUG still sets d, so switches ignore case. bs 200 is rejected, while 128 is accepted
        // in the limits row.
        QTest::newRow("upper case, out of range") << "DEBUG bs 200 pp x" << "d" << 2 << 1;
        QTest::newRow("every switch") << "debug test cdlog noburner wizard" << "dtcnw" << 2 << 1;
        QTest::newRow("runs of spaces") << "   Test    NOBURNER  " << "tn" << 2 << 1;
        QTest::newRow("bs without value") << "bs" << "" << 2 << 1;
        // A keyword that takes a value swallows the next token even when it is a switch, so debug
        // stays off.
        QTest::newRow("bs consumes the next token") << "bs debug" << "" << 2 << 1;
        QTest::newRow("lang consumes the next token") << "lang debug test" << "t" << 2 << 1;
        QTest::newRow("values") << "bs 8 pp 3" << "" << 8 << 3;
        // 3.6 rounds to 4 and 0.4 rounds to 0.
        QTest::newRow("rounded") << "bs 3.6 pp 0.4" << "" << 4 << 0;
        QTest::newRow("limits") << "bs 128 pp 0" << "" << 128 << 0;
        QTest::newRow("below range") << "bs 0 pp -1" << "" << 2 << 1;
        QTest::newRow("not 16 bits") << "bs 99999 pp 70000" << "" << 2 << 1;
        QTest::newRow("last wins") << "bs 4 bs 6" << "" << 6 << 1;
        QTest::newRow("unknown tokens") << "--help -x ñ 🎵 \t" << "" << 2 << 1;
    }
    // clang-format on
    void parse()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, switches);
        QFETCH(int, burnSpeed);
        QFETCH(int, priority);
        // Reset before each row, because ParseCommandLine writes the shared global state.
        appState() = AppState();
        ParseCommandLine(commandLine);
        const AppState &state = appState();
        QCOMPARE(state.DebugMode, switches.contains('d'));
        QCOMPARE(state.TestMode, switches.contains('t'));
        QCOMPARE(state.CdLogMode, switches.contains('c'));
        QCOMPARE(state.NoBurner, switches.contains('n'));
        QCOMPARE(state.ForceWizard, switches.contains('w'));
        QCOMPARE(int(state.BurnSpeed), burnSpeed);
        QCOMPARE(int(state.ProcessPriority), priority);
    }

    void notANumberKeepsTheValue()
    {
        appState() = AppState();
        appState().BurnSpeed = 6;
        parseBurnSpeed("fast");
        QCOMPARE(appState().BurnSpeed, qint16(6));
    }

    void programMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("expected");
        QTest::newRow("idle") << 0 << 0;
        QTest::newRow("shutting down") << 9 << 9;
        QTest::newRow("ten ignored") << 10 << 5;
        QTest::newRow("negative ignored") << -1 << 5;
    }
    void programMode()
    {
        QFETCH(int, mode);
        QFETCH(int, expected);
        // Set to 5 first, so an ignored mode leaves a known value to compare.
        SetProgramMode(5);
        SetProgramMode(qint16(mode));
        QCOMPARE(int(GetProgramMode()), expected);
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
