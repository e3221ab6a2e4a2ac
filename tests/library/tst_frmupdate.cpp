/*
 * Exercises the update window, which scans folders for MP3 and .wav files into the hit database
 * and shows its texts in Spanish. Each test gets a fresh environment, an opened database and an
 * empty music folder, and m_env->boxes records the message boxes the window shows. Most tests
 * replace the listed places with test folders through useDrives, set the two minimum-size boxes
 * and click cmdUpdate. They then wait on scanning() until the scan ends and check the stored rows,
 * the settings and the dialog result. Others cover the steps and limits of the minimum boxes, the
 * remembered checked line, cancelling and the modal runner.
 */
#include "core/appstate.h"
#include "core/settings.h"
#include "inputanswers.h"
#include "library/addsoundfile.h"
#include "library/hitdatabase.h"
#include "library/librarystate.h"
#include "platform/places.h"
#include "platform/settingsstore.h"
#include "scanfixtures.h"
#include "testenv.h"
#include "ui/core/modalwindow.h"
#include "ui/library/placelist.h"
#include "ui/library/scanwindow.h"
#include "ui/library/updowncontrol.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace scanfixtures;

class tst_frmUpdate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void loadsTextsAndSettings();
    void checkedDrive_data();
    void checkedDrive();
    void upDownSteps_data();
    void upDownSteps();
    void badMinimum_data();
    void badMinimum();
    void badMinimumScansNothing();
    void decimalMinimumStoredRoundedDown_data();
    void decimalMinimumStoredRoundedDown();
    void updateScansCheckedLines();
    void scanOfARootStoresCleanPaths();
    void placesOfTheDesktop();
    void addedFolderIsScannedAndRemembered();
    void escapeWhileScanningWaitsForTheScan();
    void cancelWithoutScanCloses();
    void runUpdateWindowShowsIt();

private:
    // Replaces the system's drives by one line per test folder.
    void useDrives(frmUpdate &window, const QStringList &folders, int checked);

    std::unique_ptr<TestEnvironment> m_env;
    // Music folder created under the environment in init; the scan tests write their sound files
    // into it.
    QString m_music;
};

void tst_frmUpdate::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QVERIFY(OpenHitDatabase());
    m_music = m_env->path("music");
    QVERIFY(QDir().mkpath(m_music));
}

void tst_frmUpdate::cleanup()
{
    // Reverse order of init: the database closes before the environment is reset.
    CloseHitDatabase();
    m_env.reset();
}

void tst_frmUpdate::useDrives(frmUpdate &window, const QStringList &folders, int checked)
{
    window.lstDrives->clear();
    for (const QString &folder : folders) {
        // Each line reads folder, tab, then a bracketed tag, the form the window's own lines have.
        auto *item = new QListWidgetItem(folder + "\t[test]", window.lstDrives);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // count() - 1 is the index of the line just added, so only the line at checked starts
        // checked; an index outside the list checks none.
        item->setCheckState(window.lstDrives->count() - 1 == checked ? Qt::Checked : Qt::Unchecked);
    }
}

void tst_frmUpdate::loadsTextsAndSettings()
{
    // Values set before the window is built must show in its boxes. MissingFileWarned is set
    // beforehand so that its reset to false can be seen.
    settings().minWav = 300;
    settings().minMP3 = 1200;
    library().MissingFileWarned = true;
    frmUpdate window;
    QCOMPARE(window.windowTitle(), QString("Actualizar"));
    QVERIFY(window.Label1->text().startsWith("El programa busca los archivos MP3 y .wav."));
    QCOMPARE(window.Label2->text(), QString("Seleccionar el disco duro"));
    QCOMPARE(window.cmdUpdate->text(), QString("Actualizar"));
    QCOMPARE(window.cmdEsc->text(), QString("Cancelar"));
    QVERIFY(window.cmdUpdate->isDefault());
    QCOMPARE(window.txtMinWAV->text(), QString("300"));
    QCOMPARE(window.txtMinMP3->text(), QString("1200"));
    QCOMPARE(window.txtMinWAV->maxLength(), 4);
    QCOMPARE(window.txtMinWAV->alignment() & Qt::AlignRight, Qt::AlignRight);
    QVERIFY(!window.aniSearch->isVisibleTo(&window));
    QVERIFY(!library().MissingFileWarned);
    QVERIFY(m_env->boxes.isEmpty());
    // Every place line, whatever the system lists, carries the tab and bracket tag.
    for (int i = 0; i < window.lstDrives->count(); ++i)
        QVERIFY(window.lstDrives->item(i)->text().contains("\t["));
}

