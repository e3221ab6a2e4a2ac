#include "categoryfixture.h"
#include "core/texts.h"
#include "library/hitdatabase.h"
#include "testenv.h"
#include "ui/library/searchwindow.h"
#include "ui/platform/screenshots.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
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
    static QStringList titles(const QTreeWidget *list, int column = 0);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<frmSerch> m_window;
    qint32 m_rock = 0;
};

void tst_frmSerch::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QVERIFY(OpenHitDatabase());
    m_rock = Fixture::addCategory("Rock", 0);
    Fixture::addFile({"CANCIÓN DEL ÑANDÚ", "/m/cancion.mp3", 1, true, 200000, 3 * 1048576, "Los Ñandúes"});
    Fixture::addFile({"100% Live_Set", "/m/live.wav", m_rock, false, 240000, 1048576 / 2, "DJ 100%"});
    Fixture::addFile({"Don't Stop", "/m/Don't Stop.mp3", m_rock, true, 210999, 2048, "Fleetwood"});
    Fixture::addFile({"Intro", "/m/intro.mp3", 999, true, 211000, 10, "Abba"});
    Fixture::addFile({"Outro", "/m/outro.mp3", 1, true, 90000, 9, "Zappa"});
}

void tst_frmSerch::cleanup()
{
    m_window.reset();
    CloseHitDatabase();
    m_env.reset();
}

frmSerch *tst_frmSerch::open()
{
    m_window = std::make_unique<frmSerch>();
    m_window->show();
    return m_window.get();
}

QStringList tst_frmSerch::titles(const QTreeWidget *list, int column)
{
    QStringList result;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        result << list->topLevelItem(i)->text(column);
    return result;
}

void tst_frmSerch::opensEmpty()
{
    frmSerch *window = open();
    QCOMPARE(window->windowTitle(), LoadText(5075));
    QVERIFY(window->Option1[0]->isChecked());
    QVERIFY(!window->cmdSearch->isEnabled());
    QCOMPARE(window->Label2->text(), "0 " + LoadText(5032));
    QCOMPARE(window->lstFiles->objectName(), QString("lstSearch"));
    QCOMPARE(window->lstFiles->headerItem()->text(frmSerch::TitleCol), LoadText(4069));
    QCOMPARE(window->lstFiles->headerItem()->text(frmSerch::NrCol), QString("Nr"));
    QCOMPARE(window->lstFiles->headerItem()->text(frmSerch::CategoryCol), LoadText(4100));
    QCOMPARE(window->txtParameter->maxLength(), 200);
}

void tst_frmSerch::search_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("unicode case") << 0 << "ñandú" << QStringList{"CANCIÓN DEL ÑANDÚ"};
    QTest::newRow("accents stay distinct") << 0 << "nandu" << QStringList{};
    QTest::newRow("percent literal") << 0 << "100%" << QStringList{"100% Live_Set"};
    QTest::newRow("underscore literal") << 0 << "_" << QStringList{"100% Live_Set"};
    QTest::newRow("lone percent") << 0 << "%" << QStringList{"100% Live_Set"};
    QTest::newRow("backslash literal") << 0 << "\\" << QStringList{};
    QTest::newRow("acute finds apostrophe") << 0 << QString("Don") + QChar(0xB4) + "t" << QStringList{"Don't Stop"};
    QTest::newRow("title order") << 0 << "o" << QStringList{"Don't Stop", "Intro", "Outro"};
    QTest::newRow("no match") << 0 << "zzz" << QStringList{};
    QTest::newRow("performer order") << 1 << "a" << QStringList{"Intro", "CANCIÓN DEL ÑANDÚ", "Outro"};
    QTest::newRow("performer percent") << 1 << "100%" << QStringList{"100% Live_Set"};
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
    window->Option1[size_t(option)]->click();
    window->txtParameter->setText(key);
    QVERIFY(window->cmdSearch->isEnabled());
    window->cmdSearch->click();
    QCOMPARE(titles(window->lstFiles), found);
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
    QTest::keyClicks(window->txtParameter, "Don't");
    QCOMPARE(window->txtParameter->text(), QString("Don") + QChar(0xB4) + "t");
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
    const QTreeWidgetItem *intro = window->lstFiles->topLevelItem(1);
    QCOMPARE(intro->text(frmSerch::TitleCol), QString("Intro"));
    QCOMPARE(intro->text(frmSerch::TimeCol), QString("03:31"));
    QCOMPARE(intro->text(frmSerch::SizeCol), QString("0.000"));
    QCOMPARE(intro->text(frmSerch::InterpretCol), QString("Abba"));
    QCOMPARE(intro->text(frmSerch::PathCol), QString("/m/intro.mp3"));
    QCOMPARE(intro->text(frmSerch::MsCol), QString("211000"));
    QCOMPARE(intro->text(frmSerch::CategoryCol), QString()); // its category is gone
    const QTreeWidgetItem *dont = window->lstFiles->topLevelItem(0);
    QCOMPARE(dont->text(frmSerch::CategoryCol), QString("Rock"));
    QCOMPARE(dont->text(frmSerch::NrCol), QString("3"));
    window->Option1[0]->click();
    window->txtParameter->setText("ñandú");
    window->cmdSearch->click();
    QCOMPARE(window->lstFiles->topLevelItem(0)->text(frmSerch::SizeCol), QString("3.000"));
    QCOMPARE(window->lstFiles->topLevelItem(0)->text(frmSerch::CategoryCol), LoadText(2001));
}

