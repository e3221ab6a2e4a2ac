/*
 * Tests the play list window against a fresh hit database of five scanned WAV tracks. `init`
 * builds that database, creates and registers the main window, empties `PlayListTracks`, loads
 * category 1 into the file list and opens the play list window; `cleanup` undoes these steps. Most
 * tests select file-list rows by title and add them through the window, or call its drag, drop,
 * reorder and delete handlers directly. They then check that `PlayListTracks` (order, positions,
 * keys) and the `lstPlay` tree still agree. Message boxes are recorded in the environment's
 * `boxes`, and `answers` queued beforehand reply to them.
 */
#include "audio/playerstate.h"
#include "audio/playlisttracks.h"
#include "core/texts.h"
#include "library/hitcollection.h"
#include "library/hitdatabase.h"
#include "library/librarystate.h"
#include "library/playbackhooks.h"
#include "library/scanjob.h"
#include "listrows.h"
#include "logcapture.h"
#include "scanfixtures.h"
#include "testenv.h"
#include "ui/audio/playlistwindow.h"
#include "ui/core/itemkeys.h"
#include "ui/library/filelistview.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/mainwindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace scanfixtures;

namespace {
// Titles in play list order, as `PlayListTracks().NewEnum()` yields the tracks.
QStringList titles()
{
    QStringList shown;
    for (const HitSoundPtr &sound : PlayListTracks().NewEnum())
        shown << sound->Title();
    return shown;
}

// Column 0 holds each row's two-digit position, such as "01".
QStringList positions(const QTreeWidget *list)
{
    QStringList shown;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        shown << list->topLevelItem(i)->text(0);
    return shown;
}

// What a column's widest shown item needs.
int contentWidth(QTreeWidget *list, int column)
{
    // `QTreeView` makes `sizeHintForColumn` protected, so the call goes through the public base
    // declaration; the virtual call still reaches the tree view's own sizing.
    return static_cast<QAbstractItemView *>(list)->sizeHintForColumn(column);
}

// Keys in play list order; the tests use them to check that no key repeats.
QStringList trackKeys()
{
    QStringList keys;
    for (const HitSoundPtr &sound : PlayListTracks().NewEnum())
        keys << sound->GetKey();
    return keys;
}
} // namespace

class tst_frmPlayList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void loadsCaptionAndPlace();
    void movedOrder_data();
    void movedOrder();
    void reorderRenumbers_data();
    void reorderRenumbers();
    void dropAppends();
    void sameFileTwiceGivesTwoKeys();
    void limitOfNinetyNine();
    void dropAfterLibraryDeleteRepeatsNoKey();
    void dragOver_data();
    void dragOver();
    void deleteSelectedRenumbers();
    void deleteAll_data();
    void deleteAll();
    void closingHidesAndKeepsTracks();
    void escapeHides();
    void headersAndWholeTitles();

private:
    // Selects the file list's items of these titles.
    void selectFiles(const QStringList &titles);
    // The play list holding the first n library files.
    void fillPlayList(int n);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<frmMain> m_main;
    // Not owned by a smart pointer; `cleanup` deletes it before the main window goes.
    frmPlayList *m_window = nullptr;
};

void tst_frmPlayList::init()
{
    // A new environment for each test, so the database, music folder and recorded boxes start
    // empty.
    m_env = std::make_unique<TestEnvironment>();
    QVERIFY(OpenHitDatabase());
    const QString music = m_env->path("music");
    QVERIFY(QDir().mkpath(music));
    // Files `track1.wav` to `track5.wav`; the tests find and select rows by these titles.
    for (int i = 1; i <= 5; ++i)
        QVERIFY(makeWav(QString("%1/track%2.wav").arg(music).arg(i), 4000 + i));
    ScanFolder(music);
    m_main = std::make_unique<frmMain>();
    setMainWindow(m_main.get());
    // Emptied before the collection loads, so no tracks survive from an earlier test.
    player().PlayListTracks.reset();
    // With category 1 current, `LoadHitCollection` fills `lstFiles` with the five scanned tracks.
    library().currentCategory = 1;
    LoadHitCollection();
    QCOMPARE(m_main->lstFiles->rowCount(), 5);
    ShowPlayListWindow(m_main.get());
    // `ShowPlayListWindow` creates the window; `PlayListWindow()` hands back that same instance.
    m_window = PlayListWindow();
    QVERIFY(m_window);
}