void tst_frmUpdate::checkedDrive_data()
{
    QTest::addColumn<int>("chkdDrive");
    QTest::newRow("first") << 0;
    // 500 lies past any line, so no line may be checked.
    QTest::newRow("beyond the last line") << 500;
}

void tst_frmUpdate::checkedDrive()
{
    QFETCH(int, chkdDrive);
    settings().chkdDrive = qint16(chkdDrive);
    frmUpdate window;
    for (int i = 0; i < window.lstDrives->count(); ++i)
        QCOMPARE(window.lstDrives->item(i)->checkState() == Qt::Checked, i == chkdDrive);
}

void tst_frmUpdate::upDownSteps_data()
{
    QTest::addColumn<bool>("mp3");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("ups");
    QTest::addColumn<QString>("expected");
    // Each step moves the box by 100, so 0 becomes 300 after three ups.
    QTest::newRow("wav up") << false << "0" << 3 << "300";
    // Steps clamp at the limits: 2450 goes to 2500 and stays there. The MP3 box tops out at 1500,
    // and both boxes floor at 0.
    QTest::newRow("wav stops at 2500") << false << "2450" << 2 << "2500";
    QTest::newRow("mp3 stops at 1500") << true << "1400" << 5 << "1500";
    QTest::newRow("down stops at 0") << true << "50" << -2 << "0";
}

void tst_frmUpdate::upDownSteps()
{
    QFETCH(bool, mp3);
    QFETCH(QString, start);
    QFETCH(int, ups);
    QFETCH(QString, expected);
    frmUpdate window;
    QLineEdit *box = mp3 ? window.txtMinMP3 : window.txtMinWAV;
    UpDownControl *upDown = mp3 ? window.UpDown2 : window.UpDown1;
    box->setText(start);
    for (int i = 0; i < qAbs(ups); ++i)
        ups > 0 ? upDown->stepUp() : upDown->stepDown();
    QCOMPARE(box->text(), expected);
    // Stepping stays inside the limits, so no message box appears.
    QVERIFY(m_env->boxes.isEmpty());
}

// clang-format off
void tst_frmUpdate::badMinimum_data()
{
    QTest::addColumn<bool>("mp3");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("text") << false << "abc" << "¡Debe indicar una cifra!";
    QTest::newRow("negative") << true << "-5" << "¡Cifra demasiado baja! El tamaño debe ser de 0 como mínimo.";
    QTest::newRow("wav too large") << false << "2600"
                                   << "¡Cifra demasiado alta! El tamaño máximo debe ser de 2500 como mínimo.";
    QTest::newRow("mp3 too large") << true << "1501"
                                   << "¡Cifra demasiado alta! El tamaño máximo debe ser de 1500 como mínimo.";
}
// clang-format on

void tst_frmUpdate::badMinimum()
{
    QFETCH(bool, mp3);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    frmUpdate window;
    (mp3 ? window.txtMinMP3 : window.txtMinWAV)->setText(typed);
    // Setting the text alone triggers the check, with no click. Each message names the bound that
    // was crossed: 2500 for .wav, 1500 for MP3 and 0 as the floor.
    QVERIFY(!m_env->boxes.isEmpty());
    QCOMPARE(m_env->boxes.last().text, message);
    QCOMPARE(m_env->boxes.last().title, QString("Quillora de Velmont"));
}

void tst_frmUpdate::badMinimumScansNothing()
{
    QVERIFY(makeWav(m_music + "/one.wav", 20000));
    frmUpdate window;
    useDrives(window, {m_music}, 0);
    // 9999 exceeds the MP3 limit of 1500 and reports as soon as it is set; clearing the record
    // leaves only what the click adds.
    window.txtMinMP3->setText("9999");
    m_env->boxes.clear();
    window.cmdUpdate->click();
    QCOMPARE(countFiles(), 0);
    QVERIFY(!m_env->boxes.isEmpty());
    // The refused update leaves the window open and ready: nothing stored, the button on and no
    // result set.
    QVERIFY(window.cmdUpdate->isEnabled());
    QCOMPARE(window.result(), 0);
}

