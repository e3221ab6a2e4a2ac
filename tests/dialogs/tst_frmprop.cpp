/*
 * Tests the settings dialog frmProp: what it shows on load, what OK writes to settings(),
 * appState(), the settings store and the debug log, and that Cancel or Escape put back recorder
 * choices changed while it was open. init gives each test its own environment, data and temp
 * folders, settings key and debug log, and loads the engines; cleanup undoes this and resets
 * burners(). Most tests call detectRecorders before building the dialog so its recorder lists are
 * filled. Message boxes land in m_env->boxes and take their answers from m_env->answers, and a
 * modal responder stands in for the folder browser.
 */
#include "audio/mediaengines.h"
#include "burning/burnerdetection.h"
#include "burning/recordingengine.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/settings.h"
#include "core/texts.h"
#include "platform/settingsstore.h"
#include "testenv.h"
#include "ui/core/modalwindow.h"
#include "ui/dialogs/settingsdialog.h"
#include "ui/library/browsefolderdialog.h"
#include "ui/platform/screenshots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

class tst_frmProp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void loadShowsSettings();
    void speedShown_data();
    void speedShown();
    void speedStored_data();
    void speedStored();
    void methodStoredWithLogLines();
    void addedSettingsStored();
    void firstReactionsOnce();
    void cancelRestoresRecorderChoice();
    void escapeRestoresRecorderChoice();
    void refusedFolder_data();
    void refusedFolder();
    void newNestedFolderCreated();
    void noRecorderKeepsBurnChoices();
    void leavingFolderTabAsks_data();
    void leavingFolderTabAsks();
    void browseButtons_data();
    void browseButtons();

private:
    QString logText();
    // Sets up the recorder list the way start-up's detection does.
    void detectRecorders();

    std::unique_ptr<TestEnvironment> m_env;
};

void tst_frmProp::init()
{
    m_env = std::make_unique<TestEnvironment>();
    // Debug mode is on and the log opened under the test home so the dialog's log lines land in
    // the file that logText reads.
    appState().DebugMode = true;
    OpenDebugLog(m_env->home() + "/debug.log");
    QDir().mkpath(m_env->path("data"));
    QDir().mkpath(m_env->path("temp"));
    settings().dataPath = m_env->path("data");
    settings().tempPath = m_env->path("temp");
    // A fresh key is built and created empty, so the WriteSettings and ReadSettings calls in these
    // tests use this run's store only.
    settings().SettingsKey = BuildSettingsKey();
    CreateSettingsKey(HKEY_CURRENT_USER, settings().SettingsKey, QString());
    // Engines must be loaded before detectRecorders, which builds the recording engine from
    // Engines().
    LoadEngines();
}

void tst_frmProp::cleanup()
{
    UnloadEngines();
    CloseDebugLog();
    // burners() is global state filled by detectRecorders; resetting it keeps one test's recorder
    // list from reaching the next.
    burners() = BurnerState();
    m_env.reset();
}

QString tst_frmProp::logText()
{
    // Closed first so the file holds every line written so far, then reopened at the same path so
    // later lines still go to it.
    CloseDebugLog();
    QFile file(m_env->home() + "/debug.log");
    // An unreadable log gives an empty string, so the contains checks fail instead of the test
    // stopping here.
    const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    OpenDebugLog(m_env->home() + "/debug.log");
    return text;
}

void tst_frmProp::detectRecorders()
{
    createRecordingEngine(*Engines());
    burners().BurnerAvailable = true;
    // DetermineDriver's result replaces BurnerAvailable; with appState().NoBurner set it comes
    // back false, as noRecorderKeepsBurnChoices relies on.
    burners().BurnerAvailable = DetermineDriver();
}

