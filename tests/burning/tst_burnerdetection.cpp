/*
 * Checks DetermineDriver and RecorderChoice against a FakeEngine put in the engines' mcdBurner
 * slot. Each test sets the fake's families and init result, runs detection or a choice, and checks
 * four things: BrennerIndex and TreiberIndex, the message boxes, the calls the fake recorded, and
 * the debug log. init opens a fresh debug log with DebugMode on. logText closes it before reading,
 * so each test reads the log only at its end.
 */
#include "audio/mediaengines.h"
#include "burning/burnerdetection.h"
#include "burning/burnstate.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/settings.h"
#include "core/texts.h"
#include "fakeengine.h"
#include "testenv.h"

#include <QtTest>

class tst_BurnerDetection : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;
    FakeEngine m_engine;

    // Closes the debug log first so everything written so far is on disk. Gives an empty string
    // when the file is missing.
    QString logText()
    {
        CloseDebugLog();
        QFile file(m_env->home() + "/debug.log");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private Q_SLOTS:
    void init()
    {
        m_env.reset();
        m_env.reset(new TestEnvironment);
        appState().DebugMode = true;
        OpenDebugLog(m_env->home() + "/debug.log");
        // The same fake serves every test, so its fields are reset here. cleanup sets mcdBurner
        // back to null.
        LoadEngines()->mcdBurner = &m_engine;
        m_engine.families.clear();
        m_engine.initResult = 0;
        m_engine.driver = 0;
        m_engine.selected = -1;
        m_engine.finish1 = m_engine.finish2 = m_engine.testWrite = false;
        burners() = BurnerState();
        burners().BurnerAvailable = true;
    }

    void cleanup()
    {
        Engines()->mcdBurner = nullptr;
        appState().DebugMode = false;
    }

    void cases_data()
    {
        QTest::addColumn<QList<qint16>>("families");
        QTest::addColumn<int>("brenner");
        QTest::addColumn<int>("treiber");
        QTest::addColumn<bool>("noBurner");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("expectedBrenner");
        QTest::addColumn<int>("expectedTreiber");
        QTest::addColumn<int>("boxes");
        // families holds one family per recorder, 0 meaning none was found. A remembered pair of 0
        // and 0 moves to recorder 1 with family 10.
        QTest::newRow("second recorder known") << QList<qint16>{0, 10} << 0 << 0 << false << true << 1 << 10 << 0;
        QTest::newRow("remembered recorder gone") << QList<qint16>{0, 10} << 3 << 5 << false << true << 1 << 10 << 0;
        // When the remembered recorder has a family, the remembered pair stays, here 1 and 4.
        QTest::newRow("remembered pair stays") << QList<qint16>{10, 10} << 1 << 4 << false << true << 1 << 4 << 0;
        // NoBurner, and an empty recorder list, warn once and set BrennerIndex to -1. Recorders
        // without a known family show nothing and leave both indices at 0.
        QTest::newRow("noburner") << QList<qint16>{10} << 0 << 10 << true << false << -1 << 0 << 1;
        QTest::newRow("none known") << QList<qint16>{0, 0} << 0 << 0 << false << false << 0 << 0 << 0;
        QTest::newRow("no recorder") << QList<qint16>{} << 0 << 0 << false << false << -1 << 0 << 1;
    }

    void cases()
    {
        QFETCH(QList<qint16>, families);
        QFETCH(int, brenner);
        QFETCH(int, treiber);
        QFETCH(bool, noBurner);
        QFETCH(bool, result);
        QFETCH(int, expectedBrenner);
        QFETCH(int, expectedTreiber);
        QFETCH(int, boxes);
        m_engine.families = families;
        settings().BrennerIndex = qint16(brenner);
        settings().TreiberIndex = qint16(treiber);
        appState().NoBurner = noBurner;
        burnJob().BurnTestMode = true;
        QCOMPARE(DetermineDriver(), result);
        QCOMPARE(int(settings().BrennerIndex), expectedBrenner);
        QCOMPARE(int(settings().TreiberIndex), expectedTreiber);
        QCOMPARE(m_env->boxes.size(), boxes);
        // Every case, successful or not, ends with BurnTestMode cleared.
        QVERIFY(!burnJob().BurnTestMode);
        if (boxes) {
            QCOMPARE(m_env->boxes.first().text, LoadText(6003));
            QCOMPARE(m_env->boxes.first().icon, MsgIcon::Exclamation);
            QVERIFY(logText().contains("!!! mcdBurner.init failed !!!"));
        }
        // On success the fake must have seen finish1 and a test write, but not finish2.
        if (result) {
            QVERIFY(m_engine.finish1 && !m_engine.finish2 && m_engine.testWrite);
            // Only a detected family is selected; a remembered one waits for the burn.
            QCOMPARE(m_engine.driver, qint16(brenner == expectedBrenner ? 0 : expectedTreiber));
        }
    }

    void logsVersionsAndNames()
    {
        m_engine.families = {0, 10};
        DetermineDriver();
        const QString log = logText();
        // Each library's version line and the description of recorder 1 appear in the log.
        QVERIFY(log.contains("wnaspi32.dll: fake 1.0"));
        QVERIFY(log.contains("winaspi.dll:  fake 1.0"));
        QVERIFY(log.contains("apix.vxd:     fake 1.0"));
        QVERIFY(log.contains("Burner Description 1 : Recorder 1  "));
        QCOMPARE(log.count("frmWizard.Form_Load: DetermineDriver"), 2);
        // The names keep the engine's trailing blanks.
        QCOMPARE(burners().BurnerNames, QStringList({"Recorder 0  ", "Recorder 1  "}));
        QCOMPARE(burners().BurnerCount, qint16(2));
    }

    void failingInitWarns()
    {
        m_engine.families = {10};
        // A nonzero init result fails like having no recorder: one box, and BrennerIndex set to
        // -1.
        m_engine.initResult = 5;
        QVERIFY(!DetermineDriver());
        QCOMPARE(m_env->boxes.size(), 1);
        QCOMPARE(settings().BrennerIndex, qint16(-1));
    }

    void chooseRecorder()
    {
        m_engine.families = {10, 0};
        settings().BrennerIndex = 0;
        settings().TreiberIndex = 4;
        RecorderChoice choice("frmProp");
        QCOMPARE(choice.recorderChosen(0, "Recorder 0"), qint16(4)); // first reaction restores
        QCOMPARE(settings().TreiberIndex, qint16(4));
        // Recorder 1 has family 0: the choice returns 0, moves BrennerIndex to 1 and warns with
        // 4004.
        QCOMPARE(choice.recorderChosen(1, "Recorder 1"), qint16(0));
        QCOMPARE(settings().BrennerIndex, qint16(1));
        QCOMPARE(m_env->boxes.size(), 1);
        QCOMPARE(m_env->boxes.first().text, LoadText(4004));
        QCOMPARE(choice.recorderChosen(0, "Recorder 0"), qint16(10));
        QCOMPARE(settings().TreiberIndex, qint16(10));
        choice.driverChosen(2); // first reaction only logs
        QCOMPARE(settings().TreiberIndex, qint16(10));
        // Driver index n becomes TreiberIndex n + 1, so 2 gives 3, which the engine also receives.
        choice.driverChosen(2);
        QCOMPARE(settings().TreiberIndex, qint16(3));
        QCOMPARE(m_engine.driver, qint16(3));
        const QString log = logText();
        QVERIFY(log.contains("FirstTime in frmProp.cmbBrenner_Click; TreiberIndex = 4"));
        QVERIFY(log.contains("frmProp.cmbBrenner_Click: DetermineDriver"));
        QVERIFY(log.contains("driver not found for: Recorder 1"));
        QVERIFY(log.contains("FirstTime in frmProp.cmbTreiber_Click; TreiberIndex = 10"));
        QVERIFY(log.contains("frmProp.cmbTreiber_Click"));
    }

    void wizardFirstReactionWithoutFamilyChooses()
    {
        m_engine.families = {10};
        settings().TreiberIndex = 0;
        RecorderChoice choice("frmWizard");
        // In the wizard with TreiberIndex 0, the first reaction takes the recorder's family 10
        // instead of restoring. Driver 1 then logs TreiberIndex 2.
        QCOMPARE(choice.recorderChosen(0, "Recorder 0"), qint16(10));
        choice.driverChosen(0);
        choice.driverChosen(1);
        QVERIFY(logText().contains("frmWizard.cmbTreiber_Click: set TreiberIndex to 2"));
    }
};

QTEST_GUILESS_MAIN(tst_BurnerDetection)
#include "tst_burnerdetection.moc"
