/*
 * Drives the setup wizard dialog through its pages under Qt Test, checking texts, widget states,
 * stored settings and the scan it starts when finished. Before each test, init builds a fresh test
 * environment, writes default settings under the test key, opens the hit database, sets up one
 * recorder and installs a counting burn-wizard runner. After each test, cleanup undoes all of this
 * so no state leaks into the next test. Message boxes are recorded in m_env->boxes and take their
 * answers from m_env->answers, so a test queues an answer before the click that asks. Tests that
 * let the wizard finish create it on the heap and watch it through a QPointer, because a finished
 * wizard is deleted later through the event loop.
 */
#include "app/startup.h"
#include "burning/burnerdetection.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "inputanswers.h"
#include "library/hitdatabase.h"
#include "library/libraryaside.h"
#include "library/librarystate.h"
#include "library/scanjob.h"
#include "logcapture.h"
#include "platform/places.h"
#include "platform/settingsstore.h"
#include "scanfixtures.h"
#include "testenv.h"
#include "ui/burning/burnwizard.h"
#include "ui/core/modalwindow.h"
#include "ui/dialogs/folderchoice.h"
#include "ui/dialogs/recordercombos.h"
#include "ui/dialogs/setupwizard.h"
#include "ui/library/browsefolderdialog.h"
#include "ui/library/placelist.h"
#include "ui/library/scanprogress.h"
#include "ui/library/updowncontrol.h"
#include "ui/platform/screenshots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace scanfixtures;

namespace {
// Settings key that every test points the program at; init assigns it, and tests read stored
// values back from it.
const QString Key = QStringLiteral("Software\\Velmont\\Quillora");

// Fills the shared burner state the way burner detection would, with a count of 0 marking no
// burner available. Each name has a tab inside and trailing spaces, so a count of 2 gives
// "Recorder\t0  " and "Recorder\t1  ". This exercises the cleaning that
// recorderListShowsWholeNames checks.
void useRecorders(int count)
{
    BurnerState &state = burners();
    state.BurnerAvailable = count > 0;
    // BurnerCount is 16-bit; the counts the tests use here (0 to 2) fit easily.
    state.BurnerCount = qint16(count);
    state.BurnerNames.clear();
    for (int i = 0; i < count; ++i)
        state.BurnerNames << QStringLiteral("Recorder\t%1  ").arg(i);
}

// Runs pending deleteLater deletions now, so widgets that scheduled their own deletion are gone
// before the next check and before cleanup closes the database.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// QtTest runs init before and cleanup after each slot; each _data slot supplies rows for the slot
// with the same base name.
class tst_frmWizard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void loadsTextsAndSettings();
    void recorderListShowsWholeNames();
    void withoutRecorder();
    void typedFolder_data();
    void typedFolder();
    void folderValidation_data();
    void folderValidation();
    void browse_data();
    void browse();
    void recorderNote_data();
    void recorderNote();
    void untickingEveryDriveDisablesNext();
    void placesPage();
    void finishScansTickedDrives();
    void badSizeKeepsPageTwo();
    void skipStoresNoBadSizeAndClearsStartWiz();
    void burnWizardEntry_data();
    void burnWizardEntry();
    void cancelOnFirstStartForgetsSettings();
    void cancelWithFoundSettingsKeepsThem();
    void closeAndEscapeDoNothing();
    void runSetupWizardWindowWaitsUntilHidden();

private:
    // A wizard on page 2 with the data and temporary folders of the test.
    frmWizard *wizardOnScanPage();

    // Recreated in init and reset last in cleanup, so each test gets its own folders, message-box
    // log and answer queue.
    std::unique_ptr<TestEnvironment> m_env;
    std::function<void()> m_burnRunner;
    // Counts calls to the burn-wizard runner that init installs; burnWizardEntry compares it with
    // the expected number of runs.
    int m_burnWizardRuns = 0;
};