void tst_frmProp::loadShowsSettings()
{
    detectRecorders();
    settings().StartWiz = true;
    settings().UpdateWiz = false;
    frmProp dialog;
    QCOMPARE(dialog.windowTitle(), LoadText(5031));
    QCOMPARE(dialog.SSTab1->tabText(0), LoadText(5032));
    QCOMPARE(dialog.SSTab1->tabText(1), LoadText(5037));
    QCOMPARE(dialog.SSTab1->tabText(2), LoadText(5040));
    QCOMPARE(dialog.SSTab1->currentIndex(), 0);
    QCOMPARE(dialog.txtDatPath->text(), settings().dataPath);
    QCOMPARE(dialog.txtTmpPath->text(), settings().tempPath);
    QVERIFY(dialog.chkAssStart->isChecked());
    QVERIFY(!dialog.chkUpdate->isChecked());
    QVERIFY(dialog.cmbBrenner->count() >= 1);
    QCOMPARE(dialog.cmbBrenner->itemText(dialog.cmbBrenner->count() - 1), QString("Quillora Image Recorder (CUE/BIN)"));
    QCOMPARE(dialog.cmbTreiber->count(), 12);
    QCOMPARE(dialog.cmbTreiber->itemText(0), LoadText(3001));
    // The combo is 0-based and TreiberIndex 1-based: a stored 3 shows entry 2.
    QCOMPARE(dialog.cmbTreiber->currentIndex(), settings().TreiberIndex - 1);
    QCOMPARE(dialog.cmbMethod->itemText(0), LoadText(5348));
    QCOMPARE(dialog.cmbMethod->itemText(1), LoadText(5349));
}

void tst_frmProp::speedShown_data()
{
    QTest::addColumn<int>("burnSpeed");
    QTest::addColumn<QString>("shown");
    // Speeds without an entry show the next lower one (3 shows 2x, 16 shows 8x), and 0 shows the
    // lowest, 1x.
    QTest::newRow("1") << 1 << "1x";
    QTest::newRow("2") << 2 << "2x";
    QTest::newRow("3") << 3 << "2x";
    QTest::newRow("4") << 4 << "4x";
    QTest::newRow("6") << 6 << "6x";
    QTest::newRow("8") << 8 << "8x";
    QTest::newRow("above 9") << 16 << "8x";
    QTest::newRow("0") << 0 << "1x";
}

void tst_frmProp::speedShown()
{
    QFETCH(int, burnSpeed);
    QFETCH(QString, shown);
    detectRecorders();
    appState().BurnSpeed = qint16(burnSpeed);
    frmProp dialog;
    // Always five entries, 1x, 2x, 4x, 6x and 8x, whatever the stored speed.
    QCOMPARE(dialog.cmbSpeed->count(), 5);
    QCOMPARE(dialog.cmbSpeed->currentText(), shown);
}

void tst_frmProp::speedStored_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("stored");
    // The entry index maps to the stored multiple: entry 2 stores 4, entry 4 stores 8.
    QTest::newRow("1x") << 0 << 1;
    QTest::newRow("2x") << 1 << 2;
    QTest::newRow("4x") << 2 << 4;
    QTest::newRow("6x") << 3 << 6;
    QTest::newRow("8x") << 4 << 8;
}

void tst_frmProp::speedStored()
{
    QFETCH(int, entry);
    QFETCH(int, stored);
    detectRecorders();
    // The start is 4, yet the 4x row also expects the log line, so OK writes it whether or not the
    // speed changed.
    appState().BurnSpeed = 4;
    frmProp dialog;
    dialog.cmbSpeed->setCurrentIndex(entry);
    dialog.OKButton->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(int(appState().BurnSpeed), stored);
    // The exact text after the colon, including the CRLF ending, is part of what the log must
    // hold.
    QVERIFY(logText().contains(QString(": User Set BurnSpeed to -> %1\r\n").arg(stored)));
}

// Tag titles off and 74-minute discs by default; the user's choices are
// stored and read back.
void tst_frmProp::addedSettingsStored()
{
    settings().TitlesFromTags = false;
    settings().VerifyDisc = false;
    settings().DiscMinutes = 74;
    frmProp dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.chkTagTitles->text(), LoadText(8136));
    QVERIFY(!dialog.chkTagTitles->isChecked());
    // Clicked near the left edge at half height, where the indicator sits, so the state changes
    // through a real mouse event.
    QTest::mouseClick(dialog.chkTagTitles, Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, dialog.chkTagTitles->height() / 2));
    // The image check is expected on though nothing here sets it.
    QVERIFY(dialog.chkVerifyImage->isChecked());
    QVERIFY(!dialog.chkVerifyDisc->isChecked());
    QTest::mouseClick(dialog.chkVerifyDisc, Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, dialog.chkVerifyDisc->height() / 2));
    QCOMPARE(dialog.cmbDiscSize->currentText(), LoadText(8140));
    dialog.cmbDiscSize->setFocus();
    // Down moves one entry on, from the 74-minute default text to the next, which OK stores as 80.
    QTest::keyClick(dialog.cmbDiscSize, Qt::Key_Down);
    QCOMPARE(dialog.cmbDiscSize->currentText(), LoadText(8141));
    saveScreenshot(&dialog, "added");
    dialog.OKButton->click();
    QVERIFY(settings().TitlesFromTags);
    QCOMPARE(settings().DiscMinutes, qint16(80));
    QVERIFY(settings().VerifyDisc);
    // The in-memory values are reset before ReadSettings, so the checks below pass only if OK
    // wrote the choices to the store.
    settings().TitlesFromTags = false;
    settings().DiscMinutes = 74;
    settings().VerifyDisc = false;
    ReadSettings();
    QVERIFY(settings().TitlesFromTags);
    QCOMPARE(settings().DiscMinutes, qint16(80));
    QVERIFY(settings().VerifyDisc);
}

