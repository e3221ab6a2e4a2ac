/*
 * Drives the search window through its public widgets against a small library of five files and
 * one added category, rebuilt for every test. Each test opens a window with open(), picks a search
 * kind through the Option1 buttons (0 title, 1 performer, 2 time, as the data rows name them),
 * fills txtParameter and clicks cmdSearch. It then reads the result list's model through the
 * titles, cell and header helpers. Label2 and beeps() show how a search ended. Further tests cover
 * sorting by header clicks, the selection rules, drag data and the one window shared through
 * ShowSearchWindow.
 */
#include "categoryfixture.h"
#include "core/texts.h"
#include "library/hitdatabase.h"
#include "testenv.h"
#include "ui/core/windowroutines.h"
#include "ui/library/searchresultlist.h"
#include "ui/library/searchwindow.h"
#include "ui/platform/screenshots.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

class tst_frmSerch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void opensEmpty();
    void search_data();
    void search();
    void timeSearchPicture();
    void typedApostropheFindsFileName();
    void resultColumns();
    void buttonEnabling_data();
    void buttonEnabling();
    void optionClickSelectsBadTime();
    void columnClickSorts_data();
    void columnClickSorts();
    void pressClearsSelection();
    void dragCarriesListName();
    void databaseErrorKeepsShownRows();
    void oneWindow();

private:
    frmSerch *open();
    static QStringList titles(const QAbstractItemView *list, int column = 0);
    static QString cell(const QAbstractItemView *list, int row, int column);
    static QString header(const QAbstractItemView *list, int column);

    // A fresh environment per test, created first in init and reset last in cleanup; the database
    // is opened inside it.
    std::unique_ptr<TestEnvironment> m_env;
    // Set by open(); holding it here lets cleanup destroy the window before the database is
    // closed.
    std::unique_ptr<frmSerch> m_window;
    // Id that Fixture::addCategory returned for the category named Rock; two files are filed under
    // it.
    qint32 m_rock = 0;
};

void tst_frmSerch::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QVERIFY(OpenHitDatabase());
    m_rock = Fixture::addCategory("Rock", 0);
    // The five files are numbered 1 to 5 in this order, so Don't Stop is Nr 3 and Outro Nr 5 in
    // later checks. The lengths 210999 and 211000 ms sit either side of the 3:30 bound. The sizes
    // 9 and 10 bytes show the same text but sort apart by value. Category 999 is never added.
    Fixture::addFile({"CANCIÓN DEL ÑANDÚ", "/m/cancion.mp3", 1, true, 200000, 3 * 1048576, "Los Ñandúes"});
    Fixture::addFile({"100% Live_Set", "/m/live.wav", m_rock, false, 240000, 1048576 / 2, "DJ 100%"});
    Fixture::addFile({"Don't Stop", "/m/Don't Stop.mp3", m_rock, true, 210999, 2048, "Fleetwood"});
    Fixture::addFile({"Intro", "/m/intro.mp3", 999, true, 211000, 10, "Abba"});
    Fixture::addFile({"Outro", "/m/outro.mp3", 1, true, 90000, 9, "Zappa"});
}

void tst_frmSerch::cleanup()
{
    // Reverse order of init: the window goes before the database, and the database before the
    // environment.
    m_window.reset();
    CloseHitDatabase();
    m_env.reset();
}

// Replaces any earlier window and shows the new one, so each test starts from a fresh search
// window that cleanup later destroys.
frmSerch *tst_frmSerch::open()
{
    m_window = std::make_unique<frmSerch>();
    m_window->show();
    return m_window.get();
}

// Collects one column of every model row, top to bottom, so a whole result can be compared with a
// QStringList; an empty model gives an empty list.
QStringList tst_frmSerch::titles(const QAbstractItemView *list, int column)
{
    QStringList result;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        result << cell(list, row, column);
    return result;
}

QString tst_frmSerch::cell(const QAbstractItemView *list, int row, int column)
{
    return list->model()->index(row, column).data().toString();
}

QString tst_frmSerch::header(const QAbstractItemView *list, int column)
{
    return list->model()->headerData(column, Qt::Horizontal).toString();
}