void tst_frmUpdate::decimalMinimumStoredRoundedDown_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("point") << "1.5" << 1;
    QTest::newRow("comma") << "2,9" << 2;
    // Digits after either decimal separator are dropped, not rounded, so 2,9 is stored as 2.
    QTest::newRow("whole") << "7" << 7;
}

// A minimum the check accepts is stored as typed, decimals dropped.
void tst_frmUpdate::decimalMinimumStoredRoundedDown()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    settings().minMP3 = 100;
    frmUpdate window;
    window.show();
    useDrives(window, {m_music}, 0);
    window.txtMinMP3->clear();
    // The key is typed into the shown box, so the box's own input handling applies.
    QTest::keyClicks(window.txtMinMP3, typed);
    window.cmdUpdate->click();
    // The click returns while the scan still runs, so the test polls scanning() until it ends.
    QTRY_VERIFY(!window.scanning());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QCOMPARE(settings().minMP3, stored);
}

void tst_frmUpdate::updateScansCheckedLines()
{
    const QString other = m_env->path("other");
    QVERIFY(QDir().mkpath(other));
    QVERIFY(makeWav(m_music + "/one.wav", 20000));
    QVERIFY(makeMp3(m_music + "/small.mp3", 2000));
    QVERIFY(makeWav(other + "/skipped.wav", 20000));
    // Of four files only one.wav qualifies. small.mp3 falls under the MP3 minimum of 5,
    // skipped.wav lies in the unchecked line, and third.mp3 lies under no line.
    QVERIFY(makeMp3(m_env->path("third.mp3"), 20000));
    library().currentCategory = 4;
    frmUpdate window;
    window.show();
    useDrives(window, {m_music, other, m_env->path("gone")}, 0);
    window.lstDrives->item(2)->setCheckState(Qt::Checked); // a mount that disappeared
    window.txtMinMP3->setText("5");
    // A .wav minimum of 0 lets any .wav file through.
    window.txtMinWAV->setText("0");
    window.cmdUpdate->click();
    QTRY_VERIFY(!window.scanning());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(!window.isVisible());
    QCOMPARE(settings().minMP3, 5);
    QCOMPARE(settings().minWav, 0);
    QCOMPARE(settings().chkdDrive, 2);
    // The current category, set to 4 before the scan, is 1 afterwards, and the new row is filed
    // under 1.
    QCOMPARE(library().currentCategory, 1);
    const QList<StoredFile> rows = storedFiles();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].path, m_music + "/one.wav");
    QCOMPARE(rows[0].kategorie, 1);
    // The count is labelled, and a summary line ends the scan.
    QCOMPARE(window.lblAdded->text(), QString("Archivos añadidos: 1"));
    // Exactly one box, the summary; the vanished folder adds no message.
    QCOMPARE(m_env->boxes.size(), 1);
    QCOMPARE(m_env->boxes.last().text, QString("Búsqueda terminada. Archivos añadidos: 1"));
    QVERIFY(window.lstDrives->isEnabled());
    QVERIFY(!window.aniSearch->isVisible());
}

// A line whose folder ends with "/" (the root "/" is such a line) scanned
// twice: one clean row per file, found by IsInLibrary.
void tst_frmUpdate::scanOfARootStoresCleanPaths()
{
    QVERIFY(makeWav(m_music + "/one.wav", 20000));
    // Each pass builds, scans with and destroys its own window, so the second scan meets the row
    // the first one stored.
    for (int scan = 0; scan < 2; ++scan) {
        frmUpdate window;
        window.show();
        useDrives(window, {m_music + "/"}, 0);
        window.cmdUpdate->click();
        QTRY_VERIFY(!window.scanning());
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }
    const QList<StoredFile> rows = storedFiles();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].path, m_music + "/one.wav");
    QVERIFY(IsInLibrary(m_music + "/one.wav"));
}