void tst_frmProp::methodStoredWithLogLines()
{
    detectRecorders();
    settings().PreConvertAll = true;
    frmProp dialog;
    QCOMPARE(dialog.cmbMethod->currentText(), LoadText(5349));
    dialog.cmbMethod->setCurrentIndex(0);
    dialog.OKButton->click();
    QVERIFY(!settings().PreConvertAll);
    // The two spaces before False are part of the expected log text.
    QVERIFY(logText().contains(": PreConvertAll is set to  False\r\n"));

    // A second dialog reads what the first stored, so it opens on entry 0 this time.
    frmProp again;
    QCOMPARE(again.cmbMethod->currentText(), LoadText(5348));
    again.cmbMethod->setCurrentIndex(1);
    again.OKButton->click();
    QVERIFY(settings().PreConvertAll);
    QVERIFY(logText().contains(": PreConvertAll is set to  True\r\n"));
    // The stored settings say the same.
    settings().PreConvertAll = false;
    ReadSettings();
    QVERIFY(settings().PreConvertAll);
}

void tst_frmProp::firstReactionsOnce()
{
    detectRecorders();
    frmProp dialog;
    const QString log = logText();
    // Building the dialog runs each recorder list's first-time handler exactly once.
    QCOMPARE(log.count("FirstTime in frmProp.cmbBrenner_Click"), 1);
    QCOMPARE(log.count("FirstTime in frmProp.cmbTreiber_Click"), 1);
    // The plain driver click line must not appear: only a user activation writes it, as
    // cancelRestoresRecorderChoice shows.
    QVERIFY(!log.contains("frmProp.cmbTreiber_Click\r\n"));
}

