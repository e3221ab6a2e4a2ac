/*
 * Checks the burn wizard window: it lists the files of category 1, adds up the selected tracks
 * plus 2-second pauses against a 74-minute disc, and enables its burn button on that basis and on
 * its timer. It also sorts columns by their underlying values, turns typed names into disc names,
 * and burns the shown order into an image with a cue sheet. initTestCase starts the media engines
 * once. init gives each test a fresh environment and database, sends burns to image files under
 * its data and tmp folders and sets PreConvertAll, while cleanup closes the database before
 * dropping the environment. Warnings are counted from the environment's log of message boxes.
 */
#include "../burning/wavmaker.h"
#include "audio/mediaengines.h"
#include "audio/mp3play.h"
#include "audio/playback.h"
#include "audio/playerstate.h"
#include "burnfixtures.h"
#include "burning/burnstate.h"
#include "burning/imagerecorder.h"
#include "burning/recordingengine.h"
#include "categoryfixture.h"
#include "core/settings.h"
#include "core/texts.h"
#include "library/hitdatabase.h"
#include "testenv.h"
#include "ui/burning/burnprogresswindow.h"
#include "ui/burning/burnwizard.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/platform/screenshots.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <memory>

class tst_frmBrennWiz : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void emptyCategory();
    void listsCategoryOne();
    void totals_data();
    void totals();
    void selectAllWarnsOnce();
    void timerEnablesAnySelection();
    void totalsBeyond32Bits();
    void columnClickSorts_data();
    void columnClickSorts();
    void discName_data();
    void discName();
    void escapeHides();
    void conversionPercentInStatusBar();
    void burnsShownOrderToImage();
    void runsBeforeMainWindow();

private:
    // One minute in milliseconds, the unit of every track length here.
    static constexpr qint32 Minute = 60000;
    std::unique_ptr<TestEnvironment> m_env;
    int warnings() const;
    static void selectRows(frmBrennWiz &wizard, const QList<int> &rows);
    static void clickHeader(frmBrennWiz &wizard, int column);
};

void tst_frmBrennWiz::initTestCase()
{
    QVERIFY(burnfixtures::startEngines());
}

void tst_frmBrennWiz::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QVERIFY(OpenHitDatabase());
    burnfixtures::burnToImages(m_env->path("data"), m_env->path("tmp"));
    settings().PreConvertAll = true;
}

void tst_frmBrennWiz::cleanup()
{
    CloseHitDatabase();
    m_env.reset();
}

// Counts boxes that carry both text 4026 and title 4027; each bool match adds 1.
int tst_frmBrennWiz::warnings() const
{
    int count = 0;
    for (const MessageBoxCall &call : m_env->boxes)
        count += call.text == LoadText(4026) && call.title == LoadText(4027);
    return count;
}

// A click on the header section itself.
void tst_frmBrennWiz::clickHeader(frmBrennWiz &wizard, int column)
{
    QHeaderView *sections = wizard.lstBrenner->header();
    const QPoint spot(sections->sectionViewportPosition(column) + sections->sectionSize(column) / 2,
                      sections->height() / 2);
    QTest::mouseClick(sections->viewport(), Qt::LeftButton, {}, spot);
}

