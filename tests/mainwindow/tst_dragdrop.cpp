/*
 * Qt Test cases for dragging entries out of the main window's file list and over its category
 * tree. Before each case, init builds a temporary environment and opens the hit database. It then
 * scans a folder holding one WAV and one MP3, adds a link and a CD image, creates the main window
 * with its timer stopped, and loads category 1, so the list holds three rows. cleanup undoes this
 * in reverse order. The data-driven cases cover several steps: how OwnDragName recognises a drag's
 * text as coming from this window, and which cursor name FileListDragCursor picks for a target
 * kind. They also check what BuildFileListDrag packs from the current selection, and how
 * treKategorie_OLEDragOver sorts each tree node into DropTargetKind, which SetFileListDragCursor
 * then turns into the drag's pictures.
 */
#include "categoryfixture.h"
#include "core/texts.h"
#include "library/hitcollection.h"
#include "library/hitdatabase.h"
#include "library/librarydb.h"
#include "library/librarystate.h"
#include "library/scanjob.h"
#include "listrows.h"
#include "scanfixtures.h"
#include "testenv.h"
#include "ui/core/itemkeys.h"
#include "ui/library/categorytree.h"
#include "ui/library/filelistview.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/dragdrop.h"
#include "ui/mainwindow/mainwindow.h"

#include <QDir>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace scanfixtures;

class tst_DragDrop : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void ownDragName_data();
    void ownDragName();
    void fileListCursor_data();
    void fileListCursor();
    void cursorPicturesDiffer();
    void fileListDrag_data();
    void fileListDrag();
    void treeDragOver_data();
    void treeDragOver();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<frmMain> m_main;
    // Number returned by Fixture::addImage for the "Mix" image; treeDragOver turns it into that
    // image's tree key.
    qint32 m_image = 0;

    // Scrolls the node into view and returns its centre in the tree's viewport coordinates, the
    // point the drag-over calls are given.
    QPoint nodeCentre(const QString &key);
};

void tst_DragDrop::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QVERIFY(OpenHitDatabase());
    const QString music = m_env->path("music");
    QVERIFY(QDir().mkpath(music));
    // Two sound files of different formats, so the scan yields two tracks, "a" and "b", next to
    // the link added below.
    QVERIFY(makeWav(music + "/a.wav", 20000));
    QVERIFY(makeMp3(music + "/b.mp3", 20000));
    ScanFolder(music);
    Fixture::addLink("Radio", "http://radio.example", 1);
    m_image = Fixture::addImage("Mix");
    // The window is registered globally because the free functions under test reach it through
    // that registration rather than through an argument.
    m_main = std::make_unique<frmMain>();
    setMainWindow(m_main.get());
    // Stopping the timer keeps timer-driven updates from running while a case inspects the window.
    m_main->MainTimer->stop();
    InitHits();
    // currentCategory must be set before LoadHitCollection, which fills the list from it; three
    // rows means both tracks and the link landed in category 1.
    library().currentCategory = 1;
    LoadHitCollection();
    QCOMPARE(m_main->lstFiles->rowCount(), 3);
}

void tst_DragDrop::cleanup()
{
    // The global pointer is cleared before the window is destroyed so nothing can reach a deleted
    // window.
    setMainWindow(nullptr);
    m_main.reset();
    CloseHitDatabase();
    m_env.reset();
}

// clang-format off
void tst_DragDrop::ownDragName_data()
{
    // ours decides whether the source passed is the window's file list or nullptr, as for a drag
    // from another program.
    QTest::addColumn<bool>("ours");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("our file list") << true << "lstFiles" << "lstFiles";
    QTest::newRow("our tree") << true << "treKategorie" << "treKategorie";
    QTest::newRow("ours, no text") << true << "" << "";
    // The same text from an outside source yields no name: the text counts only when the source
    // belongs to this window.
    QTest::newRow("file manager naming a pane") << false << "lstFiles" << "";
    QTest::newRow("file manager path") << false << "/home/u/a.mp3" << "";
}
// clang-format on