void tst_frmProp::cancelRestoresRecorderChoice()
{
    detectRecorders();
    const qint16 brenner = settings().BrennerIndex;
    const qint16 treiber = settings().TreiberIndex;
    frmProp dialog;
    // Picks an entry other than the current one: TreiberIndex 1 is entry 0, so it picks entry 1;
    // any other index gets entry 0.
    const int other = treiber == 1 ? 1 : 0;
    dialog.cmbTreiber->setCurrentIndex(other);
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand to run the
    // handler a user's choice would run.
    Q_EMIT dialog.cmbTreiber->activated(other);
    // The choice reaches settings() at once, before OK or Cancel, which is why Cancel has to
    // restore it.
    QCOMPARE(int(settings().TreiberIndex), other + 1);
    QVERIFY(logText().contains(": frmProp.cmbTreiber_Click\r\n"));
    dialog.CancelButton->click();
    QCOMPARE(settings().BrennerIndex, brenner);
    QCOMPARE(settings().TreiberIndex, treiber);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void tst_frmProp::escapeRestoresRecorderChoice()
{
    detectRecorders();
    const qint16 treiber = settings().TreiberIndex;
    frmProp dialog;
    dialog.show();
    dialog.cmbTreiber->setCurrentIndex(treiber == 1 ? 1 : 0);
    Q_EMIT dialog.cmbTreiber->activated(dialog.cmbTreiber->currentIndex());
    // Escape closes the dialog as Cancel does and must restore TreiberIndex the same way.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(settings().TreiberIndex, treiber);
}

// clang-format off
void tst_frmProp::refusedFolder_data()
{
    // Numbers in the message and title columns are text IDs that expand swaps for LoadText; an
    // empty path column leaves that box as loaded.
    QTest::addColumn<QString>("dataText");
    QTest::addColumn<QString>("tempText");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    // Tests run as root, so only a pseudo file system refuses a new file.
    QTest::newRow("unwritable data") << "/proc" << QString() << "6001: \"/proc\"\r\n5337" << "5338";
    // A relative path is refused with the reason, an absolute path is needed.
    QTest::newRow("relative data") << "music/data" << QString() << "8063" << "5338";
    QTest::newRow("relative temp") << QString() << "temp" << "8063" << "5338";
    QTest::newRow("drive letter") << "c:temp" << QString() << "8063" << "5338";
    // The trailing slash is gone from the folder named in the message.
    QTest::newRow("unwritable temp") << QString() << "/proc/" << "6001: \"/proc\"\r\n5337" << "5338";
}
// clang-format on

void tst_frmProp::refusedFolder()
{
    QFETCH(QString, dataText);
    QFETCH(QString, tempText);
    QFETCH(QString, message);
    QFETCH(QString, title);
    const auto expand = [](QString text) {
        for (const char *number : {"6001", "8063", "5337", "5338"})
            text.replace(QLatin1String(number), LoadText(qint16(QByteArray(number).toInt())));
        return text;
    };
    detectRecorders();
    // Written and copied first so both the in-memory and the stored values can be compared after
    // the refusal.
    WriteSettings();
    const Settings before = settings();
    frmProp dialog;
    dialog.show();
    if (!dataText.isEmpty())
        dialog.txtDatPath->setText(dataText);
    if (!tempText.isEmpty())
        dialog.txtTmpPath->setText(tempText);
    // The update box is flipped too, to show that a refused folder keeps every setting, not only
    // the paths.
    dialog.chkUpdate->setChecked(!before.UpdateWiz);
    dialog.OKButton->click();
    // A refusal keeps the dialog open, sets CancelFlag and shows exactly one box.
    QVERIFY(dialog.isVisible());
    QVERIFY(appState().CancelFlag);
    QCOMPARE(m_env->boxes.size(), 1);
    QCOMPARE(m_env->boxes.at(0).text, expand(message));
    QCOMPARE(m_env->boxes.at(0).title, expand(title));
    QCOMPARE(settings().dataPath, before.dataPath);
    QCOMPARE(settings().tempPath, before.tempPath);
    QCOMPARE(settings().UpdateWiz, before.UpdateWiz);

    // Cancel and shut-down leave the stored settings as they were.
    dialog.CancelButton->click();
    // Writing after Cancel, then reading into a blank Settings with the key rebuilt, shows the
    // store itself still holds the old values.
    WriteSettings();
    settings() = Settings();
    settings().SettingsKey = BuildSettingsKey();
    ReadSettings();
    QCOMPARE(settings().dataPath, before.dataPath);
    QCOMPARE(settings().tempPath, before.tempPath);
    QCOMPARE(settings().UpdateWiz, before.UpdateWiz);
}

void tst_frmProp::newNestedFolderCreated()
{
    detectRecorders();
    frmProp dialog;
    const QString nested = m_env->path("new/a/b");
    // A trailing slash and a trailing backslash are both dropped, as the stored paths compared
    // below show.
    dialog.txtDatPath->setText(nested + "/");
    dialog.txtTmpPath->setText(m_env->path("temp") + "\\");
    dialog.OKButton->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_env->boxes.size(), 1); // the question for the missing folder
    QCOMPARE(m_env->boxes.at(0).buttons, MsgButtons::OkCancel);
    QVERIFY(m_env->boxes.at(0).text.startsWith(nested + ":\r\n" + LoadText(4002)));
    QVERIFY(QFileInfo(nested).isDir());
    QCOMPARE(settings().dataPath, nested);
    QCOMPARE(settings().tempPath, m_env->path("temp"));
    // No probe file stays behind.
    QCOMPARE(QDir(nested).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // A blank Settings with the key rebuilt must read the new nested path back from the store.
    settings() = Settings();
    settings().SettingsKey = BuildSettingsKey();
    ReadSettings();
    QCOMPARE(settings().dataPath, nested);
}

void tst_frmProp::noRecorderKeepsBurnChoices()
{
    // With NoBurner set, detection finds no recorder and shows one message, answered by the queued
    // Ok.
    appState().NoBurner = true;
    m_env->answers.enqueue(MsgAnswer::Ok); // detection's "no recorder" message
    detectRecorders();
    QVERIFY(!burners().BurnerAvailable);
    settings().BrennerIndex = 2;
    settings().PreConvertAll = true;
    settings().StartWiz = true;
    appState().BurnSpeed = 6;
    frmProp dialog;
    // With no recorder, tab 1 and the recorder, speed and start controls are disabled.
    QVERIFY(!dialog.SSTab1->isTabEnabled(1));
    QVERIFY(!dialog.cmbBrenner->isEnabled());
    QVERIFY(!dialog.cmbSpeed->isEnabled());
    QVERIFY(!dialog.chkAssStart->isEnabled());
    QVERIFY(!dialog.chkAssStart->isChecked());
    QVERIFY(!dialog.Label1[2]->isEnabled());
    dialog.OKButton->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // OK leaves the recorder index, speed and method as they were, but StartWiz is stored false
    // because its box was shown unchecked.
    QCOMPARE(int(settings().BrennerIndex), 2);
    QCOMPARE(int(appState().BurnSpeed), 6);
    QVERIFY(settings().PreConvertAll);
    QVERIFY(!settings().StartWiz);
}

void tst_frmProp::leavingFolderTabAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("created");
    QTest::newRow("ok creates") << int(MsgAnswer::Ok) << true;
    QTest::newRow("cancel restores") << int(MsgAnswer::Cancel) << false;
}