void tst_frmWizard::init()
{
    m_env = std::make_unique<TestEnvironment>();
    // Makes the program's exit hook do nothing, so a cancel that quits the program does not end
    // the test process.
    setProcessExit([](int) {});
    // The key is set before WriteDefaultSettings so the default settings are written under it.
    settings().SettingsKey = Key;
    appState().CurrentVersion = QStringLiteral("1.0.0");
    WriteDefaultSettings();
    // The database must be open, because finishing the wizard scans folders and stores the files
    // it finds there.
    QVERIFY(OpenHitDatabase());
    useRecorders(1);
    // With one recorder and TreiberIndex 10, loadsTextsAndSettings expects the log lines that name
    // TreiberIndex = 10.
    settings().TreiberIndex = 10;
    m_burnWizardRuns = 0;
    // Replaces the burn wizard that a finished setup wizard would open with a counter, so no burn
    // window appears.
    frmWizard::burnWizardRunner() = [this] { ++m_burnWizardRuns; };
}

void tst_frmWizard::cleanup()
{
    // Puts the real runner back first, since the installed lambda captures this test object.
    frmWizard::burnWizardRunner() = RunBurnWizardWindow;
    // Pending deletions run before the database closes. The environment is dropped last because
    // its home folder holds the database file (home/MP3.mdb).
    flushDeletes();
    CloseHitDatabase();
    burners() = BurnerState();
    m_env.reset();
}

// Returns a heap wizard moved from page 0 to page 2. The first click leaves the welcome page; the
// second validates the typed data and temporary folders, which exist, so no create question is
// asked. The caller deletes the wizard unless it finishes and deletes itself.
frmWizard *tst_frmWizard::wizardOnScanPage()
{
    auto *wizard = new frmWizard;
    wizard->txtDatPath->setText(m_env->path("home"));
    wizard->txtTmpPath->setText(m_env->path("tmp"));
    wizard->cmdFwd_Click();
    wizard->cmdFwd_Click();
    return wizard;
}

// A fresh wizard opens on page 0 showing the sizes set here, the default settings, and the debug
// log lines written while it loads.
void tst_frmWizard::loadsTextsAndSettings()
{
    settings().minWav = 300;
    settings().minMP3 = 1200;
    LogCapture log(m_env->path("home/debug.log"));
    frmWizard wizard;
    QCOMPARE(wizard.windowTitle(), QString("Quillora de Velmont"));
    QCOMPARE(wizard.page(), 0);
    QCOMPARE(wizard.Label1[0]->text(), QString("¡Bienvenido!"));
    QVERIFY(wizard.Label1[0]->font().bold());
    QVERIFY(wizard.Label4->text().contains("asistente que le ayudará a realizar la instalación.\n\nUna vez"));
    QCOMPARE(wizard.cmdFwd->text(), QString("Siguiente >"));
    QCOMPARE(wizard.cmdBack->text(), QString("< Atrás"));
    QVERIFY(wizard.cmdFwd->isDefault());
    QVERIFY(wizard.cmdFwd->isEnabled());
    QVERIFY(!wizard.cmdBack->isEnabled());
    QCOMPARE(wizard.txtDatPath->text(), m_env->home());
    QCOMPARE(wizard.txtDatPath->maxLength(), 240);
    QCOMPARE(wizard.txtMinWAV->text(), QString("300"));
    QCOMPARE(wizard.txtMinMP3->text(), QString("1200"));
    QVERIFY(wizard.optAuswahl[0]->isChecked());
    QVERIFY(wizard.chkAssStart->isChecked());
    QCOMPARE(wizard.cmbTreiber->count(), 12);
    QCOMPARE(wizard.cmbTreiber->itemText(0), QString("Teac"));
    QCOMPARE(wizard.cmbTreiber->currentIndex(), 9);
    // The places: home, music (checked on a first start), then the volumes.
    QCOMPARE(wizard.lstDrives->item(0)->text(), HomeFolder() + "\t[Carpeta personal]");
    QCOMPARE(wizard.lstDrives->item(1)->text(), MusicFolder() + "\t[Música]");
    // Only the music folder row (index 1) starts ticked; the home row and every volume row start
    // unticked.
    for (int i = 0; i < wizard.lstDrives->count(); ++i)
        QCOMPARE(wizard.lstDrives->item(i)->checkState() == Qt::Checked, i == 1);
    QVERIFY(m_env->boxes.isEmpty());
    const QStringList lines = log.lines();
    QVERIFY(lines.contains("frmWizard.Form_Load: begin"));
    QVERIFY(lines.contains("FirstTime in frmWizard.cmbBrenner_Click; TreiberIndex = 10"));
    QVERIFY(lines.contains("FirstTime in frmWizard.cmbTreiber_Click; TreiberIndex = 10"));

    // Emptying the temporary-folder box disables Next at once, without any click.
    wizard.txtTmpPath->clear();
    QVERIFY(!wizard.cmdFwd->isEnabled());
}