void tst_DragDrop::ownDragName()
{
    QFETCH(bool, ours);
    QFETCH(QString, text);
    QFETCH(QString, name);
    QMimeData data;
    if (!text.isEmpty())
        data.setText(text);
    QCOMPARE(OwnDragName(&data, ours ? m_main->lstFiles : nullptr), name);
}

void tst_DragDrop::fileListCursor_data()
{
    // Per the row names, kind 1 is a category, 2 a CD image, 3 a refused target and 0 the CD pane
    // or play list.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("noSounds");
    QTest::addColumn<QString>("cursor");
    QTest::newRow("category, tracks") << 1 << false << "Drag";
    // Over a category a links-only drag still shows "Drag", while over kind 0 the same drag gets
    // "NoDrag".
    QTest::newRow("category, links only") << 1 << true << "Drag";
    QTest::newRow("CD image, tracks") << 2 << false << "DragCopy";
    QTest::newRow("refused") << 3 << false << "NoDrag";
    QTest::newRow("CD pane or play list, tracks") << 0 << false << "DragCopy";
    QTest::newRow("CD pane or play list, links only") << 0 << true << "NoDrag";
}

void tst_DragDrop::fileListCursor()
{
    QFETCH(int, kind);
    QFETCH(bool, noSounds);
    QFETCH(QString, cursor);
    QCOMPARE(FileListDragCursor(qint16(kind), noSounds), cursor);
}

void tst_DragDrop::cursorPicturesDiffer()
{
    // Only the "Drag" picture is checked for null; the others only have to differ from it and from
    // each other.
    const QImage drag = DragCursorPicture("Drag").toImage();
    const QImage noDrag = DragCursorPicture("NoDrag").toImage();
    const QImage copy = DragCursorPicture("DragCopy").toImage();
    QVERIFY(!drag.isNull());
    QVERIFY(drag != noDrag);
    QVERIFY(drag != copy);
    QVERIFY(noDrag != copy);
}

void tst_DragDrop::fileListDrag_data()
{
    // Rows are picked by their shown text; "Radio" is the link added in init.
    QTest::addColumn<QStringList>("selected"); // item texts
    QTest::addColumn<int>("tracks");
    QTest::addColumn<int>("links");
    QTest::addColumn<bool>("starts");
    QTest::newRow("tracks") << QStringList{"a", "b"} << 2 << 0 << true;
    QTest::newRow("tracks and a link") << QStringList{"a", "Radio"} << 1 << 1 << true;
    QTest::newRow("a link only") << QStringList{"Radio"} << 0 << 1 << true;
    QTest::newRow("nothing") << QStringList{} << 0 << 0 << false;
}

void tst_DragDrop::fileListDrag()
{
    QFETCH(QStringList, selected);
    QFETCH(int, tracks);
    QFETCH(int, links);
    QFETCH(bool, starts);
    SelectRowsWithText(m_main->lstFiles, selected);
    const FileListDrag drag = BuildFileListDrag(*m_main);
    // The caller owns drag.data, so it is wrapped here to be freed when the case ends.
    std::unique_ptr<QMimeData> owned(drag.data);
    QCOMPARE(drag.tracks, tracks);
    QCOMPARE(drag.links, links);
    // BuildFileListDrag also sets DragHasNoSounds on the window: true whenever no track is
    // selected, for a lone link as well as for an empty selection.
    QCOMPARE(m_main->DragHasNoSounds, tracks == 0);
    // Any non-empty selection offers copy only, links included; an empty one offers IgnoreAction,
    // so no drag starts.
    QCOMPARE(drag.actions, starts ? Qt::DropActions(Qt::CopyAction) : Qt::DropActions(Qt::IgnoreAction));
    QVERIFY(!(drag.actions & Qt::MoveAction));
    // The text is "lstFiles" even for an empty selection, the name OwnDragName accepts from this
    // window.
    QCOMPARE(drag.data->text(), QString("lstFiles"));
    // URLs are attached only for tracks, and each one must be a local file that exists.
    QCOMPARE(drag.data->hasUrls(), tracks > 0);
    for (const QUrl &url : drag.data->urls()) {
        QVERIFY(url.isLocalFile());
        QVERIFY(QFile::exists(url.toLocalFile()));
    }
}