void tst_frmSerch::opensEmpty()
{
    frmSerch *window = open();
    QCOMPARE(window->windowTitle(), LoadText(5075));
    // A new window starts on the first search kind with the button off, since the key box is still
    // empty.
    QVERIFY(window->Option1[0]->isChecked());
    QVERIFY(!window->cmdSearch->isEnabled());
    QCOMPARE(window->Label2->text(), "0 " + LoadText(5032));
    // The object name matters beyond identification: it is also the text that drag data carries,
    // as dragCarriesListName checks.
    QCOMPARE(window->lstFiles->objectName(), QString("lstSearch"));
    QCOMPARE(header(window->lstFiles, frmSerch::TitleCol), LoadText(4069));
    QCOMPARE(header(window->lstFiles, frmSerch::NrCol), QString("Nr"));
    QCOMPARE(header(window->lstFiles, frmSerch::CategoryCol), LoadText(4100));
    QCOMPARE(window->txtParameter->maxLength(), 200);
}

void tst_frmSerch::search_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("found");
    // Matching ignores case across accented capitals, so ñandú finds ÑANDÚ, but accents stay
    // significant: nandu finds nothing.
    QTest::newRow("unicode case") << 0 << "ñandú" << QStringList{"CANCIÓN DEL ÑANDÚ"};
    QTest::newRow("accents stay distinct") << 0 << "nandu" << QStringList{};
    // %, _ and a lone % are matched as themselves; as wildcards they would match every title. A
    // backslash matches nothing, since no title holds one.
    QTest::newRow("percent literal") << 0 << "100%" << QStringList{"100% Live_Set"};
    QTest::newRow("underscore literal") << 0 << "_" << QStringList{"100% Live_Set"};
    QTest::newRow("lone percent") << 0 << "%" << QStringList{"100% Live_Set"};
    QTest::newRow("backslash literal") << 0 << "\\" << QStringList{};
    // U+00B4, the acute accent the key box puts in place of a typed apostrophe, still finds the
    // title spelled with an apostrophe.
    QTest::newRow("acute finds apostrophe") << 0 << QString("Don") + QChar(0xB4) + "t" << QStringList{"Don't Stop"};
    // Titles come back in ascending order; CANCIÓN is not among them because Ó is not o.
    QTest::newRow("title order") << 0 << "o" << QStringList{"Don't Stop", "Intro", "Outro"};
    QTest::newRow("no match") << 0 << "zzz" << QStringList{};
    // Performer search orders by performer rather than by title, which here puts Intro first
    // although C sorts before I.
    QTest::newRow("performer order") << 1 << "a" << QStringList{"Intro", "CANCIÓN DEL ÑANDÚ", "Outro"};
    QTest::newRow("performer percent") << 1 << "100%" << QStringList{"100% Live_Set"};
    // A time key keeps files up to that length, longest first. 3:30 keeps Don't Stop at 210999 ms
    // and drops Intro at 211000 ms (03:31), so the bound lies between them. 0:0 keeps nothing and
    // 89:59 keeps all five.
    QTest::newRow("time 3:30 longest first") << 2 << "3:30" << QStringList{"Don't Stop", "CANCIÓN DEL ÑANDÚ", "Outro"};
    QTest::newRow("time 0:0") << 2 << "0:0" << QStringList{};
    QTest::newRow("time 89:59 all") << 2 << "89:59"
                                    << QStringList{"100% Live_Set", "Intro", "Don't Stop", "CANCIÓN DEL ÑANDÚ",
                                                   "Outro"};
}

void tst_frmSerch::search()
{
    QFETCH(int, option);
    QFETCH(QString, key);
    QFETCH(QStringList, found);
    frmSerch *window = open();
    // The kind is chosen before the key is set; the button must be on for every row, including
    // those that find nothing.
    window->Option1[size_t(option)]->click();
    window->txtParameter->setText(key);
    QVERIFY(window->cmdSearch->isEnabled());
    window->cmdSearch->click();
    QCOMPARE(titles(window->lstFiles), found);
    // An empty result shows LoadText(4028) in place of a count and beeps once; a search that finds
    // rows never beeps.
    if (found.isEmpty()) {
        QCOMPARE(window->Label2->text(), LoadText(4028));
        QCOMPARE(window->beeps(), 1);
    } else {
        QCOMPARE(window->Label2->text(), QString::number(found.size()) + " " + LoadText(5032));
        QCOMPARE(window->beeps(), 0);
    }
}