void tst_frmWizard::recorderListShowsWholeNames()
{
    burners().BurnerNames = {QStringLiteral("Quillora Image Recorder (CUE/BIN)  "), QStringLiteral("HL\tDT-ST  ")};
    burners().BurnerCount = 2;
    // Recorder names lose inner tabs and trailing spaces, so "HL\tDT-ST  " becomes "HLDT-ST"; the
    // combo box shows these cleaned names.
    QCOMPARE(RecorderListTexts(), QStringList({"Quillora Image Recorder (CUE/BIN)", "HLDT-ST"}));
    frmWizard wizard;
    QCOMPARE(wizard.cmbBrenner->count(), 2);
    QCOMPARE(wizard.cmbBrenner->itemText(0), QString("Quillora Image Recorder (CUE/BIN)"));
}

void tst_frmWizard::withoutRecorder()
{
    // With no recorder, every burning control is disabled, the go-to-program choice
    // (optAuswahl[1]) is forced on, and loading the wizard clears StartWiz even though it was set.
    useRecorders(0);
    settings().StartWiz = true;
    frmWizard wizard;
    QVERIFY(!wizard.cmbBrenner->isEnabled());
    QVERIFY(!wizard.cmbTreiber->isEnabled());
    QVERIFY(!wizard.Label1[1]->isEnabled());
    QVERIFY(!wizard.Label1[3]->isEnabled());
    QVERIFY(wizard.optAuswahl[1]->isChecked());
    QVERIFY(!wizard.optAuswahl[0]->isEnabled());
    QVERIFY(!wizard.optAuswahl[1]->isEnabled());
    QVERIFY(!wizard.chkAssStart->isChecked());
    QVERIFY(!wizard.chkAssStart->isEnabled());
    QVERIFY(!settings().StartWiz);
    QCOMPARE(wizard.cmbBrenner->count(), 0);
}

// clang-format off
void tst_frmWizard::typedFolder_data()
{
    // Each row maps a typed text to the folder TypedFolder returns. Backslashes become slashes,
    // doubled and trailing separators go, and a lone root stays. Anything not absolute, drive
    // letters included, gives an empty string.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("folder");
    QTest::newRow("full path") << "/music/new" << "/music/new";
    QTest::newRow("backslashes") << "\\music\\new\\" << "/music/new";
    QTest::newRow("doubled and trailing") << "//music//new/" << "/music/new";
    QTest::newRow("root stays") << "/" << "/";
    QTest::newRow("relative") << "music" << "";
    QTest::newRow("drive letter") << "d:" << "";
    QTest::newRow("drive path") << "c:\\music" << "";
    QTest::newRow("empty") << "" << "";
}
// clang-format on

void tst_frmWizard::typedFolder()
{
    QFETCH(QString, typed);
    QFETCH(QString, folder);
    QCOMPARE(TypedFolder(typed), folder);
}

// clang-format off
void tst_frmWizard::folderValidation_data()
{
    QTest::addColumn<QString>("typed"); // %R stands for the test's folder
    QTest::addColumn<int>("answer");    // to the create question
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::addColumn<QString>("message");
    QTest::newRow("existing") << "%R/data" << int(MsgAnswer::Ok) << "%R/data" << "";
    QTest::newRow("backslashes, trailing") << "%R\\data\\" << int(MsgAnswer::Ok) << "%R/data" << "";
    QTest::newRow("doubled separators") << "%R//data//" << int(MsgAnswer::Ok) << "%R/data" << "";
    QTest::newRow("relative") << "data" << int(MsgAnswer::Ok) << ""
                              << "Indique la ruta de acceso completa: una ruta absoluta, que empieza por /";
    QTest::newRow("drive letter") << "d:" << int(MsgAnswer::Ok) << ""
                                  << "Indique la ruta de acceso completa: una ruta absoluta, que empieza por /";
    // The two missing-folder rows differ only in the answer to the create question: Ok creates and
    // stores the folder, Cancel refuses it.
    QTest::newRow("missing, created") << "%R/new/deep" << int(MsgAnswer::Ok) << "%R/new/deep"
                                      << "%R/new/deep:\r\n¡Este directorio no existe! ¿Creardirectorio?";
    QTest::newRow("missing, refused") << "%R/new/deep" << int(MsgAnswer::Cancel) << ""
                                      << "%R/new/deep:\r\n¡Este directorio no existe! ¿Creardirectorio?";
}
// clang-format on