// The home and music folders head the list; volumes follow, CD and DVD
// discs never among them.
void tst_frmUpdate::placesOfTheDesktop()
{
    frmUpdate window;
    QVERIFY(window.lstDrives->count() >= 2);
    QCOMPARE(window.lstDrives->item(0)->text(), HomeFolder() + "\t[Carpeta personal]");
    QCOMPARE(window.lstDrives->item(1)->text(), MusicFolder() + "\t[Música]");
    QCOMPARE(window.cmdAddFolder->text(), QString("&Añadir carpeta..."));
}

// A folder added through the browse dialog is checked, scanned, and listed
// checked again the next time.
void tst_frmUpdate::addedFolderIsScannedAndRemembered()
{
    // A settings key is created first so the added folder can be written to the settings store.
    settings().SettingsKey = QStringLiteral("Software\\Velmont\\Quillora");
    QVERIFY(CreateSettingsKey(HKEY_CURRENT_USER, settings().SettingsKey, QString()));
    settings().chkdDrive = 500; // nothing of the system checked
    const QString extra = m_env->path("extra");
    QVERIFY(QDir().mkpath(extra));
    QVERIFY(makeWav(extra + "/x.wav", 20000));
    // The folder dialog is answered in advance with extra, so the click on cmdAddFolder gets that
    // folder without waiting.
    answerFolderBrowse(extra);
    {
        frmUpdate window;
        window.show();
        QTest::mouseClick(window.cmdAddFolder, Qt::LeftButton);
        // The added line is the only checked one; it comes last and is tagged as an added folder.
        QCOMPARE(CheckedPlaces(window.lstDrives), QStringList{extra});
        QCOMPARE(window.lstDrives->item(window.lstDrives->count() - 1)->text(), extra + "\t[Carpeta añadida]");
        window.txtMinWAV->setText("0");
        window.cmdUpdate->click();
        QTRY_VERIFY(!window.scanning());
    }
    // The first window was destroyed with its block, yet the new window must still list extra as
    // checked.
    QCOMPARE(storedFiles().value(0).path, extra + "/x.wav");
    frmUpdate again;
    QCOMPARE(CheckedPlaces(again.lstDrives), QStringList{extra});
}

void tst_frmUpdate::escapeWhileScanningWaitsForTheScan()
{
    // Fifty files give the scan enough work that it is still running when Escape arrives.
    for (int i = 0; i < 50; ++i)
        QVERIFY(makeFile(m_music + QStringLiteral("/t%1.mp3").arg(i), 100));
    frmUpdate window;
    window.show();
    useDrives(window, {m_music}, 0);
    window.cmdUpdate->click();
    QVERIFY(window.scanning());
    // Escape while the scan runs: the window stays until the scan has stopped.
    QTest::keyClick(&window, Qt::Key_Escape);
    // The shared cancel flag is raised at once, but the window is still visible right after the
    // key press.
    QVERIFY(appState().CancelFlag);
    QVERIFY(window.isVisible());
    // QTRY_VERIFY processes events while it polls, which lets the scan see the flag and the window
    // close.
    QTRY_VERIFY(!window.isVisible());
    QVERIFY(!window.scanning());
    // Even a cancelled scan leaves the current category at 1.
    QCOMPARE(library().currentCategory, 1);
    QVERIFY(countFiles() < 50);
}

void tst_frmUpdate::cancelWithoutScanCloses()
{
    frmUpdate window;
    window.show();
    // Esc with no scan running raises the cancel flag too and closes the window at once as
    // rejected.
    window.cmdEsc->click();
    QVERIFY(appState().CancelFlag);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
}

void tst_frmUpdate::runUpdateWindowShowsIt()
{
    QString shown;
    // The responder takes the place of the modal run: it receives the window, records its object
    // name and returns 0, so RunUpdateWindow returns without waiting for input.
    setModalResponder([&shown](QWidget *window) {
        shown = window->objectName();
        return 0;
    });
    RunUpdateWindow();
    QCOMPARE(shown, QString("frmUpdate"));
}

QTEST_MAIN(tst_frmUpdate)
#include "tst_frmupdate.moc"