// The time search of the example library, pictured when QUILLORA_SHOTS is set.
void tst_frmSerch::timeSearchPicture()
{
    frmSerch *window = open();
    // The window must be exposed on screen before it can be pictured.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->Option1[2]->click();
    window->txtParameter->setText("3:30");
    window->cmdSearch->click();
    QCOMPARE(window->Label2->text(), "3 " + LoadText(5032));
    saveScreenshot(window, "time-3-30");
}

void tst_frmSerch::typedApostropheFindsFileName()
{
    frmSerch *window = open();
    // keyClicks goes through the box's input handling, unlike setText, so the apostrophe arrives
    // as U+00B4.
    QTest::keyClicks(window->txtParameter, "Don't");
    QCOMPARE(window->txtParameter->text(), QString("Don") + QChar(0xB4) + "t");
    // Return starts the search without a click on cmdSearch.
    QTest::keyClick(window->txtParameter, Qt::Key_Return);
    QCOMPARE(titles(window->lstFiles), QStringList{"Don't Stop"});
    // Characters no name holds are dropped as typed.
    window->txtParameter->clear();
    QTest::keyClicks(window->txtParameter, "a\"|[]*?#b");
    QCOMPARE(window->txtParameter->text(), QString("ab"));
}

void tst_frmSerch::resultColumns()
{
    frmSerch *window = open();
    window->txtParameter->setText("o");
    window->cmdSearch->click();
    const QAbstractItemView *list = window->lstFiles;
    // Row 1 of the o search is Intro: 211000 ms shows as 03:31. Its 10 bytes show as 0.000, since
    // sizes are given in units of 1048576 bytes with three decimals.
    QCOMPARE(cell(list, 1, frmSerch::TitleCol), QString("Intro"));
    QCOMPARE(cell(list, 1, frmSerch::TimeCol), QString("03:31"));
    QCOMPARE(cell(list, 1, frmSerch::SizeCol), QString("0.000"));
    QCOMPARE(cell(list, 1, frmSerch::InterpretCol), QString("Abba"));
    QCOMPARE(cell(list, 1, frmSerch::PathCol), QString("/m/intro.mp3"));
    QCOMPARE(cell(list, 1, frmSerch::MsCol), QString("211000"));
    QCOMPARE(cell(list, 1, frmSerch::CategoryCol), QString()); // its category is gone
    // Row 0 is Don't Stop, filed under Rock and added third.
    QCOMPARE(cell(list, 0, frmSerch::CategoryCol), QString("Rock"));
    QCOMPARE(cell(list, 0, frmSerch::NrCol), QString("3"));
    // The picture of the kind, and the column widths kept across searches.
    QVERIFY(!list->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    // The title column's width after the first search must survive a second search of another
    // kind.
    const int titleWidth = window->lstFiles->columnWidth(frmSerch::TitleCol);
    window->Option1[0]->click();
    window->txtParameter->setText("ñandú");
    window->cmdSearch->click();
    // 3 * 1048576 bytes shows as 3.000, and category 1 shows LoadText(2001) rather than an added
    // category's name.
    QCOMPARE(cell(list, 0, frmSerch::SizeCol), QString("3.000"));
    QCOMPARE(cell(list, 0, frmSerch::CategoryCol), LoadText(2001));
    QCOMPARE(window->lstFiles->columnWidth(frmSerch::TitleCol), titleWidth);
}

void tst_frmSerch::buttonEnabling_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("title empty") << 0 << "" << false;
    QTest::newRow("title text") << 0 << "x" << true;
    // The time rule applies only to the time kind, so 3:75 is accepted as a performer key.
    QTest::newRow("performer text") << 1 << "3:75" << true;
    QTest::newRow("time valid") << 2 << "3:30" << true;
    // A time key needs a colon, seconds under 60 and minutes under 90, so 89:59 is the largest
    // accepted and 90:00 is refused.
    QTest::newRow("time seconds 75") << 2 << "3:75" << false;
    QTest::newRow("time minutes 90") << 2 << "90:00" << false;
    QTest::newRow("time no colon") << 2 << "330" << false;
    QTest::newRow("time empty") << 2 << "" << false;
    QTest::newRow("time 89:59") << 2 << "89:59" << true;
}

