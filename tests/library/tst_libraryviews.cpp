/*
 * Checks the library's list and tree views inside a real main window. init opens a hit database,
 * creates frmMain and registers it as the main window, runs InitHits, and adds two sound files and
 * two links to category 1 (one link has an unreadable date). The list tests load the hit
 * collection into lstFiles and check its rows, headers, column widths, images, now-playing marks,
 * selection and sort order, including against the database's own ordering. The tree tests load
 * treKategorie or a standalone QTreeWidget and check node keys, images and order, and how broken
 * parent links are placed. cleanup unregisters and destroys the window before closing the
 * database.
 */
#include "categoryfixture.h"
#include "core/texts.h"
#include "library/hitcollection.h"
#include "library/hitdatabase.h"
#include "library/librarystate.h"
#include "listrows.h"
#include "logcapture.h"
#include "testenv.h"
#include "ui/audio/nowplayingmarks.h"
#include "ui/core/itemkeys.h"
#include "ui/library/categorytree.h"
#include "ui/library/entrylistmodel.h"
#include "ui/library/filelistview.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/mainwindow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The first-column texts in row order, which the tests compare with title lists.
QStringList texts(const FileListView *list)
{
    return ColumnTexts(list);
}

// Item keys in displayed row order; these tell apart rows whose titles compare equal.
QStringList keys(const FileListView *list)
{
    QStringList result;
    for (int row = 0; row < list->rowCount(); ++row)
        result << list->entries()->key(row);
    return result;
}

// Keys of the direct children only, in tree order.
QStringList childKeys(QTreeWidgetItem *node)
{
    QStringList keys;
    for (int i = 0; i < node->childCount(); ++i)
        keys << ItemKey(node->child(i));
    return keys;
}

} // namespace