void tst_frmPlayList::cleanup()
{
    // Torn down in reverse order: window, main window, play list, database, then the environment
    // that holds their files.
    delete m_window;
    setMainWindow(nullptr);
    m_main.reset();
    player().PlayListTracks.reset();
    CloseHitDatabase();
    m_env.reset();
}

void tst_frmPlayList::selectFiles(const QStringList &titles)
{
    SelectRowsWithText(m_main->lstFiles, titles);
}

// One at a time, so the list holds track1..trackn in this order.
void tst_frmPlayList::fillPlayList(int n)
{
    for (int i = 1; i <= n; ++i) {
        selectFiles({QString("track%1").arg(i)});
        m_window->addFileListSelection();
    }
    // Each call adds exactly one track, so the count equals n.
    QCOMPARE(PlayListTracks().Count(), n);
}

void tst_frmPlayList::loadsCaptionAndPlace()
{
    QCOMPARE(m_window->windowTitle(), QString("Lista de lectura"));
    QCOMPARE(m_window->cmdDel->text(), QString("&Eliminar"));
    QCOMPARE(m_window->cmdHide->text(), QString("&Cerrar"));
    const QRect frame = m_main->frameGeometry();
    // Expected offset from the main frame: half its width plus 400/15 = 26 px across, and 1500/15
    // = 100 px down, in integer arithmetic.
    const QPoint expected(frame.left() + frame.width() / 2 + 400 / 15, frame.top() + 1500 / 15);
    QVERIFY((m_window->pos() - expected).manhattanLength() <= 4); // window frames may differ by a border
    QVERIFY(m_window->isVisible());
    // While shown, the window's tree is the one `VisiblePlayList` returns.
    QCOMPARE(VisiblePlayList(), m_window->lstPlay);
}

void tst_frmPlayList::movedOrder_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("order");
    // Positions are 1-based; the item at `from` moves to slot `to`, e.g. 1 onto 4 turns 1,2,3,4,5
    // into 2,3,4,1,5.
    QTest::newRow("1 onto 4") << 1 << 4 << QList<int>{2, 3, 4, 1, 5};
    QTest::newRow("5 onto 2") << 5 << 2 << QList<int>{1, 5, 2, 3, 4};
    QTest::newRow("onto itself") << 3 << 3 << QList<int>{1, 2, 3, 4, 5};
    // A target past the end leaves the order as it was.
    QTest::newRow("beyond the end") << 1 << 6 << QList<int>{1, 2, 3, 4, 5};
}

void tst_frmPlayList::movedOrder()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, order);
    QCOMPARE(MovedOrder(QList<int>{1, 2, 3, 4, 5}, from, to), order);
}

void tst_frmPlayList::reorderRenumbers_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("1 onto 4") << 1 << 4 << QStringList{"track2", "track3", "track4", "track1", "track5"};
    QTest::newRow("5 onto 2") << 5 << 2 << QStringList{"track1", "track5", "track2", "track3", "track4"};
    QTest::newRow("onto itself") << 2 << 2 << QStringList{"track1", "track2", "track3", "track4", "track5"};
}

void tst_frmPlayList::reorderRenumbers()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, order);
    fillPlayList(5);
    // Captures what `reorder` writes to the debug log.
    LogCapture log(m_env->path("home/debug.log"));
    m_window->reorder(from, to);
    QCOMPARE(titles(), order);
    // After any move the rows are renumbered from 01 with no gaps.
    QCOMPARE(positions(m_window->lstPlay), QStringList({"01", "02", "03", "04", "05"}));
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(PlayListTracks().item(i + 1)->Position(), i + 1);
        QCOMPARE(m_window->lstPlay->topLevelItem(i)->text(1), order[i]);
        // Each row's key matches the track at that position, so rows and tracks stay paired.
        QCOMPARE(ItemKey(m_window->lstPlay->topLevelItem(i)), PlayListTracks().item(i + 1)->GetKey());
    }
    QVERIFY(log.lines().contains("collect keys"));
    // The collection is logged as resorted only when the order really changed.
    QCOMPARE(log.lines().contains("resorted collection"), from != to);
}