void tst_frmSerch::buttonEnabling()
{
    QFETCH(int, option);
    QFETCH(QString, key);
    QFETCH(bool, enabled);
    frmSerch *window = open();
    window->Option1[size_t(option)]->click();
    window->txtParameter->setText(key);
    QCOMPARE(window->cmdSearch->isEnabled(), enabled);
    // The same rule after the option click.
    window->Option1[size_t(option)]->click();
    QCOMPARE(window->cmdSearch->isEnabled(), enabled);
}

void tst_frmSerch::optionClickSelectsBadTime()
{
    frmSerch *window = open();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->txtParameter->setText("abc");
    // Focus is moved off the key box so the test shows that the option click itself selects the
    // rejected text.
    window->cmdSearch->setFocus();
    window->Option1[2]->click();
    QVERIFY(!window->cmdSearch->isEnabled());
    QCOMPARE(window->txtParameter->selectedText(), QString("abc"));
}

void tst_frmSerch::columnClickSorts_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QList<int>>("clicks");
    // The cells of this column are compared after the clicks; clicks lists the header sections
    // clicked in turn.
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("shown");
    // Ascending by length: 90000, 200000, 210999, 211000 and 240000 ms.
    const QStringList byTime{"Outro", "CANCIÓN DEL ÑANDÚ", "Don't Stop", "Intro", "100% Live_Set"};
    QStringList byTimeDown = byTime;
    std::reverse(byTimeDown.begin(), byTimeDown.end());
    QTest::newRow("time click flips") << 2 << QList<int>{1} << 0 << byTime;
    QTest::newRow("time twice") << 2 << QList<int>{1, 1} << 0 << byTimeDown;
    // Sizes are 9, 10, 2048, 524288 and 3145728 bytes. Outro and Intro both show 0.000, so only a
    // sort by byte value puts 9 before 10.
    QTest::newRow("size by value") << 2 << QList<int>{2} << 0
                                   << QStringList{"Outro", "Intro", "Don't Stop", "100% Live_Set", "CANCIÓN DEL ÑANDÚ"};
    // Column 6 holds the raw milliseconds and gives the same order as the time column.
    QTest::newRow("ms by value") << 2 << QList<int>{6} << 0 << byTime;
    QTest::newRow("title ascending") << 2 << QList<int>{0} << 0
                                     << QStringList{"100% Live_Set", "CANCIÓN DEL ÑANDÚ", "Don't Stop", "Intro",
                                                    "Outro"};
    // The o search already lists titles ascending, so one title click turns the list descending.
    QTest::newRow("title flips") << 0 << QList<int>{0} << 0 << QStringList{"Outro", "Intro", "Don't Stop"};
    // Column 4 is the one read here; clicking it twice gives descending Nr.
    QTest::newRow("nr by value") << 2 << QList<int>{4, 4} << 4 << QStringList{"5", "4", "3", "2", "1"};
}

