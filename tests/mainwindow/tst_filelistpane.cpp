// The file list pane: links, cut and paste, deleting, renaming in place,
// sorting, drops and the favourite captions.
#include "categoryfixture.h"
#include "inputanswers.h"
#include "listrows.h"
#include "mainwindowfixture.h"

#include "audio/playerstate.h"
#include "core/texts.h"
#include "library/addsoundfile.h"
#include "library/librarydates.h"
#include "library/librarystate.h"
#include "ui/core/itemkeys.h"
#include "ui/library/categorytree.h"
#include "ui/library/entrylistmodel.h"
#include "ui/library/filelistview.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/clipboardoffer.h"
#include "ui/mainwindow/filelistpane.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/platform/screenshots.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

using namespace Fixture;

// MainWindowFixture supplies the window, the environment with its queued answers and recorded
// boxes, and the SQL helpers value and column.
class tst_FileListPane : public QObject, private MainWindowFixture {
    Q_OBJECT

private:
    // Row numbers of the Rock category and of the two files and one link init puts in it.
    qint32 rock = 0, song = 0, wave = 0, site = 0;
    QString songPath, wavePath;

    // Selects the category's tree node and sets currentCategory before reloading, so the list
    // shows that category whatever the node change did.
    void showCategory(qint32 category)
    {
        QTreeWidgetItem *node = FindNode(main().treKategorie, CategoryNodeKey(category));
        QVERIFY(node);
        main().treKategorie->setCurrentItem(node);
        library().currentCategory = category;
        LoadHitCollection();
    }

    // Clears the selection, then selects each named row and makes it current without touching the
    // selection; the last name given ends up current. A missing name fails the case.
    void select(std::initializer_list<const char *> texts)
    {
        FileListView *list = main().lstFiles;
        list->clearSelection();
        for (const char *text : texts) {
            const int row = RowOf(list, QLatin1String(text));
            QVERIFY2(row >= 0, text);
            SetRowSelected(list, row);
            list->selectionModel()->setCurrentIndex(list->entries()->index(row, 0), QItemSelectionModel::NoUpdate);
        }
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(openFreshLibrary());
        // Sorting starts on field 1, ascending, so header clicks and row lookups begin from a
        // known state.
        library().SortField = 1;
        library().SortDirection = 0;
        rock = addCategory(QStringLiteral("Rock"), 0);
        songPath = makeFile(env->path(QStringLiteral("music")), QStringLiteral("song.mp3"));
        wavePath = makeFile(env->path(QStringLiteral("music")), QStringLiteral("wave.wav"));
        song = addFile(QStringLiteral("song"), songPath, rock);
        wave = addFile(QStringLiteral("wave"), wavePath, rock);
        site = addLink(QStringLiteral("site"), QStringLiteral("http://site.example.org"), rock);
        // The window is created after the data exists, so its tree already carries Rock.
        createWindow();
        main().MainTimer->stop();
        main().show();
        showCategory(rock);
    }

    void cleanup() { closeAll(); }