void tst_frmPlayList::dropAppends()
{
    selectFiles({"track2", "track4"});
    auto data = std::make_unique<QMimeData>();
    // The text names the source pane, and the `lstFiles` widget is passed as the source.
    data->setText("lstFiles");
    m_window->lstPlay_OLEDragDrop(data.get(), m_main->lstFiles, QPoint());
    QStringList added = titles();
    // Sorted, because the order in which the selected tracks arrive is not checked.
    added.sort();
    QCOMPARE(added, QStringList({"track2", "track4"}));
    QCOMPARE(positions(m_window->lstPlay), QStringList({"01", "02"}));
    // Column 2 shows the track's time string and column 3 its file path.
    QCOMPARE(m_window->lstPlay->topLevelItem(0)->text(2), PlayListTracks().item(1)->GetTimeString());
    QVERIFY(m_window->lstPlay->topLevelItem(1)->text(3).endsWith(PlayListTracks().item(2)->Title() + ".wav"));

    // Text from another program names no pane.
    m_window->lstPlay_OLEDragDrop(data.get(), nullptr, QPoint());
    // The drop with no source widget added nothing.
    QCOMPARE(PlayListTracks().Count(), 2);
}

void tst_frmPlayList::sameFileTwiceGivesTwoKeys()
{
    selectFiles({"track3"});
    m_window->addFileListSelection();
    m_window->addFileListSelection();
    QCOMPARE(titles(), QStringList({"track3", "track3"}));
    const QStringList keys = trackKeys();
    QCOMPARE(keys.size(), 2);
    QVERIFY(keys[0] != keys[1]);
    // Each key starts with "s" and the track's two-digit position, so a repeated file still gets a
    // key of its own.
    QVERIFY(keys[0].startsWith("s01"));
    QVERIFY(keys[1].startsWith("s02"));
}

void tst_frmPlayList::limitOfNinetyNine()
{
    QList<HitSoundPtr> many;
    const HitSoundPtr first = library().colHits->EnumSounds().first();
    // 98 clones of one sound, installed as the play list through `RenumberPlayList`; `showTracks`
    // puts them in the tree.
    for (int i = 0; i < 98; ++i)
        many << first->clone();
    RenumberPlayList(many);
    m_window->showTracks();
    selectFiles({"track2", "track3", "track4"});
    m_window->addFileListSelection();
    // Only one of the three selected tracks fits under the limit of 99, and a single message box
    // reports the rest.
    QCOMPARE(PlayListTracks().Count(), 99);
    QVERIFY(QStringList({"track2", "track3", "track4"}).contains(PlayListTracks().item(99)->Title()));
    QCOMPARE(m_env->boxes.size(), 1);
    QVERIFY(m_env->boxes[0].text.startsWith("Imposible guardar archivos suplementarios"));
    QCOMPARE(m_window->lstPlay->topLevelItemCount(), 99);
}

void tst_frmPlayList::dropAfterLibraryDeleteRepeatsNoKey()
{
    fillPlayList(3);
    // Removing by ID, as a library delete does, leaves a gap that renumbering closes.
    const qint32 removed = PlayListTracks().item(2)->ID();
    RemoveFromPlayList(removed);
    QCOMPARE(titles(), QStringList({"track1", "track3"}));
    QCOMPARE(positions(m_window->lstPlay), QStringList({"01", "02"}));
    selectFiles({"track1"});
    m_window->addFileListSelection();
    const QStringList keys = trackKeys();
    QCOMPARE(keys.size(), 3);
    // The track added afterwards takes position 3, and all three keys differ.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 3);
    QCOMPARE(PlayListTracks().item(3)->Position(), 3);
}

void tst_frmPlayList::dragOver_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ours");
    QTest::addColumn<bool>("soundSelected");
    QTest::addColumn<bool>("taken");
    // Only tracks from the file list, the play list itself or search results are taken, and each
    // time only when the source is one of the program's own widgets.
    QTest::newRow("file list tracks") << "lstFiles" << true << true << true;
    QTest::newRow("file list, no track") << "lstFiles" << true << false << false;
    QTest::newRow("category") << "treKategorie" << true << true << false;
    QTest::newRow("CD pane") << "lstBrenner" << true << true << false;
    QTest::newRow("itself") << "lstPlay" << true << false << true;
    QTest::newRow("search results") << "lstSearch" << true << false << true;
    // With no source widget, pane-like text alone is refused.
    QTest::newRow("file manager text") << "lstFiles" << false << true << false;
    QTest::newRow("file manager path") << "/music/a.mp3" << false << true << false;
}