void tst_frmSerch::buttonEnabling_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("title empty") << 0 << "" << false;
    QTest::newRow("title text") << 0 << "x" << true;
    QTest::newRow("performer text") << 1 << "3:75" << true;
    QTest::newRow("time valid") << 2 << "3:30" << true;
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
    window->cmdSearch->setFocus();
    window->Option1[2]->click();
    QVERIFY(!window->cmdSearch->isEnabled());
    QCOMPARE(window->txtParameter->selectedText(), QString("abc"));
}

void tst_frmSerch::columnClickSorts_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("shown");
    const QStringList byTime{"Outro", "CANCIÓN DEL ÑANDÚ", "Don't Stop", "Intro", "100% Live_Set"};
    QStringList byTimeDown = byTime;
    std::reverse(byTimeDown.begin(), byTimeDown.end());
    QTest::newRow("time click flips") << 2 << QList<int>{1} << 0 << byTime;
    QTest::newRow("time twice") << 2 << QList<int>{1, 1} << 0 << byTimeDown;
    QTest::newRow("size by value") << 2 << QList<int>{2} << 0
                                   << QStringList{"Outro", "Intro", "Don't Stop", "100% Live_Set", "CANCIÓN DEL ÑANDÚ"};
    QTest::newRow("ms by value") << 2 << QList<int>{6} << 0 << byTime;
    QTest::newRow("title ascending") << 2 << QList<int>{0} << 0
                                     << QStringList{"100% Live_Set", "CANCIÓN DEL ÑANDÚ", "Don't Stop", "Intro",
                                                    "Outro"};
    QTest::newRow("title flips") << 0 << QList<int>{0} << 0 << QStringList{"Outro", "Intro", "Don't Stop"};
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
    window->txtParameter->setText(option == 2 ? "89:59" : "o");
    window->cmdSearch->click();
    for (int click : clicks)
        Q_EMIT window->lstFiles->header()->sectionClicked(click);
    QCOMPARE(titles(window->lstFiles, column), shown);
}

void tst_frmSerch::pressClearsSelection()
{
    frmSerch *window = open();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->Option1[2]->click();
    window->txtParameter->setText("89:59");
    window->cmdSearch->click();
    window->lstFiles->selectAll();
    QCOMPARE(window->lstFiles->selectedItems().size(), 5);
    QTreeWidgetItem *second = window->lstFiles->topLevelItem(1);
    const QPoint at = window->lstFiles->visualItemRect(second).center();
    QTest::mouseClick(window->lstFiles->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    QCOMPARE(window->lstFiles->selectedItems().size(), 1);
    QVERIFY(second->isSelected());
}

void tst_frmSerch::dragCarriesListName()
{
    frmSerch *window = open();
    window->txtParameter->setText("o");
    window->cmdSearch->click();
    auto *list = window->lstFiles;
    QVERIFY(list->dragEnabled());
    const QModelIndexList indexes{list->model()->index(0, 0)};
    std::unique_ptr<QMimeData> data(list->model()->mimeData(indexes));
    QVERIFY(data);
    QCOMPARE(data->text(), QString("lstSearch"));
    QCOMPARE(list->model()->mimeTypes(), QStringList{"text/plain"});
}

void tst_frmSerch::databaseErrorKeepsShownRows()
{
    frmSerch *window = open();
    window->txtParameter->setText("o");
    CloseHitDatabase();
    window->cmdSearch->click();
    QCOMPARE(window->lstFiles->topLevelItemCount(), 0);
    QCOMPARE(window->Label2->text(), LoadText(4028));
    QCOMPARE(window->beeps(), 1);
}

void tst_frmSerch::oneWindow()
{
    QWidget owner;
    owner.move(100, 50);
    ShowSearchWindow(&owner);
    auto *first = owner.findChild<frmSerch *>();
    QVERIFY(first);
    QCOMPARE(first->pos(), QPoint(100 + 59, 50 + 74));
    first->Option1[2]->click();
    first->txtParameter->setText("3:30");
    first->cmdSearch->click();
    first->lstFiles->topLevelItem(0)->setSelected(true);
    first->lstFiles->topLevelItem(2)->setSelected(true);
    QCOMPARE(SearchSelectionFileNumbers(), (QList<int>{3, 5}));
    ShowSearchWindow(&owner);
    QCOMPARE(owner.findChildren<frmSerch *>().size(), 1);
    first->CancelButton->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(owner.findChildren<frmSerch *>().size(), 0);
    QCOMPARE(SearchSelectionFileNumbers(), QList<int>());
}

QTEST_MAIN(tst_frmSerch)
#include "tst_frmserch.moc"