void tst_frmWizard::folderValidation()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    const QString root = m_env->root();
    QVERIFY(QDir().mkpath(root + "/data"));
    // Backslash rows get the root with its slashes turned into backslashes, so the whole typed
    // text uses one separator; for example, a root of /t/x turns "%R\\data\\" into
    // "\\t\\x\\data\\".
    typed.replace("%R", typed.contains('\\') ? QString(root).replace('/', '\\') : root);
    stored.replace("%R", root);
    message.replace("%R", root);
    // Remembered so a refused row can show that dataPath did not change.
    const QString before = settings().dataPath;

    frmWizard wizard;
    // Leaves the welcome page; the next click validates the data folder.
    wizard.cmdFwd_Click();
    wizard.txtDatPath->setText(typed);
    m_env->boxes.clear();
    // One answer is queued for the create question; rows that ask nothing leave it unused.
    m_env->answers.enqueue(MsgAnswer(answer));
    // Cleared so the check below shows that a refusal sets it.
    appState().CancelFlag = false;
    wizard.cmdFwd_Click();

    if (message.isEmpty()) {
        QVERIFY(m_env->boxes.isEmpty());
    } else {
        QCOMPARE(m_env->boxes.size(), 1);
        QCOMPARE(m_env->boxes[0].text, message);
    }
    // A refusal keeps page 1, leaves dataPath alone, sets CancelFlag and creates no folder. An
    // accepted path moves to page 2 and is stored in normalised form as an existing directory.
    if (stored.isEmpty()) {
        QCOMPARE(wizard.page(), 1);
        QCOMPARE(settings().dataPath, before);
        QVERIFY(appState().CancelFlag);
        QVERIFY(!QFileInfo::exists(root + "/new"));
    } else {
        QCOMPARE(wizard.page(), 2);
        QCOMPARE(settings().dataPath, stored);
        QVERIFY(QFileInfo(stored).isDir());
        QVERIFY(wizard.cmdFwd->isEnabled()); // the music folder is ticked
    }
}

// clang-format off
void tst_frmWizard::browse_data()
{
    // %B is the test root written with backslashes, %R the root and %H the user's home; a missing
    // typed folder makes the browser start at home.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("start");  // where the browser starts
    QTest::addColumn<QString>("result"); // the box afterwards
    QTest::newRow("existing, chosen") << "%R/data" << false << "%R/data" << "%R/picked";
    QTest::newRow("backslashes, chosen") << "%B\\data" << false << "%R/data" << "%R/picked";
    QTest::newRow("missing starts at home") << "%R/gone" << false << "%H" << "%R/picked";
    QTest::newRow("cancelled") << "%R/data" << true << "%R/data" << "%R/data";
}
// clang-format on

void tst_frmWizard::browse()
{
    QFETCH(QString, typed);
    QFETCH(bool, cancel);
    QFETCH(QString, start);
    QFETCH(QString, result);
    const QString root = m_env->root();
    const auto expand = [&](QString text) {
        return text.replace("%B", QString(root).replace('/', '\\')).replace("%R", root).replace("%H", QDir::homePath());
    };
    QVERIFY(QDir().mkpath(root + "/data"));
    QVERIFY(QDir().mkpath(root + "/picked"));
    QString started;
    // Answers the modal folder browser without showing it: records where it started, then either
    // cancels (result 0) or sets the picked folder and accepts (result 1).
    setModalResponder([&](QWidget *window) {
        auto *browser = qobject_cast<frmDurchsuchen *>(window);
        started = BrowsePath();
        if (cancel) {
            browser->CancelButton_Click();
            return 0;
        }
        BrowsePath() = root + "/picked";
        return 1;
    });
    frmWizard wizard;
    wizard.txtDatPath->setText(expand(typed));
    wizard.cmdDatPath->click();
    QCOMPARE(started, expand(start));
    QCOMPARE(wizard.txtDatPath->text(), expand(result));
    // CancelFlag ends up equal to whether the browser was cancelled.
    QCOMPARE(appState().CancelFlag, cancel);
}

