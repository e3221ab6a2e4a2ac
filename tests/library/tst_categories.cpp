/*
 * Tests the category tree and the entries in it: moving and merging categories with MoveCat2Cat,
 * deleting a category's subtree, and deleting and moving selected list entries through the main
 * window. They also check that the window follows LibraryService changes. Each test gets a fresh
 * environment, log capture and library, and rows are written and read with the Fixture helpers. A
 * test that needs a window registers it with setMainWindow, and cleanup drops it.
 */
#include "categoryfixture.h"
#include "logcapture.h"
#include "testenv.h"

#include "cdimages/cdimagestate.h"
#include "core/texts.h"
#include "library/categories.h"
#include "library/hitcollection.h"
#include "library/libraryservice.h"
#include "library/librarystate.h"
#include "listrows.h"
#include "ui/core/itemkeys.h"
#include "ui/core/viewselection.h"
#include "ui/library/categoryactions.h"
#include "ui/library/categorytree.h"
#include "ui/library/filelistview.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/mainwindow.h"

#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace Fixture;

class tst_Categories : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<LogCapture> log;
    std::unique_ptr<frmMain> window;

    qint32 parentOf(qint32 nr)
    {
        return value(QStringLiteral("SELECT Parent FROM Kategories WHERE Nr=?"), {nr}).toInt();
    }
    bool exists(qint32 nr)
    {
        // Counts rows instead of reading a column, so a missing category reads as false.
        return value(QStringLiteral("SELECT count(*) FROM Kategories WHERE Nr=?"), {nr}).toInt() == 1;
    }
    qint32 categoryOfFile(qint32 nr)
    {
        return value(QStringLiteral("SELECT Kategorie FROM Files WHERE Nr=?"), {nr}).toInt();
    }

    // Replaces any earlier window and registers the new one, so library code that reaches the main
    // window sees this one.
    frmMain &openWindow()
    {
        window = std::make_unique<frmMain>();
        setMainWindow(window.get());
        return *window;
    }

    // Shows category nr in the file list and selects the items whose title
    // is listed.
    void showCategory(qint32 nr, const QStringList &titles)
    {
        // The tree's current item and library().currentCategory are both set. The hit collection
        // is then reloaded before rows are selected, so the selection is made on the rows of
        // category nr.
        frmMain &main = *window;
        main.LoadControls();
        main.treKategorie->setCurrentItem(FindNode(main.treKategorie, CategoryNodeKey(nr)));
        library().currentCategory = nr;
        LoadHitCollection();
        SelectRowsWithText(main.lstFiles, titles);
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        log = std::make_unique<LogCapture>(env->path(QStringLiteral("debug.log")));
        QVERIFY(openLibrary());
        library().currentCategory = 1;
        // No hit collection from an earlier test is left behind.
        library().colHits.reset();
    }

    void cleanup()
    {
        // The window goes before its registration is cleared and before the library closes.
        window.reset();
        setMainWindow(nullptr);
        closeLibrary();
        log.reset();
        env.reset();
    }

    void moveUnderCategory()
    {
        // MoveCat2Cat takes the target first and the moved category second. B has no child named
        // A, so A is simply put under B and is its own survivor.
        const qint32 a = addCategory(QStringLiteral("A"), 0);
        const qint32 b = addCategory(QStringLiteral("B"), 0);
        qint32 survivor = 0;
        QVERIFY(MoveCat2Cat(QString::number(b), QString::number(a), &survivor));
        QCOMPARE(parentOf(a), b);
        QCOMPARE(survivor, a);
        QVERIFY(log->lines().contains(QStringLiteral("MoveCat2Cat: 'A' not found in 'B'")));
    }

    void nestedMerge()
    {
        // A holds C, with two files, and D, plus a link. B already holds a, which matches A apart
        // from case, and a holds its own C.
        const qint32 a = addCategory(QStringLiteral("A"), 0);
        const qint32 c = addCategory(QStringLiteral("C"), a);
        const qint32 d = addCategory(QStringLiteral("D"), a);
        const qint32 f1 = addFile(QStringLiteral("one"), QStringLiteral("/m/one.mp3"), c);
        const qint32 f2 = addFile(QStringLiteral("two"), QStringLiteral("/m/two.mp3"), c);
        const qint32 l1 = addLink(QStringLiteral("site"), QStringLiteral("http://a"), a);
        const qint32 b = addCategory(QStringLiteral("B"), 0);
        const qint32 a2 = addCategory(QStringLiteral("a"), b); // same name, other case
        const qint32 c2 = addCategory(QStringLiteral("C"), a2);

        qint32 survivor = 0;
        // Moving A under B merges it into a. A and its C go, C's files and A's link move to the
        // matching categories, and D, having no match, is put under a.
        QVERIFY(MoveCat2Cat(QString::number(b), QString::number(a), &survivor));
        QCOMPARE(survivor, a2);
        QVERIFY(!exists(a));
        QVERIFY(!exists(c));
        QCOMPARE(categoryOfFile(f1), c2);
        QCOMPARE(categoryOfFile(f2), c2);
        QCOMPARE(value(QStringLiteral("SELECT Kategorie FROM Links WHERE Nr=?"), {l1}).toInt(), a2);
        QCOMPARE(parentOf(d), a2);
        // The log names each step of the merge: the matched pair, the sub-category numbers, and
        // the source and target.
        const QStringList lines = log->lines();
        QVERIFY(lines.contains(QStringLiteral("MoveCat2Cat: merge 'A' into 'B'")));
        QVERIFY(lines.contains(QStringLiteral("targetSubNr = %1").arg(a2)));
        QVERIFY(lines.contains(QStringLiteral("sourceSubNr = %1").arg(c)));
        QVERIFY(lines.contains(QStringLiteral("MoveCat2Cat: source = (%1, A), target = (%2, B)").arg(a).arg(b)));
    }

    void topLevelNeverMerges()
    {
        // Target 0 is the top level: a top-level Rock already exists, yet the moved Rock lands
        // beside it instead of merging.
        const qint32 top = addCategory(QStringLiteral("Rock"), 0);
        const qint32 b = addCategory(QStringLiteral("B"), 0);
        const qint32 rock = addCategory(QStringLiteral("Rock"), b);
        QVERIFY(MoveCat2Cat(QStringLiteral("0"), QString::number(rock)));
        QVERIFY(exists(top));
        QCOMPARE(parentOf(rock), 0);
        QVERIFY(log->lines().contains(QStringLiteral("MoveCat2Cat: 'Rock' not found in ''")));
    }

    // clang-format off
    void refusedMoves_data()
    {
        // An empty log line means the row only checks that nothing changed.
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("current parent") << "parent" << "MoveCat2Cat: target is already parent of source";
        QTest::newRow("own subtree") << "subtree" << "";
        QTest::newRow("itself") << "itself" << "";
        QTest::newRow("category 1") << "one" << "";
        QTest::newRow("missing source") << "missing" << "MoveCat2Cat: sourceNr '9999' not found";
        QTest::newRow("missing target") << "missingTarget" << "MoveCat2Cat: targetNr '9999' not found";
        QTest::newRow("not a number") << "text" << "MoveCat2Cat: sourceNr '1 or 1=1' not found";
    }
    // clang-format on

    void refusedMoves()
    {
        QFETCH(QString, which);
        QFETCH(QString, logLine);
        // The chain A > Sub > Deep gives a current parent, a descendant and the category itself to
        // refuse moves against.
        const qint32 a = addCategory(QStringLiteral("A"), 0);
        const qint32 sub = addCategory(QStringLiteral("Sub"), a);
        const qint32 deep = addCategory(QStringLiteral("Deep"), sub);
        // Every category's number and parent, taken beforehand so a refused move can be shown to
        // change nothing.
        const QString before = column(QStringLiteral("SELECT Nr || ':' || Parent FROM Kategories ORDER BY Nr"));
        QString target, moved;
        // target is where moved would go: Sub under its own parent A, A under its descendant Deep,
        // A under itself, category 1 anywhere, and a missing number or a text on either side.
        if (which == QLatin1String("parent"))
            target = QString::number(a), moved = QString::number(sub);
        else if (which == QLatin1String("subtree"))
            target = QString::number(deep), moved = QString::number(a);
        else if (which == QLatin1String("itself"))
            target = QString::number(a), moved = QString::number(a);
        else if (which == QLatin1String("one"))
            target = QString::number(a), moved = QStringLiteral("1");
        else if (which == QLatin1String("missing"))
            target = QString::number(a), moved = QStringLiteral("9999");
        else if (which == QLatin1String("missingTarget"))
            target = QStringLiteral("9999"), moved = QString::number(a);
        else
            target = QString::number(a), moved = QStringLiteral("1 or 1=1");
        // Each refusal returns false and leaves the tree exactly as the snapshot.
        QVERIFY(!MoveCat2Cat(target, moved));
        QCOMPARE(column(QStringLiteral("SELECT Nr || ':' || Parent FROM Kategories ORDER BY Nr")), before);
        if (!logLine.isEmpty())
            QVERIFY2(log->lines().contains(logLine), qPrintable(log->lines().join('\n')));
    }

    void deleteCategorySubtree()
    {
        const qint32 top = addCategory(QStringLiteral("Top"), 0);
        // Top gets Sub0 and Sub1 directly and Sub2 under Sub0, so the delete must reach a
        // grandchild.
        QList<qint32> cats{top};
        for (int i = 0; i < 3; ++i)
            cats.append(addCategory(QStringLiteral("Sub%1").arg(i), i == 2 ? cats[1] : top));
        const qint32 other = addCategory(QStringLiteral("Other"), 0);
        QList<qint32> files, links;
        // Each category gets one file, one link and a favourite for that link. Other keeps a link
        // and favourite that must survive.
        for (qint32 cat : cats) {
            files.append(addFile(QStringLiteral("f%1").arg(cat), QStringLiteral("/m/f%1.mp3").arg(cat), cat));
            links.append(addLink(QStringLiteral("l%1").arg(cat), QStringLiteral("http://l%1").arg(cat), cat));
            addFavorite(QStringLiteral("lnk%1").arg(links.last()));
        }
        const qint32 keepLink = addLink(QStringLiteral("keep"), QStringLiteral("http://keep"), other);
        addFavorite(QStringLiteral("lnk%1").arg(keepLink));
        // A CD image holds Sub1's file as a track.
        const qint32 image = addImage(QStringLiteral("Mix"));
        addTrack(image, files[2], 1);

        QTreeWidget tree;
        LoadCategoryTree(&tree, TreeWithCDImages);
        QVERIFY(DeleteCategory(FindNode(&tree, CategoryNodeKey(top))));
        // All four categories go. Their files fall back to category 1 rather than being deleted,
        // their links and favourites go, and the CD track stays.
        for (qint32 cat : cats)
            QVERIFY(!exists(cat));
        QVERIFY(exists(other));
        for (qint32 file : files)
            QCOMPARE(categoryOfFile(file), 1);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Links")).toInt(), 1);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Favoriten")).toInt(), 1);
        QCOMPARE(value(QStringLiteral("SELECT FileNr FROM CDFiles WHERE CDNr=?"), {image}).toInt(), files[2]);
    }

    void deleteCategoryRefusesFixed()
    {
        QTreeWidget tree;
        LoadCategoryTree(&tree, TreeWithCDImages);
        // Category 1 and the node keyed by text 7001 cannot be deleted.
        QVERIFY(!DeleteCategory(FindNode(&tree, CategoryNodeKey(1))));
        QVERIFY(!DeleteCategory(FindNode(&tree, LoadText(7001))));
        QVERIFY(exists(1));
    }

    void deleteSelection_data()
    {
        // fromDisk also removes the file from the disk; confirm is the answer to the one
        // confirmation box.
        QTest::addColumn<bool>("fromDisk");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("library") << false << true;
        QTest::newRow("disk") << true << true;
        QTest::newRow("cancel") << false << false;
    }

    void deleteSelection()
    {
        QFETCH(bool, fromDisk);
        QFETCH(bool, confirm);
        const qint32 cat = addCategory(QStringLiteral("Cat"), 0);
        const QString path = env->path(QStringLiteral("two.wav"));
        QFile disk(path);
        QVERIFY(disk.open(QIODevice::WriteOnly));
        disk.close();
        QList<qint32> files;
        // t2 is the empty file made above, so its removal can be seen. Each file's time is i ×
        // 1000, which the CD image's total is checked against.
        for (int i = 1; i <= 4; ++i)
            files.append(addFile(QStringLiteral("t%1").arg(i),
                                 i == 2 ? path : makeFile(env->root(), QStringLiteral("t%1.mp3").arg(i)), cat,
                                 i * 1000));
        const qint32 link = addLink(QStringLiteral("site"), QStringLiteral("http://site"), cat);
        addFavorite(QStringLiteral("lnk%1").arg(link));
        const qint32 image = addImage(QStringLiteral("Mix"));
        for (int i = 0; i < 4; ++i)
            addTrack(image, files[i], i + 1);

        frmMain &main = openWindow();
        // t2 and the link are selected, so one file and one link go.
        showCategory(cat, {QStringLiteral("t2"), QStringLiteral("site")});
        // The queued answer goes to the confirmation box, whose text and title differ between
        // removing from the library and removing from the disk.
        env->answers.enqueue(confirm ? MsgAnswer::Ok : MsgAnswer::Cancel);
        QCOMPARE(DeleteSelection(main.lstFiles, fromDisk), confirm);
        QCOMPARE(env->boxes.size(), 1);
        QCOMPARE(env->boxes[0].text, LoadText(fromDisk ? 5343 : 5334));
        QCOMPARE(env->boxes[0].title, LoadText(fromDisk ? 5344 : 5335));
        // Cancelling leaves every row in place.
        if (!confirm) {
            QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Files")).toInt(), 4);
            QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Links")).toInt(), 1);
            return;
        }
        // t2's row goes. The CD image's tracks close up to positions 1 to 3, and its time is
        // summed again from what is left: 1000 + 3000 + 4000 = 8000. The file on disk is removed
        // only when fromDisk is set.
        QCOMPARE(column(QStringLiteral("SELECT Nr FROM Files ORDER BY Nr")),
                 QStringLiteral("%1,%2,%3").arg(files[0]).arg(files[2]).arg(files[3]));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Links")).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Favoriten")).toInt(), 0);
        QCOMPARE(column(QStringLiteral("SELECT Pos || ':' || FileNr FROM CDFiles WHERE CDNr=? ORDER BY Pos"), {image}),
                 QStringLiteral("1:%1,2:%2,3:%3").arg(files[0]).arg(files[2]).arg(files[3]));
        QCOMPARE(value(QStringLiteral("SELECT \"Time\" FROM CDProf WHERE Nr=?"), {image}).toInt(), 1000 + 3000 + 4000);
        QCOMPARE(QFile::exists(path), !fromDisk);
        // t1, t3 and t4 stay in the list; the link is gone.
        QCOMPARE(main.lstFiles->rowCount(), 3);
    }

    void deleteSelectionSkipsHiddenEntries()
    {
        const qint32 cat = addCategory(QStringLiteral("Cat"), 0);
        const qint32 mp3 = addFile(QStringLiteral("song"), makeFile(env->root(), QStringLiteral("song.mp3")), cat);
        const qint32 wav = addFile(QStringLiteral("wave"), makeFile(env->root(), QStringLiteral("wave.wav")), cat);
        frmMain &main = openWindow();
        showCategory(cat, {QStringLiteral("song"), QStringLiteral("wave")});
        // Both entries are selected and pushed into the collection before the filter changes, so a
        // selection kept from before would still hold the WAV.
        library().colHits->SynchronizeSelection(ViewSelection(main.lstFiles));
        // The MP3 view hides the WAV file: only what is shown may go.
        main.cmbType->setCurrentIndex(1);
        SetRowSelected(main.lstFiles, 0);
        QVERIFY(DeleteSelection(main.lstFiles, false));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Files WHERE Nr=?"), {mp3}).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Files WHERE Nr=?"), {wav}).toInt(), 1);
    }

    void deleteSelectionInCDView()
    {
        QList<qint32> files;
        // Three files in category 1 with times 1000, 2000 and 3000, all of them tracks of one CD
        // image.
        for (int i = 1; i <= 3; ++i)
            files.append(addFile(QStringLiteral("t%1").arg(i), makeFile(env->root(), QStringLiteral("t%1.mp3").arg(i)),
                                 1, 1000 * i));
        const qint32 image = addImage(QStringLiteral("Mix"));
        for (int i = 0; i < 3; ++i)
            addTrack(image, files[i], i + 1);
        frmMain &main = openWindow();
        main.LoadControls();
        QTreeWidgetItem *node = FindNode(main.treKategorie, CDImageNodeKey(image));
        QVERIFY(node);
        // Choosing the CD image's node shows its tracks instead of a category's entries.
        main.treKategorie->setCurrentItem(node);
        QCOMPARE(cdImageState().ShownCDNr, image);
        QCOMPARE(main.lstFiles->rowCount(), 3);
        SetRowSelected(main.lstFiles, 0);
        // In the CD view, deleting removes the track only. The files stay, the remaining tracks
        // move up to positions 1 and 2, and the time becomes 2000 + 3000 = 5000.
        QVERIFY(DeleteSelection(main.lstFiles, false));
        QCOMPARE(env->boxes.last().text, LoadText(5363));
        QCOMPARE(column(QStringLiteral("SELECT Pos || ':' || FileNr FROM CDFiles WHERE CDNr=? ORDER BY Pos"), {image}),
                 QStringLiteral("1:%1,2:%2").arg(files[1]).arg(files[2]));
        QCOMPARE(value(QStringLiteral("SELECT \"Time\" FROM CDProf WHERE Nr=?"), {image}).toInt(), 5000);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Files")).toInt(), 3);
    }

    void moveSelectionToCategory()
    {
        const qint32 from = addCategory(QStringLiteral("From"), 0);
        const qint32 to = addCategory(QStringLiteral("To"), 0);
        const qint32 a = addFile(QStringLiteral("a"), makeFile(env->root(), QStringLiteral("a.mp3")), from);
        const qint32 b = addFile(QStringLiteral("b"), makeFile(env->root(), QStringLiteral("b.mp3")), from);
        const qint32 l = addLink(QStringLiteral("l"), QStringLiteral("http://l"), from);
        frmMain &main = openWindow();
        // File a and link l are selected; b must stay behind.
        showCategory(from, {QStringLiteral("a"), QStringLiteral("l")});
        library().colHits->SynchronizeSelection(ViewSelection(main.lstFiles));
        MoveSelectionToCategory(*library().colHits, to, main.lstFiles);
        QCOMPARE(categoryOfFile(a), to);
        QCOMPARE(categoryOfFile(b), from);
        QCOMPARE(value(QStringLiteral("SELECT Kategorie FROM Links WHERE Nr=?"), {l}).toInt(), to);
        // The view follows the moved entries: the current category and the tree's current node
        // become the target, whose list shows a and l.
        QCOMPARE(library().currentCategory, to);
        QCOMPARE(ItemKey(main.treKategorie->currentItem()), CategoryNodeKey(to));
        QCOMPARE(main.lstFiles->rowCount(), 2);
    }

    // The window follows the library: a change made without it (as the
    // command line would) shows in the list and the tree.
    void windowFollowsLibraryChanges()
    {
        const qint32 from = addCategory(QStringLiteral("From"), 0);
        const qint32 to = addCategory(QStringLiteral("To"), 0);
        const qint32 a = addFile(QStringLiteral("a"), makeFile(env->root(), QStringLiteral("a.mp3")), from);
        addFile(QStringLiteral("b"), makeFile(env->root(), QStringLiteral("b.mp3")), from);
        frmMain &main = openWindow();
        showCategory(from, {});
        QCOMPARE(ColumnTexts(main.lstFiles), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

        // The list refreshes without being asked: a leaves it, and the new link in From makes two
        // rows again.
        QVERIFY(libraryService().moveEntries({a}, {}, to));
        QCOMPARE(ColumnTexts(main.lstFiles), QStringList{QStringLiteral("b")});
        QVERIFY(libraryService().addLink(QStringLiteral("site"), QStringLiteral("http://example.org"), from));
        QCOMPARE(main.lstFiles->rowCount(), 2);

        // A rename shows in the current tree item. A new category under To appears as its child
        // while the current item stays on From.
        QCOMPARE(libraryService().renameCategory(from, QStringLiteral("Desde")), LibraryService::NameResult::Done);
        QCOMPARE(main.treKategorie->currentItem()->text(0), QStringLiteral("Desde"));
        QCOMPARE(libraryService().createCategory(QStringLiteral("Nueva"), to), LibraryService::NameResult::Done);
        QTreeWidgetItem *target = FindNode(main.treKategorie, CategoryNodeKey(to));
        QVERIFY(target);
        QCOMPARE(target->childCount(), 1);
        QCOMPARE(ItemKey(main.treKategorie->currentItem()), CategoryNodeKey(from));
    }
};

// A full application object is needed, since these tests build widgets.
QTEST_MAIN(tst_Categories)
#include "tst_categories.moc"