// After the rows are selected, lstBrenner_Click is called as a real click would call it, so the
// totals are worked out from the new selection.
void tst_frmBrennWiz::selectRows(frmBrennWiz &wizard, const QList<int> &rows)
{
    wizard.lstBrenner->clearSelection();
    for (int row : rows)
        wizard.lstBrenner->selectionModel()->select(wizard.lstBrenner->model()->index(row, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    wizard.lstBrenner_Click();
}

void tst_frmBrennWiz::emptyCategory()
{
    // The only file is in category "Rock", not category 1, so the list stays empty and even the
    // timer leaves the burn button disabled.
    Fixture::addFile({"Elsewhere", "/m/x.mp3", Fixture::addCategory("Rock", 0), true, Minute});
    frmBrennWiz wizard;
    QCOMPARE(wizard.windowTitle(), LoadText(1001));
    QCOMPARE(wizard.lstBrenner->model()->rowCount(), 0);
    QVERIFY(!wizard.cmdBrenn->isEnabled());
    QCOMPARE(wizard.Label2->text(), QString("Duración total del CD: 00:00 -Tiempo restante: 74:00"));
    wizard.Timer1_Timer();
    QVERIFY(!wizard.cmdBrenn->isEnabled());
    QCOMPARE(wizard.cmdBrenn->toolTip(), LoadText(5208));
    QCOMPARE(wizard.txtCDName->maxLength(), 25);
}

void tst_frmBrennWiz::listsCategoryOne()
{
    // 3*60000 + 5000 = 185000 ms shows as 03:05; the sizes 1048576 and 1572864 bytes show as
    // "1.000" and "1.500", in units of 1024 with a dot between thousands.
    Fixture::addFile({"Uno", "/m/uno.mp3", 1, true, 3 * Minute + 5000, 1048576, "A"});
    Fixture::addFile({"Dos", "/m/dos.wav", 1, false, 1000, 3 * 1048576 / 2, "B"});
    frmBrennWiz wizard;
    const QAbstractItemModel *rows = wizard.lstBrenner->model();
    QCOMPARE(rows->rowCount(), 2);
    QVERIFY(!wizard.lstBrenner->selectionModel()->hasSelection());
    const auto cell = [rows](int row, int column) { return rows->index(row, column).data().toString(); };
    QCOMPARE(cell(0, frmBrennWiz::TitleCol), QString("Uno"));
    QCOMPARE(cell(0, frmBrennWiz::TimeCol), QString("03:05"));
    QCOMPARE(cell(0, frmBrennWiz::MsCol), QString("185000"));
    QCOMPARE(cell(0, frmBrennWiz::SizeCol), QString("1.000"));
    QCOMPARE(cell(0, frmBrennWiz::PathCol), QString("/m/uno.mp3"));
    QCOMPARE(cell(0, frmBrennWiz::NrCol), QString("1"));
    QCOMPARE(cell(1, frmBrennWiz::SizeCol), QString("1.500"));
    // The raw millisecond and number columns are kept in the model for sorting and lookups, but
    // are hidden.
    QVERIFY(wizard.lstBrenner->isColumnHidden(frmBrennWiz::MsCol));
    QVERIFY(wizard.lstBrenner->isColumnHidden(frmBrennWiz::NrCol));
    QCOMPARE(rows->headerData(frmBrennWiz::TitleCol, Qt::Horizontal).toString(), LoadText(4069));
}

// clang-format off
void tst_frmBrennWiz::totals_data()
{
    // rows are indexes into the list of A (30:00), B (40:00), C (10:00) and D (33:58); warned is
    // the expected count of limit warnings.
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("warned");
    QTest::newRow("none") << QList<int>{} << "00:00" << "74:00" << false << 0;
    QTest::newRow("one") << QList<int>{0} << "30:00" << "44:00" << true << 0;
    // The figures count a 2-second pause before each track after the first.
    QTest::newRow("two") << QList<int>{0, 1} << "70:02" << "03:58" << true << 0;
    QTest::newRow("exactly 74") << QList<int>{1, 3} << "74:00" << "00:00" << true << 0;
    // 30 + 40 + 10 minutes plus two pauses of 2 s is 80:04, which is 6:04 over 74:00, so the
    // button is disabled and one warning is shown.
    QTest::newRow("over 74") << QList<int>{0, 1, 2} << "80:04" << "-06:04" << false << 1;
}
// clang-format on

void tst_frmBrennWiz::totals()
{
    QFETCH(QList<int>, rows);
    QFETCH(QString, total);
    QFETCH(QString, remaining);
    QFETCH(bool, enabled);
    QFETCH(int, warned);
    // D is 33:58: with B and the pause between them, exactly 74:00.
    for (const auto &[title, ms] :
         {std::pair{"A", 30 * Minute}, {"B", 40 * Minute}, {"C", 10 * Minute}, {"D", 34 * Minute - 2000}})
        Fixture::addFile({title, QString("/m/%1.mp3").arg(title), 1, true, ms});
    frmBrennWiz wizard;
    selectRows(wizard, rows);
    QCOMPARE(wizard.Label2->text(), LoadText(4024) + total + LoadText(4025) + remaining);
    QCOMPARE(wizard.cmdBrenn->isEnabled(), enabled);
    QCOMPARE(warnings(), warned);
}

void tst_frmBrennWiz::selectAllWarnsOnce()
{
    // Three tracks of 30 minutes: all three make 90 minutes, which is over the limit, while any
    // one of them fits.
    for (int i = 0; i < 3; ++i)
        Fixture::addFile({QString("T%1").arg(i), QString("/m/%1.mp3").arg(i), 1, true, 30 * Minute});
    frmBrennWiz wizard;
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    wizard.lstBrenner->setFocus();
    // Ctrl+A goes through the real key handling, and it must produce a single warning, not one per
    // row added.
    QTest::keyClick(wizard.lstBrenner, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(wizard.lstBrenner->selectionModel()->selectedRows().size(), 3);
    QCOMPARE(wizard.WizardTotal, qint64(90) * Minute);
    QCOMPARE(warnings(), 1);
    QVERIFY(!wizard.cmdBrenn->isEnabled());
    // A click on one row: one new reckoning, within the limit, no warning.
    const QPoint at = wizard.lstBrenner->visualRect(wizard.lstBrenner->model()->index(1, 0)).center();
    QTest::mouseClick(wizard.lstBrenner->viewport(), Qt::LeftButton, {}, at);
    // The queued click handling has to run before the total is read.
    QCoreApplication::processEvents();
    QCOMPARE(wizard.WizardTotal, qint64(30) * Minute);
    QCOMPARE(warnings(), 1);
    QVERIFY(wizard.cmdBrenn->isEnabled());
}

void tst_frmBrennWiz::timerEnablesAnySelection()
{
    for (int i = 0; i < 3; ++i)
        Fixture::addFile({QString("T%1").arg(i), QString("/m/%1.mp3").arg(i), 1, true, 30 * Minute});
    frmBrennWiz wizard;
    selectRows(wizard, {0, 1, 2});
    QVERIFY(!wizard.cmdBrenn->isEnabled());
    // The timer enables the button for any non-empty selection, even one over the limit, and
    // disables it once the selection is empty.
    wizard.Timer1_Timer();
    QVERIFY(wizard.cmdBrenn->isEnabled()); // the burn job refuses it with its own message
    wizard.lstBrenner->clearSelection();
    wizard.Timer1_Timer();
    QVERIFY(!wizard.cmdBrenn->isEnabled());
    QCOMPARE(wizard.Timer1->interval(), 250);
    QVERIFY(wizard.Timer1->isActive());
}

void tst_frmBrennWiz::totalsBeyond32Bits()
{
    // 500 tracks of 89:59 (5399000 ms) make 2699500000 ms, beyond the 2147483647 a qint32 can
    // hold, so the total must be 64-bit.
    const qint32 longest = 89 * Minute + 59000;
    for (int i = 0; i < 500; ++i)
        Fixture::addFile({QString("L%1").arg(i), QString("/m/l%1.mp3").arg(i), 1, true, longest});
    frmBrennWiz wizard;
    wizard.lstBrenner->selectAll();
    wizard.lstBrenner_Click();
    const qint64 total = qint64(500) * longest;
    QCOMPARE(wizard.WizardTotal, total);
    // The figures count the 2-second pause before each track after the first.
    const qint64 onDisc = total + 499 * 2000;
    QCOMPARE(wizard.Label2->text(), frmBrennWiz::TotalsText(onDisc));
    QVERIFY(wizard.Label2->text().endsWith(LoadText(4025) + "-" + QString::number((onDisc - 4440000) / 60000) + ":"
                                           + QString::number((onDisc - 4440000) / 1000 % 60).rightJustified(2, '0')));
}

void tst_frmBrennWiz::columnClickSorts_data()
{
    // clicks are header columns clicked in turn; titles is the expected top-to-bottom order of
    // column 0.
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("time ascending by value") << QList<int>{1} << QStringList{"b", "c", "a"};
    QTest::newRow("time twice descending") << QList<int>{1, 1} << QStringList{"a", "c", "b"};
    // Sizes 99, 100 and 1000 sort as c, a, b; sorting them as text would give a, b, c.
    QTest::newRow("size by value") << QList<int>{3} << QStringList{"c", "a", "b"};
    QTest::newRow("title") << QList<int>{0} << QStringList{"a", "b", "c"};
    // A click on another column sorts it ascending, whatever order the previous column was in.
    QTest::newRow("title then time") << QList<int>{0, 1} << QStringList{"b", "c", "a"};
}

void tst_frmBrennWiz::columnClickSorts()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, titles);
    Fixture::addFile({"c", "/m/c.mp3", 1, true, 9000, 99});
    Fixture::addFile({"a", "/m/a.mp3", 1, true, 100000, 100});
    Fixture::addFile({"b", "/m/b.mp3", 1, true, 8000, 1000});
    frmBrennWiz wizard;
    // The window is exposed so the header has real geometry for clickHeader to hit.
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    for (int column : clicks)
        clickHeader(wizard, column);
    QStringList shown;
    for (int row = 0; row < wizard.lstBrenner->model()->rowCount(); ++row)
        shown << wizard.lstBrenner->model()->index(row, 0).data().toString();
    QCOMPARE(shown, titles);
}

// clang-format off
void tst_frmBrennWiz::discName_data()
{
    // A name that is empty, blank, "." or ".." falls back to text 1001, the wizard's own title;
    // slashes become '-'.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Fiesta" << "Fiesta";
    QTest::newRow("empty") << "" << LoadText(1001);
    QTest::newRow("dot") << "." << LoadText(1001);
    QTest::newRow("dot dot") << ".." << LoadText(1001);
    QTest::newRow("slashes") << "../../x" << "..-..-x";
    QTest::newRow("spaces") << "   " << LoadText(1001);
}
// clang-format on

void tst_frmBrennWiz::discName()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    frmBrennWiz wizard;
    wizard.txtCDName->setText(typed);
    QCOMPARE(wizard.discName(), name);
}