void tst_frmWizard::recorderNote_data()
{
    QTest::addColumn<int>("recorders");
    QTest::addColumn<int>("notes");
    QTest::newRow("one recorder") << 1 << 0;
    // With two recorders, the first move to page 1 shows one note about choosing a recorder; going
    // back and forward again adds no second note.
    QTest::newRow("two recorders") << 2 << 1;
}

void tst_frmWizard::recorderNote()
{
    QFETCH(int, recorders);
    QFETCH(int, notes);
    useRecorders(recorders);
    frmWizard wizard;
    wizard.cmdFwd_Click();
    QCOMPARE(wizard.page(), 1);
    QVERIFY(wizard.cmdBack->isEnabled());
    // Going back to page 0 disables Back again.
    wizard.cmdBack_Click();
    QCOMPARE(wizard.page(), 0);
    QVERIFY(!wizard.cmdBack->isEnabled());
    wizard.cmdFwd_Click();
    QCOMPARE(wizard.page(), 1);
    QCOMPARE(m_env->boxes.size(), notes);
    if (notes)
        QCOMPARE(
            m_env->boxes[0].text,
            QString(
                "Varias grabadoras disponibles.\r\nSeleccione la grabadora que va a utilizar en la siguiente lista."));
}

// On the drive page, Next follows the ticks: disabled with none ticked, enabled with at least one.
// The check runs only on page 2, so ticking a row on page 1 leaves Next disabled.
void tst_frmWizard::untickingEveryDriveDisablesNext()
{
    QPointer<frmWizard> wizard = wizardOnScanPage();
    QCOMPARE(wizard->page(), 2);
    // setDriveLines replaces the list with two unticked folders, which disables Next at once.
    wizard->setDriveLines({m_env->path("a") + "\t[a]", m_env->path("b") + "\t[b]"});
    QVERIFY(!wizard->cmdFwd->isEnabled());
    wizard->lstDrives->item(1)->setCheckState(Qt::Checked);
    QVERIFY(wizard->cmdFwd->isEnabled());
    wizard->lstDrives->item(1)->setCheckState(Qt::Unchecked);
    QVERIFY(!wizard->cmdFwd->isEnabled());
    wizard->cmdBack_Click();
    QCOMPARE(wizard->page(), 1);
    wizard->lstDrives->item(0)->setCheckState(Qt::Checked);
    QVERIFY(!wizard->cmdFwd->isEnabled()); // only on the drive page
    // This wizard never finished, so the test deletes it by hand.
    delete wizard;
}

// The scan page offers the desktop's places with the music folder ticked;
// a folder added through the browse dialog is ticked too, and both are the
// stored choice once the wizard is done. Pictured when QUILLORA_SHOTS is set.
void tst_frmWizard::placesPage()
{
    const QString added = m_env->path("Canciones");
    QVERIFY(QDir().mkpath(added));
    // Queues the folder browse answer, so the Add folder click below picks this folder.
    answerFolderBrowse(added);
    QPointer<frmWizard> wizard = wizardOnScanPage();
    wizard->show();
    QVERIFY(QTest::qWaitForWindowExposed(wizard));
    QCOMPARE(wizard->page(), 2);
    QVERIFY(wizard->cmdFwd->isEnabled());
    QTest::mouseClick(wizard->cmdAddFolder, Qt::LeftButton);
    // The ticked places come back in list order: the music folder first, then the added folder,
    // which is ticked as it is added.
    QCOMPARE(CheckedPlaces(wizard->lstDrives), (QStringList{MusicFolder(), added}));
    saveScreenshot(wizard, "places");
    wizard->optAuswahl[1]->setChecked(true);
    wizard->cmdFwd->click();
    // Choosing the program and pressing Next starts the scan; once it ends, the wizard is deleted
    // and the QPointer turns null.
    QTRY_VERIFY(!wizard); // scanned, then unloaded
    QString stored;
    QVERIFY(ReadValue(HKEY_CURRENT_USER, Key, "chkdFolders", stored));
    // The ticked folders are stored as one value joined by newlines.
    QCOMPARE(stored, MusicFolder() + "\n" + added);
}