    // clang-format off
    void typedAddressIsStored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "example.org/x" << "http://example.org/x";
        QTest::newRow("query, fragment, quote") << "example.org/a?b=1#c'd" << "http://example.org/a?b=1#c'd";
        QTest::newRow("https upper case") << "HTTPS://example.org" << "HTTPS://example.org";
        QTest::newRow("ftp") << "ftp://files.example.org" << "ftp://files.example.org";
        QTest::newRow("http") << "http://example.org" << "http://example.org";
    }
    // clang-format on

    void typedAddressIsStored()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // Answers are taken in order: first the address, then the name.
        answerInputs({typed, QStringLiteral("my link")});
        mnuLinkNew_Click();
        QCOMPARE(value(QStringLiteral("SELECT URL FROM Links WHERE Name='my link'")).toString(), stored);
        QCOMPARE(value(QStringLiteral("SELECT Kategorie FROM Links WHERE Name='my link'")).toInt(), rock);
        // LastAccess holds today's date in the library's text format.
        QCOMPARE(value(QStringLiteral("SELECT LastAccess FROM Links WHERE Name='my link'")).toString(),
                 LibraryDateText(QDate::currentDate()));
        QVERIFY(RowOf(main().lstFiles, QStringLiteral("my link")) >= 0);
    }

    void cancelledNewLinkAddsNothing_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::newRow("address cancelled") << QStringList{QString()};
        QTest::newRow("name cancelled") << QStringList{QStringLiteral("example.org"), QString()};
        // An empty address is treated like a cancelled prompt.
        QTest::newRow("empty address") << QStringList{QStringLiteral("")};
    }

    void cancelledNewLinkAddsNothing()
    {
        QFETCH(QStringList, answers);
        answerInputs(answers);
        mnuLinkNew_Click();
        // Only the link from init remains.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Links")).toInt(), 1);
    }

    void newLinkNeedsCategoryNode()
    {
        // The library root node, found by its caption; with it current the command adds no link.
        QTreeWidgetItem *root = FindNode(main().treKategorie, LoadText(7001));
        main().treKategorie->setCurrentItem(root);
        answerInputs({QStringLiteral("example.org"), QStringLiteral("x")});
        mnuLinkNew_Click();
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Links")).toInt(), 1);
    }

    void cutMovesToDefaultCategory()
    {
        select({"song", "wave", "site"});
        mnuFileCut_Click();
        // The clipboard holds "KatFiles:" and then, for each entry, its type prefix, its number
        // and a comma; with song 1, wave 2 and site 1 that gives "KatFiles:mp31,wav2,lnk1,".
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("KatFiles:mp3%1,wav%2,lnk%3,").arg(song).arg(wave).arg(site));
        // Cutting moves both files and the link into category 1, so Rock's list is left empty.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Files WHERE Kategorie=1")).toInt(), 2);
        QCOMPARE(value(QStringLiteral("SELECT Kategorie FROM Links")).toInt(), 1);
        QCOMPARE(main().lstFiles->rowCount(), 0);
    }

    void linkCutKeepsCategory()
    {
        // Index 3 is the links view.
        main().cmbType->setCurrentIndex(3);
        select({"site"});
        mnuLinkCut_Click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("KatFiles:lnk%1,").arg(site));
        // Cutting a link only fills the clipboard; the link stays in Rock until it is pasted.
        QCOMPARE(value(QStringLiteral("SELECT Kategorie FROM Links")).toInt(), rock);
    }

    void linkPaste_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("valid") << "KatFiles:lnk%1," << true << true;
        // Junk tokens are skipped and the one well-formed lnk token still moves the link.
        QTest::newRow("valid among junk") << "KatFiles:,lnkx,lnk%1,mp3 1,lnk-2,lnk12345678901," << true << true;
        // Without a valid token nothing moves and the clipboard is left as it was.
        QTest::newRow("malformed only") << "KatFiles:lnk,lnk1a,,," << false << false;
        QTest::newRow("foreign") << "KatFiles:junk" << false << false;
        QTest::newRow("other text") << "hello lnk%1," << false << false;
        QTest::newRow("empty") << "" << false << false;
        // One megabyte of text without the KatFiles prefix is ignored like any other text.
        QTest::newRow("huge") << QString(1 << 20, QLatin1Char('x')) << false << false;
    }

    void linkPaste()
    {
        QFETCH(QString, clipboard);
        QFETCH(bool, moved);
        QFETCH(bool, cleared);
        const qint32 other = addCategory(QStringLiteral("Pop"), 0);
        // Reloading the controls puts the new category's node into the tree before it is selected.
        main().LoadControls();
        showCategory(other);
        main().cmbType->setCurrentIndex(3);
        const QString text = clipboard.contains(QLatin1String("%1")) ? clipboard.arg(site) : clipboard;
        QGuiApplication::clipboard()->setText(text);
        mnuLinkPaste_Click();
        QCOMPARE(value(QStringLiteral("SELECT Kategorie FROM Links")).toInt(), moved ? other : rock);
        // The clipboard is emptied only after a successful move; an empty text stays empty either
        // way.
        QCOMPARE(QGuiApplication::clipboard()->text().isEmpty(), cleared || text.isEmpty());
        // No message box appears, even for junk.
        QVERIFY(env->boxes.isEmpty());
    }

    void pastedAddressAsksForName()
    {
        // A plain address rather than a KatFiles list makes the paste ask only for a name and take
        // the address from the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("http://paste.example.org/?q=1"));
        answerInputs({QStringLiteral("pasted")});
        mnuLinkPaste_Click();
        QCOMPARE(value(QStringLiteral("SELECT URL FROM Links WHERE Name='pasted'")).toString(),
                 QStringLiteral("http://paste.example.org/?q=1"));
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        QGuiApplication::clipboard()->setText(QStringLiteral("http://again.example.org"));
        // Cancelling the name adds nothing, leaving 2 links, the one from init and the first
        // pasted, and the clipboard keeps its address.
        answerInputs({QString()});
        mnuLinkPaste_Click();
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Links")).toInt(), 2);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("http://again.example.org"));
    }

    void deleteAsks_data()
    {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<bool>("fromDisk");
        QTest::addColumn<bool>("rowGone");
        QTest::addColumn<bool>("fileGone");
        QTest::newRow("cancel") << MsgAnswer::Cancel << false << false << false;
        QTest::newRow("ok") << MsgAnswer::Ok << false << true << false;
        QTest::newRow("from disk, cancel") << MsgAnswer::Cancel << true << false << false;
        QTest::newRow("from disk, ok") << MsgAnswer::Ok << true << true << true;
    }

    void deleteAsks()
    {
        QFETCH(MsgAnswer, answer);
        QFETCH(bool, fromDisk);
        QFETCH(bool, rowGone);
        QFETCH(bool, fileGone);
        select({"song"});
        env->answers.enqueue(answer);
        // true also deletes the file from disk; false removes only the library row.
        mnuFileDel_Click(fromDisk);
        // Exactly one confirmation is asked in every case.
        QCOMPARE(env->boxes.size(), 1);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Files WHERE Nr=?"), {song}).toInt(), rowGone ? 0 : 1);
        QCOMPARE(QFile::exists(songPath), !fileGone);
        // The unselected wave file is never touched.
        QVERIFY(QFile::exists(wavePath));
        QCOMPARE(RowOf(main().lstFiles, QStringLiteral("song")) < 0, rowGone);
    }

    void deleteFromDiskLeavesWhatIsNoSoundFile()
    {
        // Only MP3 and WAV files leave the disk; a library row naming any
        // other file loses its row and leaves the file, with a warning.
        const QString notes = makeFile(env->path(QStringLiteral("music")), QStringLiteral("notes.txt"));
        addFile(QStringLiteral("notes"), notes, rock);
        // The notes row was written straight to the database, so the list is reloaded to show it.
        LoadHitCollection();
        select({"song", "notes"});
        env->answers.enqueue(MsgAnswer::Ok);
        mnuFileDel_Click(true);
        QVERIFY(!QFile::exists(songPath));
        QVERIFY(QFile::exists(notes));
        // Only wave is left: the notes row went even though its file stayed.
        QCOMPARE(column(QStringLiteral("SELECT Title FROM Files")), QStringLiteral("wave"));
        // The first box is the confirmation, the second the warning about the file that was kept.
        QCOMPARE(env->boxes.size(), 2);
        QCOMPARE(env->boxes[1].title, LoadText(5344));
        QCOMPARE(env->boxes[1].text, LoadText(4049) + QLatin1Char('\n') + notes);
    }

    void deleteKeyOnImageRemovesTracks()
    {
        const qint32 image = addImage(QStringLiteral("Mix"));
        addTrack(image, song, 1);
        addTrack(image, wave, 2);
        main().LoadControls();
        // Image nodes are keyed "CD:" followed by the image number.
        QTreeWidgetItem *node = FindNode(main().treKategorie, QStringLiteral("CD:%1").arg(image));
        QVERIFY(node);
        main().treKategorie->setCurrentItem(node);
        QCOMPARE(main().lstFiles->rowCount(), 2);
        SetRowSelected(main().lstFiles, 0);
        env->answers.enqueue(MsgAnswer::Ok);
        QTest::keyClick(main().lstFiles, Qt::Key_Delete);
        // Delete on an image list removes only the selected track's CDFiles row; both library
        // files remain.
        QCOMPARE(column(QStringLiteral("SELECT FileNr FROM CDFiles WHERE CDNr=? ORDER BY Pos"), {image}),
                 QString::number(wave));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Files")).toInt(), 2);
    }

    void ctrlASelectsAll()
    {
        main().lstFiles->setFocus();
        QTest::keyClick(main().lstFiles, Qt::Key_A, Qt::ControlModifier);
        // Three rows: the two files and the link.
        QCOMPARE(main().lstFiles->selectedRows().size(), 3);
    }

    // clang-format off
    void renameInPlace_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "new name" << "new name";
        // The characters # " ? are dropped from the typed title.
        QTest::newRow("forbidden dropped") << "a#b\"c?" << "abc";
        // An apostrophe is stored as the acute accent U+00B4.
        QTest::newRow("apostrophe") << "it's" << QStringLiteral("it\u00b4s");
        // When nothing is left after dropping forbidden characters, the title stays "song".
        QTest::newRow("nothing left") << "#?*" << "song";
    }
    // clang-format on

    void renameInPlace()
    {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        // The window has the focus first: an editor that loses it closes.
        main().show();
        main().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main()));
        select({"song"});
        // Opens the inline editor on the current row, which select has made "song".
        lstFiles_StartLabelEdit();
        // The user types into the editor and presses Enter.
        auto *editor = main().lstFiles->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text over once the key press is done.
        QTRY_COMPARE(value(QStringLiteral("SELECT Title FROM Files WHERE Nr=?"), {song}).toString(), title);
        QTRY_VERIFY(!main().lstFiles->findChild<QLineEdit *>());
        QVERIFY(QFile::exists(songPath));
        QVERIFY(RowOf(main().lstFiles, title) >= 0);
    }

    void noRenameOnImage()
    {
        const qint32 image = addImage(QStringLiteral("Mix"));
        addTrack(image, song, 1);
        main().LoadControls();
        main().treKategorie->setCurrentItem(FindNode(main().treKategorie, QStringLiteral("CD:%1").arg(image)));
        SetRowSelected(main().lstFiles, 0);
        lstFiles_StartLabelEdit();
        // Entries shown for an image open no editor and are not editable at all.
        QVERIFY(!main().lstFiles->findChild<QLineEdit *>());
        QVERIFY(!(main().lstFiles->entries()->index(0, 0).flags() & Qt::ItemIsEditable));
    }

    void columnClicks_data()
    {
        // view is the cmbType index, column the 1-based list column (section column-1), and field
        // the SortField the click must set.
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("field");
        QTest::newRow("title") << 0 << 1 << 1;
        QTest::newRow("time") << 0 << 2 << 2;
        QTest::newRow("links name") << 3 << 1 << 5;
        QTest::newRow("links last access") << 3 << 3 << 7;
    }

    void columnClicks()
    {
        QFETCH(int, view);
        QFETCH(int, column);
        QFETCH(int, field);
        main().show();
        main().cmbType->setCurrentIndex(view);
        showCategory(rock);
        // Starting from field 4 makes the first click prove that it sets the expected field.
        library().SortField = 4;
        // Clicks on the header section itself, after each refill of the list.
        QHeaderView *header = main().lstFiles->header();
        const int section = column - 1;
        // The middle of the section, in header viewport coordinates.
        const QPoint spot(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                          header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, spot);
        QCOMPARE(int(library().SortField), field);
        QCOMPARE(int(library().SortDirection), 0);
        saveScreenshot(&main(), "header-click"); // with QUILLORA_SHOTS set
        // A second click on the same column flips the direction; a third flips it back.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, spot);
        QCOMPARE(int(library().SortDirection), 1);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, spot);
        QCOMPARE(int(library().SortDirection), 0);
    }

    void dropFromDesktop()
    {
        const QString fresh = env->path(QStringLiteral("fresh.mp3"));
        // A copy of a real MP3 fixture, the only URL below that is an existing local sound file.
        QFile::copy(QStringLiteral(QUILLORA_FIXTURES "/cbr128.mp3"), fresh);
        QDir().mkpath(env->path(QStringLiteral("folder.mp3")));
        QMimeData data;
        // Besides the real MP3 there are a folder named like an MP3, a remote URL, a missing file
        // and a text file; DroppedSoundFiles keeps none of these.
        data.setUrls({QUrl::fromLocalFile(fresh), QUrl::fromLocalFile(env->path(QStringLiteral("folder.mp3"))),
                      QUrl(QStringLiteral("http://example.org/remote.mp3")),
                      QUrl::fromLocalFile(env->path(QStringLiteral("missing.mp3"))),
                      QUrl::fromLocalFile(makeFile(env->root(), QStringLiteral("notes.txt")))});
        QCOMPARE(DroppedSoundFiles(&data), QStringList{fresh});
        // A null source stands for a drag from another program.
        QCOMPARE(lstFiles_OLEDragOver(&data, nullptr), Qt::CopyAction);
        lstFiles_OLEDragDrop(&data, nullptr);
        // The dropped file joins the shown category, Rock, without any message.
        QCOMPARE(value(QStringLiteral("SELECT Kategorie FROM Files WHERE Path=?"), {fresh}).toInt(), rock);
        QVERIFY(env->boxes.isEmpty());
        QCOMPARE(main().cmbType->currentIndex(), 0);
    }

    void dropOfKnownFilesAsks_data()
    {
        QTest::addColumn<QList<MsgAnswer>>("answers");
        QTest::addColumn<int>("songCategory");
        QTest::addColumn<int>("waveCategory");
        QTest::addColumn<int>("questions");
        // One answer per known file: Yes moves it to Pop, No leaves it in Rock, and Cancel stops
        // before the second question.
        QTest::newRow("yes, yes") << QList<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::Yes} << 2 << 2 << 2;
        QTest::newRow("no, yes") << QList<MsgAnswer>{MsgAnswer::No, MsgAnswer::Yes} << 1 << 2 << 2;
        QTest::newRow("cancel") << QList<MsgAnswer>{MsgAnswer::Cancel} << 1 << 1 << 1;
    }

    void dropOfKnownFilesAsks()
    {
        QFETCH(QList<MsgAnswer>, answers);
        QFETCH(int, songCategory);
        QFETCH(int, waveCategory);
        QFETCH(int, questions);
        const qint32 pop = addCategory(QStringLiteral("Pop"), 0);
        main().LoadControls();
        showCategory(pop);
        for (MsgAnswer answer : answers)
            env->answers.enqueue(answer);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(songPath), QUrl::fromLocalFile(wavePath)});
        // The source is the list itself, and already known files are still asked about.
        lstFiles_OLEDragDrop(&data, main().lstFiles);
        QCOMPARE(env->boxes.size(), questions);
        // The question is three texts with the file's path between the first two.
        QCOMPARE(env->boxes[0].text, LoadText(5354) + songPath + LoadText(5355) + LoadText(5356));
        QCOMPARE(env->boxes[0].buttons, MsgButtons::YesNoCancel);
        // Maps the data values: 1 is Rock and 2 is Pop; 0 is unused.
        const qint32 expected[] = {0, rock, pop};
        QCOMPARE(value(QStringLiteral("SELECT Kategorie FROM Files WHERE Nr=?"), {song}).toInt(),
                 expected[songCategory]);
        QCOMPARE(value(QStringLiteral("SELECT Kategorie FROM Files WHERE Nr=?"), {wave}).toInt(),
                 expected[waveCategory]);
    }

    void dropIgnoredOnRootAndImage()
    {
        const QString fresh = makeFile(env->root(), QStringLiteral("fresh.wav"));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(fresh)});
        // With the library root current and then with the "CD:1" node current, the drop adds
        // nothing, leaving the two files from init.
        main().treKategorie->setCurrentItem(FindNode(main().treKategorie, LoadText(7001)));
        lstFiles_OLEDragDrop(&data, nullptr);
        main().treKategorie->setCurrentItem(FindNode(main().treKategorie, QStringLiteral("CD:1")));
        lstFiles_OLEDragDrop(&data, nullptr);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Files")).toInt(), 2);
    }

    void paneNamesOnlyFromInside()
    {
        QMimeData data;
        data.setText(QStringLiteral("lstSearch"));
        // A pane name is accepted only from a source inside the window: "lstSearch" from outside
        // is refused, from the tree it copies.
        QCOMPARE(lstFiles_OLEDragOver(&data, nullptr), Qt::IgnoreAction);
        QCOMPARE(lstFiles_OLEDragOver(&data, main().treKategorie), Qt::CopyAction);
        data.setText(QStringLiteral("treKategorie"));
        // The tree's own name is refused even when the tree is the source.
        QCOMPARE(lstFiles_OLEDragOver(&data, main().treKategorie), Qt::IgnoreAction);
        data.setText(QStringLiteral("KatFiles:junk"));
        data.setUrls({QUrl(QStringLiteral("http://example.org/a.mp3"))});
        // A KatFiles text with only a remote URL is refused from outside.
        QCOMPARE(lstFiles_OLEDragOver(&data, nullptr), Qt::IgnoreAction);
    }

    void favouriteCaptions()
    {
        // Marks the link as a favourite straight in the table, so the captions must read it from
        // there.
        value(QStringLiteral("INSERT INTO Favoriten (\"Key\", \"Type\", Target) VALUES (?, 3, 'site')"),
              {QStringLiteral("lnk%1").arg(site)});
        select({"site"});
        UpdateFavoriteCaptions();
        // With a favourite link selected both link captions show LoadText(5347); with a sound
        // selected the file menu's caption shows LoadText(5267).
        QCOMPARE(main().Menus.mnuFLink2Fav->text(), LoadText(5347));
        QCOMPARE(main().Menus.mnuLink2Fav->text(), LoadText(5347));
        select({"song"});
        UpdateFavoriteCaptions();
        QCOMPARE(main().Menus.mnuFLink2Fav->text(), LoadText(5267));
    }

    void convertWhilePlayingRefused()
    {
        // Marks playback as running; it is reset before the comparisons so a failing check cannot
        // leave it false for later cases.
        player().playComplete = false;
        mnuFile2WAV_Click();
        player().playComplete = true;
        QCOMPARE(env->boxes.size(), 1);
        // The refusal shows LoadText(4049), the same text as the kept-file warning in
        // deleteFromDiskLeavesWhatIsNoSoundFile.
        QCOMPARE(env->boxes[0].text, LoadText(4049));
    }
};

QTEST_MAIN(tst_FileListPane)
#include "tst_filelistpane.moc"