QPoint tst_DragDrop::nodeCentre(const QString &key)
{
    QTreeWidget *tree = m_main->treKategorie;
    QTreeWidgetItem *node = FindNode(tree, key);
    // Scrolling first keeps the node's rectangle inside the visible viewport, so the centre point
    // hits that node.
    tree->scrollToItem(node);
    return tree->visualItemRect(node).center();
}

// clang-format off
void tst_DragDrop::treeDragOver_data()
{
    // A drag from the file list over the tree: entries move into categories
    // and are copied onto images, roots take nothing; the drag is a copy
    // for every program, and the cursor tells the three apart.
    QTest::addColumn<QString>("key");
    // taken is whether the tree accepts the drag at that node; kind is the DropTargetKind it
    // records.
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("tracksCursor");
    QTest::addColumn<QString>("linksCursor");
    QTest::newRow("category") << "Nr:1" << true << 1 << "Drag" << "Drag";
    QTest::newRow("CD image") << "image" << true << 2 << "DragCopy" << "NoDrag";
    // The 700x keys are text numbers that the case swaps for LoadText captions, the captions the
    // root nodes carry.
    QTest::newRow("library root") << "7001" << false << 3 << "NoDrag" << "NoDrag";
    QTest::newRow("CD images root") << "7002" << false << 3 << "NoDrag" << "NoDrag";
}
// clang-format on

void tst_DragDrop::treeDragOver()
{
    QFETCH(QString, key);
    QFETCH(bool, taken);
    QFETCH(int, kind);
    QFETCH(QString, tracksCursor);
    QFETCH(QString, linksCursor);
    // "image" becomes CDImageNodeKey(m_image), "7001" becomes LoadText(7001) through toInt, and
    // "Nr:1" passes unchanged.
    key = key == "image" ? CDImageNodeKey(m_image) : key.startsWith("700") ? LoadText(qint16(key.toInt())) : key;
    // The window is shown so the tree has real geometry for visualItemRect.
    m_main->show();
    const QPoint pos = nodeCentre(key);
    // With the first argument false the tree refuses at every node, roots and categories alike.
    QCOMPARE(m_main->treKategorie_OLEDragOver(false, Qt::CopyAction, pos), Qt::IgnoreAction);
    // Cleared so the next call has to set the kind itself for the comparison to mean anything.
    m_main->DropTargetKind = 0;
    QCOMPARE(m_main->treKategorie_OLEDragOver(true, Qt::CopyAction, pos), taken ? Qt::CopyAction : Qt::IgnoreAction);
    QCOMPARE(int(m_main->DropTargetKind), kind);
    // Tracks and links-only cursors differ only over a CD image: "DragCopy" against "NoDrag".
    QCOMPARE(FileListDragCursor(m_main->DropTargetKind, false), tracksCursor);
    QCOMPARE(FileListDragCursor(m_main->DropTargetKind, true), linksCursor);

    // The running drag gets that picture for its copy, and the refusing
    // picture wherever nothing is taken; the kind is judged anew each move.
    QDrag drag(m_main->lstFiles);
    // False selects the tracks picture, the one the data row names as tracksCursor.
    m_main->DragHasNoSounds = false;
    SetFileListDragCursor(drag, taken);
    // Equal cache keys show the drag holds the very pixmap DragCursorPicture returns, not merely
    // one that looks the same.
    QCOMPARE(drag.dragCursor(Qt::CopyAction).cacheKey(), DragCursorPicture(tracksCursor).cacheKey());
    QCOMPARE(drag.dragCursor(Qt::IgnoreAction).cacheKey(), DragCursorPicture("NoDrag").cacheKey());
    // SetFileListDragCursor leaves DropTargetKind at 0 even where the drag-over had set it to 1, 2
    // or 3.
    QCOMPARE(m_main->DropTargetKind, qint16(0));
}

QTEST_MAIN(tst_DragDrop)
#include "tst_dragdrop.moc"