// Fixture: a WAV and an MP3 of 20000 bytes inside the drive, a text file and an empty WAV beside
// them, and a WAV outside the drive. With both minimum sizes set to 0, only the two sound files
// are added.
void tst_frmWizard::finishScansTickedDrives()
{
    const QString drive = m_env->path("drive");
    QVERIFY(QDir().mkpath(drive + "/music"));
    QVERIFY(makeWav(drive + "/music/one.wav", 20000));
    QVERIFY(makeMp3(drive + "/two.mp3", 20000));
    QVERIFY(makeFile(drive + "/notes.txt", 20000));
    QVERIFY(makeFile(drive + "/empty.wav", 0));
    QVERIFY(makeWav(m_env->path("other.wav"), 20000));
    LogCapture log(m_env->path("home/debug.log"));
    // Set to 4 so the check below shows that the scan switches the category to 1.
    library().currentCategory = 4;

    QPointer<frmWizard> wizard = wizardOnScanPage();
    wizard->setDriveLines({m_env->path("unticked") + "\t[x]", drive + "\t[fixture]"});
    wizard->lstDrives->item(1)->setCheckState(Qt::Checked);
    wizard->txtMinWAV->setText("0");
    wizard->txtMinMP3->setText("0");
    wizard->optAuswahl[1]->setChecked(true);
    appState().CancelFlag = true; // a cancelled browse left it set
    // The scan shows its folder and count, and ends with a summary line.
    QStringList summaries;
    QString folderShown, countShown;
    // Each box records its text and what the progress panel shows at that moment: the folder
    // tooltip and the added count, or empty strings where a label is hidden.
    setMessageBoxResponder([&](const MessageBoxCall &call) {
        summaries << call.text;
        folderShown = !wizard->scanProgress->lblFolder->isHidden() ? wizard->scanProgress->lblFolder->toolTip() : "";
        countShown = !wizard->scanProgress->lblAdded->isHidden() ? wizard->scanProgress->lblAdded->text() : "";
        return MsgAnswer::Ok;
    });
    wizard->cmdFwd->click();
    // The scan runs on while the window stays live; done, the wizard unloads.
    QVERIFY(wizard && !wizard->WizardDone);
    QTRY_VERIFY(!wizard);
    QCOMPARE(summaries, QStringList{"Búsqueda terminada. Archivos añadidos: 2"});
    QVERIFY2(folderShown.startsWith(drive), qPrintable(folderShown));
    QCOMPARE(countShown, QString("Archivos añadidos: 2"));
    const QList<StoredFile> files = storedFiles();
    QCOMPARE(files.size(), 2);
    QStringList paths;
    for (const StoredFile &file : files) {
        // Every file the scan stores goes into category 1.
        QCOMPARE(file.kategorie, 1);
        paths << file.path;
    }
    paths.sort();
    QCOMPARE(paths, QStringList({drive + "/music/one.wav", drive + "/two.mp3"}));
    QCOMPARE(library().currentCategory, 1);
    // The go-to-program choice was taken, so the burn wizard must not run.
    QCOMPARE(m_burnWizardRuns, 0);

    qint32 number = -1;
    QString text;
    // chkdDrive holds 1, the row this test ticked.
    QVERIFY(ReadValue(HKEY_CURRENT_USER, Key, "chkdDrive", number));
    QCOMPARE(number, 1);
    QVERIFY(ReadValue(HKEY_CURRENT_USER, Key, "StartWiz", number));
    QCOMPARE(number, 1);
    QVERIFY(ReadValue(HKEY_CURRENT_USER, Key, "minWav", number));
    QCOMPARE(number, 0);
    // Only the presence of minMP3 is checked here; its value is not compared.
    QVERIFY(ReadValue(HKEY_CURRENT_USER, Key, "minMP3", number));
    QVERIFY(ReadValue(HKEY_CURRENT_USER, Key, "dataPath", text));
    QCOMPARE(text, m_env->path("home"));
    QVERIFY(ReadValue(HKEY_CURRENT_USER, Key, "tempPath", text));
    QCOMPARE(text, m_env->path("tmp"));
    QVERIFY(log.lines().contains("frmWizard.Form_Load: begin"));
    QVERIFY(log.lines().contains("------------------ WriteSettings --------------------"));
}