class tst_LibraryViews : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<frmMain> m_main;
    // Numbers returned by the fixture; the tests build row keys from them as "s00" + number for
    // sounds and "lnk" + number for links.
    qint32 m_mp3 = 0;
    qint32 m_wav = 0;
    qint32 m_link = 0;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        QVERIFY(OpenHitDatabase());
        m_main = std::make_unique<frmMain>();
        setMainWindow(m_main.get());
        InitHits();
        // Per soundAndLinkColumns, time is in milliseconds and size in bytes: 61000 shows as 01:01
        // and 1048576 as 1.000.
        m_mp3 = Fixture::addFile({"Zeta", "/m/zeta.mp3", 1, true, 61000, 1048576, "Singer"});
        m_wav = Fixture::addFile({"alpha", "/m/alpha.wav", 1, false, 1000, 2048, "Band"});
        // The date is read day first: 03/02/2024 is shown as 3 February 2024.
        m_link = Fixture::addLink("Radio", "http://radio.example", 1, "03/02/2024");
        // A link whose date cannot be read is left out of every view; that is why "Bad date" never
        // appears in the title lists.
        Fixture::addLink("Bad date", "http://bad.example", 1, "not a date");
    }

    void cleanup()
    {
        // The window is unregistered before it is destroyed.
        setMainWindow(nullptr);
        m_main.reset();
        CloseHitDatabase();
        m_env.reset();
    }

    // Before any load the list is empty but already has its four headers. The default sort is
    // field 1, direction 0.
    void firstLoadIsEmptyWithHeaders()
    {
        FileListView *list = m_main->lstFiles;
        QCOMPARE(list->entries()->columnCount(), 4);
        QCOMPARE(list->rowCount(), 0);
        QCOMPARE(list->entries()->headerData(0, Qt::Horizontal).toString(), LoadText(4069));
        QCOMPARE(library().SortField, 1);
        QCOMPARE(library().SortDirection, 0);
    }

    void itemsPerView_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("headers");
        // View 0 lists files before links. "alpha" precedes "Zeta", so titles are compared
        // regardless of case. View 7 matches nothing and lists no rows, but keeps the file
        // headers.
        QTest::newRow("all") << 0 << QStringList{"alpha", "Zeta", "Radio"}
                             << QStringList{LoadText(4069), LoadText(4070), LoadText(5373), LoadText(5078)};
        QTest::newRow("mp3") << 1 << QStringList{"Zeta"}
                             << QStringList{LoadText(4069), LoadText(4070), LoadText(5373), LoadText(5078)};
        QTest::newRow("wav") << 2 << QStringList{"alpha"}
                             << QStringList{LoadText(4069), LoadText(4070), LoadText(5373), LoadText(5078)};
        QTest::newRow("links") << 3 << QStringList{"Radio"}
                               << QStringList{LoadText(4071), LoadText(4040), LoadText(4072), LoadText(5078)};
        QTest::newRow("other") << 7 << QStringList{}
                               << QStringList{LoadText(4069), LoadText(4070), LoadText(5373), LoadText(5078)};
    }

    void itemsPerView()
    {
        QFETCH(int, view);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, headers);
        LoadHitCollection(); // ordered by title now
        FileListView *list = m_main->lstFiles;
        FillFileList(list, view);
        QCOMPARE(texts(list), titles);
        for (int column = 0; column < 4; ++column)
            QCOMPARE(list->entries()->headerData(column, Qt::Horizontal).toString(), headers[column]);
        // The fourth column is hidden only in the links view.
        QCOMPARE(list->isColumnHidden(3), view == 3);
        // The narrow columns fit their headers and contents, contents up to
        // 100 pixels (a long address is cut there); the first column takes
        // the rest.
        if (view == 3) {
            QCOMPARE(list->columnWidth(1), 100);
            QVERIFY(list->columnWidth(2) <= qMax(100, list->header()->sectionSizeHint(2)));
        } else {
            QVERIFY(list->columnWidth(1) >= list->header()->sectionSizeHint(1));
            QCOMPARE(list->columnWidth(3), list->header()->sectionSizeHint(3)); // short performers
        }
    }

    void soundAndLinkColumns()
    {
        LoadHitCollection();
        FileListView *list = m_main->lstFiles;
        FillFileList(list, 0);
        const EntryListModel *rows = list->entries();
        const QString key = "s00" + QString::number(m_mp3);
        // Row 1 is Zeta because alpha sorts first; its key is "s00" followed by its number.
        QCOMPARE(rows->index(1, 0).data(ItemKeyRole).toString(), key);
        QCOMPARE(rows->index(1, 0).data(ItemImageRole).toString(), QString("mp3"));
        QCOMPARE(RowText(list, 1, 1), QString("01:01"));
        // 1048576 bytes are shown as 1.0 with three decimals in the current locale.
        QCOMPARE(RowText(list, 1, 2), QLocale().toString(1.0, 'f', 3));
        QCOMPARE(RowText(list, 1, 3), QString("Singer"));
        QCOMPARE(rows->entry(1).sound->path(), QString("/m/zeta.mp3"));
        QCOMPARE(rows->index(0, 0).data(ItemImageRole).toString(), QString("wav"));
        QCOMPARE(rows->index(2, 0).data(ItemKeyRole).toString(), "lnk" + QString::number(m_link));
        QCOMPARE(rows->index(2, 0).data(ItemImageRole).toString(), QString("link"));
        QCOMPARE(RowText(list, 2, 1), QString("http://radio.example"));
        // The link's date column shows 03/02/2024 as a short locale date.
        QCOMPARE(RowText(list, 2, 2), QLocale().toString(QDate(2024, 2, 3), QLocale::ShortFormat));
    }

    // The playing sound's row shows the now-playing image, and its own
    // image again when the mark is cleared; a reload forgets the mark.
    void nowPlayingMark()
    {
        LoadHitCollection();
        FileListView *list = m_main->lstFiles;
        const QString key = "s00" + QString::number(m_mp3);
        const QModelIndex zeta = list->entries()->index(1, 0);
        MarkListItem(list, key, QStringLiteral("aktTrack"), true);
        QCOMPARE(zeta.data(ItemImageRole).toString(), QString("aktTrack"));
        QCOMPARE(list->entries()->index(0, 0).data(ItemImageRole).toString(), QString("wav"));
        // Clearing the marks restores each sound's own type image.
        ClearNowPlayingMarks(list, &library().colHits->Sounds);
        QCOMPARE(zeta.data(ItemImageRole).toString(), QString("mp3"));
        MarkListItem(list, key, QStringLiteral("aktTrack"), false);
        // A reload rebuilds the rows, so the image is again the file type.
        LoadHitCollection();
        QCOMPARE(list->entries()->index(1, 0).data(ItemImageRole).toString(), QString("mp3"));
    }

    void selectionSurvivesReload()
    {
        LoadHitCollection();
        FileListView *list = m_main->lstFiles;
        // Row 2 is the Radio link; after the reload the same row, holding the same key, is still
        // the only one selected.
        list->selectRow(2);
        LoadHitCollection();
        QCOMPARE(list->selectedRows(), QList<int>{2});
        QCOMPARE(list->entries()->key(2), "lnk" + QString::number(m_link));
    }

    void columnClicksSort()
    {
        Fixture::addLink("Another", "http://a.example", 1, "01/01/2024");
        FileListView *list = m_main->lstFiles;
        LoadHitCollection();
        QCOMPARE(texts(list), (QStringList{"alpha", "Zeta", "Radio", "Another"}));
        // Clicking the column of the current sort field reverses the direction; a click on another
        // field starts ascending. In title order the two links stay in their insertion order,
        // Radio before Another.
        ApplyColumnClick(1, 0); // same field: descending
        QCOMPARE(texts(list), (QStringList{"Zeta", "alpha", "Radio", "Another"}));
        ApplyColumnClick(2, 0); // by time, ascending
        QCOMPARE(library().SortField, 2);
        QCOMPARE(library().SortDirection, 0);
        QCOMPARE(texts(list), (QStringList{"alpha", "Zeta", "Radio", "Another"}));
        ApplyColumnClick(2, 3); // URL: files in table order, links by URL
        QCOMPARE(library().SortField, 6);
        // Sorting by URL puts Another (a.example) before Radio, while the files keep their table
        // order, Zeta before alpha.
        QCOMPARE(texts(list), (QStringList{"Zeta", "alpha", "Another", "Radio"}));
    }

    // A column sort orders the entries already read exactly as a reload from
    // the library would, and reads nothing: equal values, accents and case;
    // both agree with the database's own order.
    void columnSortMatchesReload_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("clicks");
        for (int column = 1; column <= 4; ++column) {
            QTest::addRow("column %d ascending", column) << column << 1;
            // One click sorts ascending and two sort descending, so the direction ends as clicks -
            // 1.
            QTest::addRow("column %d descending", column) << column << 2;
        }
    }

    void columnSortMatchesReload()
    {
        QFETCH(int, column);
        QFETCH(int, clicks);
        // Titles that differ only by accent or case, equal times and sizes, and an empty performer
        // exercise every tie.
        const Fixture::FileRow rows[] = {{"Éxito", "/m/e1.mp3", 1, true, 1000, 2048, "Ñu"},
                                         {"exito", "/m/e2.mp3", 1, true, 61000, 4096, "nu"},
                                         {"Exito", "/m/e3.wav", 1, false, 1000, 2048, ""},
                                         {"Álamo", "/m/a.mp3", 1, true, 5000, 100, "Banda"},
                                         {"zeta", "/m/z2.mp3", 1, true, 61000, 1048576, "Singer"}};
        for (const Fixture::FileRow &row : rows)
            Fixture::addFile(row);
        Fixture::addLink("Antes", "http://b.example", 1);
        FileListView *list = m_main->lstFiles;
        // Sorted by the links' addresses first: the files in table order.
        library().SortField = 6;
        LoadHitCollection();
        QStringList sorted;
        {
            // Log lines written during the clicks are captured; the absence of a
            // "LoadHitCollection" line shows that sorting reordered the rows in memory.
            LogCapture log(m_env->path("sort.log"));
            for (int i = 0; i < clicks; ++i)
                ApplyColumnClick(column, 0);
            QVERIFY(!log.lines().contains("LoadHitCollection"));
            sorted = keys(list);
        }
        QCOMPARE(int(library().SortDirection), clicks - 1);
        LoadHitCollection();
        QCOMPARE(sorted, keys(list));
        // The count is 9 rows: 7 files (2 from init plus 5 here) and 2 links, Radio and Antes; the
        // undated link is left out.
        QCOMPARE(sorted.size(), 9);
        // Both are the order the database itself gives with its collation.
        const LibraryState &state = library();
        // Nr is appended as the last ordering term to break ties. The files of category 1 must
        // form the leading rows in exactly this order, so files precede links in every sort.
        const QString order = state.SortOrders[size_t(column)] + state.SortDirections[size_t(clicks - 1)] + ", Nr";
        QStringList stored;
        // Fixture::column returns the Nr values joined by commas.
        for (const QString &nr : Fixture::column("SELECT Nr FROM Files WHERE Kategorie=1" + order).split(','))
            stored << "s00" + nr;
        QCOMPARE(sorted.mid(0, stored.size()), stored);
    }

    void otherCategoriesShowNothing()
    {
        // Category 0 yields neither rows nor hits.
        library().currentCategory = 0;
        LoadHitCollection();
        QCOMPARE(m_main->lstFiles->rowCount(), 0);
        QCOMPARE(library().colHits->Count(), 0);
    }

    void incompleteRowsAreSkipped()
    {
        // A row with a NULL title is skipped, so the count of 3 is Zeta, alpha and the long title.
        // The 400-character title is cut to 255.
        Fixture::run("INSERT INTO Files (Title, Path, Kategorie) VALUES (NULL, '/m/null.mp3', 1)");
        const qint32 longTitle = Fixture::insert("INSERT INTO Files (Title, Path, TypeMP3, Kategorie, Interpret,"
                                                 " Size, Time, Info) VALUES (?, '/m/long.mp3', -1, 1, '', 1, 1, '')",
                                                 {QString(400, 'L')});
        LoadHitCollection();
        QCOMPARE(library().colHits->CountSounds(), 3);
        QCOMPARE(library().colHits->Sound(longTitle)->Title().size(), 255);
    }

    void treeKeysAndImages()
    {
        // 21 is a category already in the library, used as Indie's parent.
        const qint32 rock = 21;
        const qint32 sub = Fixture::addCategory("Indie", rock);
        const qint32 underNew = Fixture::addCategory("Unsorted", 1);
        const qint32 burned = Fixture::addImage("Summer", true);
        const qint32 open = Fixture::addImage("Winter", false);
        library().currentCategory = sub;
        QTreeWidget *tree = m_main->treKategorie;
        // TreeWithCDImages adds a second top-level node for CD images. Category nodes are keyed
        // "Nr:" and image nodes "CD:"; a burned image shows "cd-gebrannt".
        LoadCategoryTree(tree, TreeWithCDImages);
        QCOMPARE(tree->topLevelItemCount(), 2);
        QTreeWidgetItem *root = tree->topLevelItem(0);
        QCOMPARE(ItemKey(root), LoadText(7001));
        QCOMPARE(root->text(0), LoadText(4041));
        QCOMPARE(ItemImage(root), QString("cat"));
        QCOMPARE(root->childCount(), 25);
        QTreeWidgetItem *first = root->child(0);
        QCOMPARE(ItemKey(first), QString("Nr:1"));
        QCOMPARE(first->text(0), LoadText(2001));
        QCOMPARE(ItemImage(first), QString("defCat"));
        QCOMPARE(childKeys(first), (QStringList{"Nr:" + QString::number(underNew)}));
        QStringList names;
        // Starting at 1 skips category 1, which stays first; the remaining names are ordered with
        // accents taken into account.
        for (int i = 1; i < root->childCount(); ++i)
            names << root->child(i)->text(0);
        QVERIFY(names.indexOf(LoadText(2007)) < names.indexOf(LoadText(2010))); // Electrónica before Funk
        QVERIFY(names.indexOf(LoadText(2004)) < names.indexOf(LoadText(2005))); // Clásica before Country
        QTreeWidgetItem *indie = FindNode(tree, "Nr:" + QString::number(sub));
        QVERIFY(indie);
        QCOMPARE(ItemKey(indie->parent()), QString("Nr:21"));
        // Indie is selected and its parent expanded because it is the current category.
        QVERIFY(indie->isSelected());
        QVERIFY(indie->parent()->isExpanded());
        QTreeWidgetItem *cds = tree->topLevelItem(1);
        QCOMPARE(ItemKey(cds), LoadText(7002));
        QCOMPARE(ItemImage(cds), QString("cds"));
        QCOMPARE(childKeys(cds), (QStringList{"CD:" + QString::number(burned), "CD:" + QString::number(open)}));
        QCOMPARE(ItemImage(cds->child(0)), QString("cd-gebrannt"));
        QCOMPARE(ItemImage(cds->child(1)), QString("cd"));

        // Any ancestor's key counts, the top-level node's included, but not the node's own key.
        QVERIFY(IsAncestorNode(indie, "Nr:21"));
        QVERIFY(IsAncestorNode(indie, LoadText(7001)));
        QVERIFY(!IsAncestorNode(indie, "Nr:" + QString::number(sub)));
        QVERIFY(IsCategoryNode(indie));
        QVERIFY(IsCategoryNode(root));
        // The CD branch and its children are not category nodes, and neither is a null pointer.
        QVERIFY(!IsCategoryNode(cds));
        QVERIFY(!IsCategoryNode(cds->child(0)));
        QVERIFY(!IsCategoryNode(nullptr));
    }

    void treeWithFilesAndWithoutImages()
    {
        QTreeWidget tree;
        LoadCategoryTree(&tree, TreeWithFiles);
        QCOMPARE(tree.topLevelItemCount(), 1);
        QTreeWidgetItem *first = FindNode(&tree, "Nr:1");
        // Files become children keyed by path, in table order. Without TreeWithCDImages only one
        // top-level node is built.
        QCOMPARE(childKeys(first), (QStringList{"/m/zeta.mp3", "/m/alpha.wav"}));
        QCOMPARE(ItemImage(first->child(1)), QString("wav"));
        Fixture::run("DELETE FROM CDProf");
        LoadCategoryTree(&tree, TreeWithCDImages);
        // With the CDProf table emptied, the CD node still appears, only without children.
        QCOMPARE(tree.topLevelItem(1)->childCount(), 0);
    }

    // A self-parent, a two-category cycle, a missing parent (4242) and a NULL name and parent must
    // all still produce nodes. Self and orphan hang directly under the root, and b stays under a.
    void brokenParentsStillLoad()
    {
        const qint32 self = Fixture::addCategory("Self", 0);
        Fixture::run("UPDATE Kategories SET Parent=Nr WHERE Nr=?", {self});
        const qint32 a = Fixture::addCategory("Cycle A", 0);
        const qint32 b = Fixture::addCategory("Cycle B", a);
        Fixture::run("UPDATE Kategories SET Parent=? WHERE Nr=?", {b, a});
        const qint32 orphan = Fixture::addCategory("Orphan", 4242);
        Fixture::run("UPDATE Kategories SET Name=NULL, Parent=NULL WHERE Nr=3");
        QTreeWidget tree;
        LoadCategoryTree(&tree, 0);
        QTreeWidgetItem *root = tree.topLevelItem(0);
        for (qint32 nr : {self, a, orphan, 3})
            QVERIFY2(FindNode(&tree, "Nr:" + QString::number(nr)), qPrintable(QString::number(nr)));
        QCOMPARE(FindNode(&tree, "Nr:" + QString::number(self))->parent(), root);
        QCOMPARE(FindNode(&tree, "Nr:" + QString::number(orphan))->parent(), root);
        QCOMPARE(ItemKey(FindNode(&tree, "Nr:" + QString::number(b))->parent()), "Nr:" + QString::number(a));
    }

    void categoryImages()
    {
        // An empty name, "ab", a missing path and a file that is no image all fall back to
        // "defCat"; "mp3" is returned as it stands.
        QCOMPARE(GetCategoryImage(""), QString("defCat"));
        QCOMPARE(GetCategoryImage("ab"), QString("defCat"));
        QCOMPARE(GetCategoryImage("mp3"), QString("mp3"));
        QCOMPARE(GetCategoryImage("/no/such/picture.png"), QString("defCat"));
        const QString garbage = m_env->path("garbage.png");
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is no picture");
        file.close();
        QCOMPARE(GetCategoryImage(garbage), QString("defCat"));
        const QString picture = m_env->path("star.png");
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture));
        QCOMPARE(GetCategoryImage(picture), picture);
        QVERIFY(QFile::remove(picture));
        // The picture is kept after its first load, so its path is still returned once the file is
        // deleted.
        QCOMPARE(GetCategoryImage(picture), picture); // loaded once, kept for the run
    }
};

QTEST_MAIN(tst_LibraryViews)
#include "tst_libraryviews.moc"