// Both the Escape key and cmdEsc only hide the wizard, so the same object can be shown again.
void tst_frmBrennWiz::escapeHides()
{
    frmBrennWiz wizard;
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QTest::keyClick(&wizard, Qt::Key_Escape);
    QVERIFY(!wizard.isVisible());
    wizard.show();
    wizard.cmdEsc->click();
    QVERIFY(!wizard.isVisible());
}

// While the wizard shows, a decode's position goes to its status bar, not
// to the player.
void tst_frmBrennWiz::conversionPercentInStatusBar()
{
    // Open returning 0 is required before a position can be reported; the midpoint frame is fed to
    // the position handler directly.
    Mp3Play *engine = Engines()->mp3Play;
    QCOMPARE(engine->Open(QUILLORA_FIXTURES "/cbr128.mp3", m_env->path("tmp/out.wav")), qint16(0));
    const qint32 frame = engine->TotalFrames() / 2;
    // The percentage is truncated to a whole number before it is put in the status bar text.
    const int percent = int(double(frame) / engine->TotalFrames() * 100);
    // 7 serves as a sentinel: while the wizard shows, the player's position must stay at it.
    player().PlayPosition = 7;
    frmBrennWiz wizard;
    wizard.show();
    Mp3Play_PositionUpdate(frame);
    QCOMPARE(wizard.StatusBar->currentMessage(), QString::number(percent) + " %");
    QCOMPARE(player().PlayPosition, 7);
    wizard.hide();
    // Once the wizard is hidden, the same update goes to the player instead.
    Mp3Play_PositionUpdate(frame);
    QCOMPARE(player().PlayPosition, frame);
    engine->Close();
}