// A minimum WAV size of 9999 is refused: the wizard stays on page 2 without finishing, shows a
// message, keeps minWav at 0 and scans nothing.
void tst_frmWizard::badSizeKeepsPageTwo()
{
    QVERIFY(QDir().mkpath(m_env->path("drive")));
    QVERIFY(makeWav(m_env->path("drive/one.wav"), 20000));
    QPointer<frmWizard> wizard = wizardOnScanPage();
    wizard->setDriveLines({m_env->path("drive") + "\t[d]"});
    wizard->lstDrives->item(0)->setCheckState(Qt::Checked);
    wizard->txtMinWAV->setText("9999");
    m_env->boxes.clear();
    wizard->cmdFwd_Click();
    QCOMPARE(wizard->page(), 2);
    QVERIFY(!wizard->WizardDone);
    QVERIFY(!m_env->boxes.isEmpty());
    QCOMPARE(settings().minWav, 0);
    QCOMPARE(countFiles(), 0);
    delete wizard;
}

void tst_frmWizard::skipStoresNoBadSizeAndClearsStartWiz()
{
    settings().minMP3 = 50;
    QPointer<frmWizard> wizard = wizardOnScanPage();
    // Toggling chkAssStart writes StartWiz at once. Skipping then asks one confirmation, marks the
    // wizard done, sets CancelFlag and stores StartWiz as 0. Of the typed sizes, 700 for WAV is
    // kept while 9999 for MP3 is not, so minMP3 stays 50.
    wizard->chkAssStart->setChecked(false);
    QVERIFY(!settings().StartWiz);
    wizard->chkAssStart->setChecked(true);
    QVERIFY(settings().StartWiz);
    wizard->txtMinMP3->setText("9999");
    wizard->txtMinWAV->setText("700");
    LogCapture log(m_env->path("home/debug.log"));
    m_env->boxes.clear();
    wizard->cmdSkip_Click();
    QCOMPARE(m_env->boxes.size(), 1);
    QCOMPARE(m_env->boxes[0].text, QString("¿Está seguro de que no quiere pasar por el asistente?"));
    QCOMPARE(m_env->boxes[0].title, QString("No pasar por el asistente"));
    QVERIFY(wizard->WizardDone);
    QVERIFY(appState().CancelFlag);
    QVERIFY(!settings().StartWiz);
    QCOMPARE(settings().minMP3, 50);
    QCOMPARE(settings().minWav, 700);
    qint32 stored = -1;
    QVERIFY(ReadValue(HKEY_CURRENT_USER, Key, "StartWiz", stored));
    QCOMPARE(stored, 0);
    QVERIFY(log.lines().contains("cmdSkip_Click: Set Skipping to True"));
    // The skipped wizard scheduled its own deletion; running pending deletions lets the QPointer
    // become null.
    flushDeletes();
    QVERIFY(!wizard);
}

void tst_frmWizard::burnWizardEntry_data()
{
    QTest::addColumn<bool>("createCD");
    QTest::addColumn<int>("recorders");
    QTest::addColumn<int>("runs");
    // The burn wizard runs only when a recorder exists and the create-a-CD choice is ticked; with
    // no recorder the choice buttons are disabled, so they are left alone.
    QTest::newRow("create a CD, recorder") << true << 1 << 1;
    QTest::newRow("go to the program") << false << 1 << 0;
    QTest::newRow("no recorder") << true << 0 << 0;
}

void tst_frmWizard::burnWizardEntry()
{
    QFETCH(bool, createCD);
    QFETCH(int, recorders);
    QFETCH(int, runs);
    useRecorders(recorders);
    QPointer<frmWizard> wizard = wizardOnScanPage();
    if (recorders)
        wizard->optAuswahl[createCD ? 0 : 1]->setChecked(true);
    // A ticked folder with nothing in it lets the scan end with no files to add.
    wizard->setDriveLines({m_env->path("empty") + "\t[e]"});
    wizard->lstDrives->item(0)->setCheckState(Qt::Checked);
    wizard->cmdFwd_Click();
    QTRY_VERIFY(!wizard); // done and unloaded
    QCOMPARE(m_burnWizardRuns, runs);
}