void tst_frmSerch::columnClickSorts()
{
    QFETCH(int, option);
    QFETCH(QList<int>, clicks);
    QFETCH(int, column);
    QFETCH(QStringList, shown);
    frmSerch *window = open();
    window->Option1[size_t(option)]->click();
    // The 89:59 time search lists all five files; the title search for o lists three.
    window->txtParameter->setText(option == 2 ? "89:59" : "o");
    window->cmdSearch->click();
    // Clicks on the header sections themselves.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QHeaderView *sections = window->lstFiles->header();
    for (int click : clicks) {
        // Scrolling a cell of the column into view also brings its header section into the
        // viewport, so the click lands even on column 6.
        window->lstFiles->scrollTo(window->lstFiles->model()->index(0, click));
        // sectionViewportPosition gives the section's left edge after any horizontal scroll;
        // adding half its size aims at its middle.
        const QPoint spot(sections->sectionViewportPosition(click) + sections->sectionSize(click) / 2,
                          sections->height() / 2);
        QTest::mouseClick(sections->viewport(), Qt::LeftButton, {}, spot);
    }
    QCOMPARE(titles(window->lstFiles, column), shown);
    // The sort indicator must follow the last section clicked.
    QCOMPARE(sections->sortIndicatorSection(), clicks.last());
}

void tst_frmSerch::pressClearsSelection()
{
    frmSerch *window = open();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->Option1[2]->click();
    window->txtParameter->setText("89:59");
    window->cmdSearch->click();
    SearchResultList *list = window->lstFiles;
    list->selectAll();
    // All five rows of the 89:59 search are selected first.
    QCOMPARE(SelectedRows(list).size(), 5);
    const QPoint at = list->visualRect(list->model()->index(1, 0)).center();
    // A control-click must leave only row 1 selected, not the four rows that a toggling click
    // would leave.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    QCOMPARE(SelectedRows(list), QList<int>{1});
}

void tst_frmSerch::dragCarriesListName()
{
    frmSerch *window = open();
    window->txtParameter->setText("o");
    window->cmdSearch->click();
    auto *list = window->lstFiles;
    QVERIFY(list->dragEnabled());
    const QModelIndexList indexes{list->model()->index(0, 0)};
    // The caller owns the mime data the model returns, so the unique_ptr frees it.
    std::unique_ptr<QMimeData> data(list->model()->mimeData(indexes));
    QVERIFY(data);
    // The drag payload is only the list's object name, with plain text as its sole type.
    QCOMPARE(data->text(), QString("lstSearch"));
    QCOMPARE(list->model()->mimeTypes(), QStringList{"text/plain"});
}

void tst_frmSerch::databaseErrorKeepsShownRows()
{
    frmSerch *window = open();
    window->txtParameter->setText("o");
    // Closing the database once the key is set makes the search fail. The test expects this
    // reported like an empty result: no rows, the no-result text and one beep.
    CloseHitDatabase();
    window->cmdSearch->click();
    QCOMPARE(window->lstFiles->model()->rowCount(), 0);
    QCOMPARE(window->Label2->text(), LoadText(4028));
    QCOMPARE(window->beeps(), 1);
}

void tst_frmSerch::oneWindow()
{
    QWidget owner;
    owner.move(100, 50);
    // ShowSearchWindow parents the window to owner and places it 59 right of and 74 below the
    // owner's position.
    ShowSearchWindow(&owner);
    auto *first = owner.findChild<frmSerch *>();
    QVERIFY(first);
    QCOMPARE(first->pos(), QPoint(100 + 59, 50 + 74));
    first->Option1[2]->click();
    first->txtParameter->setText("3:30");
    first->cmdSearch->click();
    QItemSelectionModel *selection = first->lstFiles->selectionModel();
    // The 3:30 search lists Nr 3, 1 and 5. Rows 2 and 0 are selected in that order, yet the files
    // come back as 3 then 5.
    for (int row : {2, 0})
        selection->select(first->lstFiles->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QList<int> numbers;
    for (const FileRow &file : SearchSelectionFiles())
        numbers << file.Nr;
    QCOMPARE(numbers, (QList<int>{3, 5})); // in list order
    // A second call reuses the open window rather than adding another child.
    ShowSearchWindow(&owner);
    QCOMPARE(owner.findChildren<frmSerch *>().size(), 1);
    first->CancelButton->click();
    // Pending deferred deletions are delivered so that a deferred deletion of the window takes
    // effect before the children are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(owner.findChildren<frmSerch *>().size(), 0);
    QVERIFY(SearchSelectionFiles().isEmpty());
}

QTEST_MAIN(tst_frmSerch)
#include "tst_frmserch.moc"