void tst_frmBrennWiz::burnsShownOrderToImage()
{
    const QStringList names{"uno", "dos", "tres"};
    for (int i = 0; i < names.size(); ++i) {
        const QString path = m_env->path(names[i] + ".wav");
        makeWav(path, 44100 / 10 * (i + 1), SF_FORMAT_PCM_16, 44100, 2, i + 1);
        // Sizes 3000, 2000 and 1000 run opposite to insertion order, so the size sort shows tres,
        // dos, uno.
        Fixture::addFile({names[i], path, 1, false, 100 * (i + 1), 1000 * (3 - i), "Grupo"});
    }
    // The image count is taken before the burn, to show that burning from the wizard adds no image
    // record.
    const QVariant images = Fixture::value("SELECT COUNT(*) FROM CDProf");
    frmBrennWiz wizard;
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    clickHeader(wizard, frmBrennWiz::SizeCol); // tres, dos, uno
    wizard.lstBrenner->selectAll();
    wizard.lstBrenner_Click();
    wizard.txtCDName->setText("Mi CD");
    // Escape and closing while the write runs keep the wizard.
    bool keptOpen = false;
    // At the first track the handler tries Escape, cmdEsc_Click and close while the write runs,
    // and records whether the wizard stayed visible.
    QMetaObject::Connection during = connect(Burner(), &RecordingEngine::ActTrack, this, [&] {
        QTest::keyClick(&wizard, Qt::Key_Escape);
        wizard.cmdEsc_Click();
        wizard.close();
        keptOpen = wizard.isVisible();
    });
    wizard.cmdBrenn_Click();
    QVERIFY(burnfixtures::waitForBurnJobs());
    // The connection is dropped before the locals it captures go out of scope.
    disconnect(during);
    QVERIFY(keptOpen);
    QVERIFY(wizard.isVisible());
    QVERIFY(wizard.isEnabled());
    // The cue sheet is named after the disc name and written under data, where init sent the
    // burns.
    QFile cue(m_env->path("data/Mi CD.cue"));
    QVERIFY(cue.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromUtf8(cue.readAll());
    const qsizetype tres = sheet.indexOf("TITLE \"tres\"");
    const qsizetype dos = sheet.indexOf("TITLE \"dos\"");
    const qsizetype uno = sheet.indexOf("TITLE \"uno\"");
    // indexOf gives -1 for a missing title, so tres > 0 also proves each title is present before
    // their order is compared.
    QVERIFY(tres > 0 && tres < dos && dos < uno);
    QCOMPARE(Fixture::value("SELECT COUNT(*) FROM CDProf"), images);
}

// Start-up runs the wizard before the main window ever showed; it returns
// once the wizard is hidden.
void tst_frmBrennWiz::runsBeforeMainWindow()
{
    Fixture::addFile({"Uno", "/m/uno.mp3", 1, true, Minute});
    bool sawWizard = false;
    // The zero-delay timer fires only once RunBurnWizardWindow is running its event loop, so the
    // check sees the wizard while it is up; clicking cmdEsc hides it, and that ends the run.
    QTimer::singleShot(0, this, [&] {
        frmBrennWiz *wizard = BurnWizard();
        sawWizard = wizard && wizard->isVisible() && !(MainWindow() && MainWindow()->isVisible());
        if (wizard)
            saveScreenshot(wizard, "before-main-window");
        if (wizard)
            wizard->cmdEsc->click();
    });
    RunBurnWizardWindow();
    QVERIFY(sawWizard);
    // After the run returns, the wizard no longer exists.
    QVERIFY(!BurnWizard());
}

QTEST_MAIN(tst_frmBrennWiz)
#include "tst_frmbrennwiz.moc"