void tst_frmWizard::cancelOnFirstStartForgetsSettings()
{
    // The first cancel is answered No and changes nothing. The second, with no answer queued,
    // marks the wizard done; on a first start it also deletes the settings key, resets both
    // recorder indices to 0 and emits exitRequested once.
    QVERIFY(KeyExists(HKEY_CURRENT_USER, Key));
    frmWizard wizard;
    QSignalSpy exit(&wizard, &frmWizard::exitRequested);
    m_env->answers.enqueue(MsgAnswer::No);
    wizard.cmdCancel_Click();
    QVERIFY(!wizard.WizardDone);
    QCOMPARE(exit.count(), 0);
    QVERIFY(KeyExists(HKEY_CURRENT_USER, Key));
    wizard.cmdCancel_Click();
    QCOMPARE(m_env->boxes.last().text, QString("¿Confirma que desea salir del programa?"));
    QCOMPARE(m_env->boxes.last().title, QString("Salir del programa"));
    QVERIFY(wizard.WizardDone);
    QVERIFY(!KeyExists(HKEY_CURRENT_USER, Key));
    QCOMPARE(settings().BrennerIndex, 0);
    QCOMPARE(settings().TreiberIndex, 0);
    QCOMPARE(exit.count(), 1);
}

void tst_frmWizard::cancelWithFoundSettingsKeepsThem()
{
    // A filled install: a finished start stored the version; the library exists.
    settings().dataPath = m_env->path("data");
    settings().minWav = 123;
    settings().BrennerIndex = 0;
    settings().TreiberIndex = 10;
    WriteSettings();
    QVERIFY(WriteValue(HKEY_CURRENT_USER, Key, "version", QString("1.0.0")));
    QVERIFY(QDir().mkpath(m_env->path("drive")));
    QVERIFY(makeWav(m_env->path("drive/one.wav"), 200000));
    ScanFolder(m_env->path("drive"));
    QCOMPARE(countFiles(), 1);
    QFile store(SettingsStoreFile());
    QVERIFY(store.open(QIODevice::ReadOnly));
    // The raw stored bytes before the wizard opens, compared after the cancel.
    const QByteArray before = store.readAll();
    store.close();
    appState().ForceWizard = true;

    frmWizard wizard;
    wizard.cmdFwd_Click();
    wizard.txtDatPath->setText(m_env->path("elsewhere"));
    // Changed behind the wizard's back to show that the cancel writes nothing.
    settings().TreiberIndex = 3;
    wizard.cmdCancel_Click();
    QVERIFY(wizard.WizardDone);
    QVERIFY(store.open(QIODevice::ReadOnly));
    QCOMPARE(store.readAll(), before);
    QVERIFY(QFileInfo::exists(m_env->path("home/MP3.mdb")));
    QCOMPARE(QDir(m_env->home()).entryList({"MP3-*.mdb"}), QStringList());
    QVERIFY(OpenHitDatabase());
    QCOMPARE(countFiles(), 1);
}

void tst_frmWizard::closeAndEscapeDoNothing()
{
    // Close and Escape are both ignored: close() returns false, the window stays visible, the
    // title bar has no close button and no box is shown.
    frmWizard wizard;
    wizard.show();
    QVERIFY(!wizard.close());
    QTest::keyClick(&wizard, Qt::Key_Escape);
    QVERIFY(wizard.isVisible());
    QVERIFY(!(wizard.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(m_env->boxes.isEmpty());
}

void tst_frmWizard::runSetupWizardWindowWaitsUntilHidden()
{
    // RunSetupWizardWindow returns only after the wizard is hidden. A zero timer fires while it
    // waits, finds the visible wizard and clicks Skip. Afterwards no wizard remains among the
    // top-level widgets.
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *wizard = qobject_cast<frmWizard *>(window); wizard && wizard->isVisible()) {
                seen = true;
                wizard->cmdSkip->click();
            }
        }
    });
    RunSetupWizardWindow();
    QVERIFY(seen);
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<frmWizard *>(window));
}

QTEST_MAIN(tst_frmWizard)
#include "tst_frmwizard.moc"