void tst_frmProp::leavingFolderTabAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, created);
    detectRecorders();
    frmProp dialog;
    const QString missing = m_env->path("missing");
    dialog.txtDatPath->setText(missing);
    m_env->answers.enqueue(MsgAnswer(answer));
    // Moving from tab 0 to tab 2 asks about the missing data folder; the queued answer decides
    // whether it is created.
    dialog.SSTab1->setCurrentIndex(2);
    QCOMPARE(m_env->boxes.size(), 1);
    QCOMPARE(m_env->boxes.at(0).text, LoadText(4000) + missing + LoadText(4001));
    QCOMPARE(m_env->boxes.at(0).title, LoadText(4002));
    QCOMPARE(QFileInfo(missing).isDir(), created);
    // On Cancel the box goes back to the stored data path.
    QCOMPARE(dialog.txtDatPath->text(), created ? missing : settings().dataPath);
    // Leaving the recorder tab asks nothing.
    dialog.txtTmpPath->setText(m_env->path("missing2"));
    dialog.SSTab1->setCurrentIndex(1);
    // The clear comes after the move to tab 1, so boxes raised while leaving tab 2 are not
    // counted.
    m_env->boxes.clear();
    dialog.SSTab1->setCurrentIndex(0);
    QCOMPARE(m_env->boxes.size(), 0);
}

void tst_frmProp::browseButtons_data()
{
    QTest::addColumn<bool>("temp");
    QTest::addColumn<bool>("boxFolderExists");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("data folder chosen") << false << true << true;
    QTest::newRow("temp folder chosen") << true << true << true;
    QTest::newRow("missing folder starts at home") << false << false << true;
    QTest::newRow("cancelled") << true << true << false;
}

// The browse buttons start at the box's folder, else at the home folder;
// the box takes the choice unless the browse was cancelled.
void tst_frmProp::browseButtons()
{
    QFETCH(bool, temp);
    QFETCH(bool, boxFolderExists);
    QFETCH(bool, chosen);
    detectRecorders();
    frmProp dialog;
    QLineEdit *box = temp ? dialog.txtTmpPath : dialog.txtDatPath;
    // A missing folder is a path under the test home that is never created.
    const QString before = boxFolderExists ? box->text() : m_env->path("gone");
    box->setText(before);
    const QString choice = m_env->path("chosen");
    QDir().mkpath(choice);
    QString startedAt;
    setModalResponder([&](QWidget *window) {
        auto *browser = qobject_cast<frmDurchsuchen *>(window);
        // Records where the browser started before typing the choice into its box.
        startedAt = browser->Text1->text();
        browser->Text1->setText(choice);
        (chosen ? browser->OKButton : browser->CancelButton)->click();
        // Hands back whatever result the clicked button left on the browser, which decides whether
        // the box takes the choice.
        return browser->result();
    });
    (temp ? dialog.cmdTmpPath : dialog.cmdDatPath)->click();
    QCOMPARE(startedAt, boxFolderExists ? before : QDir::homePath());
    QCOMPARE(box->text(), chosen ? choice : before);
}

QTEST_MAIN(tst_frmProp)
#include "tst_frmprop.moc"