void tst_frmPlayList::dragOver()
{
    QFETCH(QString, text);
    QFETCH(bool, ours);
    QFETCH(bool, soundSelected);
    QFETCH(bool, taken);
    selectFiles(soundSelected ? QStringList{"track1"} : QStringList{});
    QMimeData data;
    data.setText(text);
    QCOMPARE(m_window->lstPlay_OLEDragOver(&data, ours ? m_main->lstFiles : nullptr), taken);
}

void tst_frmPlayList::deleteSelectedRenumbers()
{
    fillPlayList(5);
    // Rows 1 and 3 count from zero, so these are track2 and track4.
    m_window->lstPlay->topLevelItem(1)->setSelected(true);
    m_window->lstPlay->topLevelItem(3)->setSelected(true);
    m_window->cmdDel->click();
    QCOMPARE(titles(), QStringList({"track1", "track3", "track5"}));
    QCOMPARE(positions(m_window->lstPlay), QStringList({"01", "02", "03"}));
    // With rows selected, Delete asks no question.
    QVERIFY(m_env->boxes.isEmpty());
}

void tst_frmPlayList::deleteAll_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("left");
    QTest::newRow("Yes") << int(MsgAnswer::Yes) << 0;
    QTest::newRow("No") << int(MsgAnswer::No) << 3;
    QTest::newRow("Cancel") << int(MsgAnswer::Cancel) << 3;
}

void tst_frmPlayList::deleteAll()
{
    QFETCH(int, answer);
    QFETCH(int, left);
    fillPlayList(3);
    // With nothing selected, Delete offers to clear the whole list, so the answer is queued first.
    m_window->lstPlay->clearSelection();
    m_env->answers.enqueue(MsgAnswer(answer));
    m_window->cmdDel_Click();
    QCOMPARE(m_env->boxes.size(), 1);
    QCOMPARE(m_env->boxes[0].text, QString("¿Eliminar todas las canciones?"));
    QCOMPARE(m_env->boxes[0].buttons, MsgButtons::YesNoCancel);
    QCOMPARE(PlayListTracks().Count(), left);
    QCOMPARE(m_window->lstPlay->topLevelItemCount(), left);
}

void tst_frmPlayList::closingHidesAndKeepsTracks()
{
    fillPlayList(2);
    LogCapture log(m_env->path("home/debug.log"));
    m_main->SetButtonState(23, 1);
    QCloseEvent close;
    QCoreApplication::sendEvent(m_window, &close);
    // The close is refused: the window only hides, and the play list keeps its tracks.
    QVERIFY(!close.isAccepted());
    QVERIFY(!m_window->isVisible());
    QVERIFY(!VisiblePlayList());
    QCOMPARE(PlayListTracks().Count(), 2);
    const QStringList lines = log.lines();
    // `Form_QueryUnload` is logged before `cmdHide_Click`.
    QVERIFY(lines.indexOf("frmPlaylist.Form_QueryUnload") < lines.indexOf("frmPlaylist.cmdHide_Click"));
    // This check is needed too, because an `indexOf` of -1 would also pass the order check.
    QVERIFY(lines.indexOf("frmPlaylist.Form_QueryUnload") >= 0);
    // Showing again reuses the hidden window, and its rows are still there.
    ShowPlayListWindow(m_main.get());
    QCOMPARE(PlayListWindow(), m_window);
    QCOMPARE(m_window->lstPlay->topLevelItemCount(), 2);
}

void tst_frmPlayList::escapeHides()
{
    fillPlayList(2);
    // Escape on the list hides the window the same way.
    QTest::keyClick(m_window->lstPlay, Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(PlayListTracks().Count(), 2);
}

// The columns are named, and the title column shows whole titles.
void tst_frmPlayList::headersAndWholeTitles()
{
    fillPlayList(3);
    QTreeWidget *list = m_window->lstPlay;
    QVERIFY(!list->isHeaderHidden());
    QCOMPARE(list->headerItem()->text(1), LoadText(5077));
    QCOMPARE(list->headerItem()->text(2), LoadText(4070));
    // Column 1 is at least as wide as its widest title needs, so titles are not cut off.
    QVERIFY2(list->columnWidth(1) >= contentWidth(list, 1),
             qPrintable(QStringLiteral("%1 < %2").arg(list->columnWidth(1)).arg(contentWidth(list, 1))));
}

// `QTEST_MAIN` creates a full GUI application, because the test shows widgets.
QTEST_MAIN(tst_frmPlayList)
#include "tst_frmplaylist.moc"
