/*
 * Tests the main window against a fresh library that init seeds. It adds a top-level category Mine
 * (kept in rock) with a child named like the CD root (archive), a CD image Mix holding song as
 * track 1, and the files song and wave plus a link site in Mine. MainWindowFixture then builds the
 * window. Many tests call the window's handlers directly (timer ticks, PrepareEditMenu, label
 * edits, paste) and then read widgets, menus, database rows and the message boxes recorded in
 * env->boxes. Answers for message boxes must be queued in env->answers before the action that
 * asks.
 */
#include "categoryfixture.h"
#include "mainwindowfixture.h"

#include "burning/burnerdetection.h"
#include "burning/burnstate.h"
#include "core/texts.h"
#include "library/hitcollection.h"
#include "library/librarystate.h"
#include "listrows.h"
#include "ui/cdimages/cdtracklistmodel.h"
#include "ui/core/inputdialog.h"
#include "ui/core/itemkeys.h"
#include "ui/library/categorytree.h"
#include "ui/library/filelistview.h"
#include "ui/mainwindow/mainwindow.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace Fixture;

class tst_MainWindow : public QObject, private MainWindowFixture {
    Q_OBJECT

private:
    // Database numbers of the rows made in init. The data-driven tests refer to them by names such
    // as "rock", "archive" and "image".
    qint32 rock = 0, archive = 0, image = 0, song = 0, wave = 0, site = 0;

    // On a missing node, QVERIFY2 records the failure with the key as its message and returns from
    // this helper only.
    void selectNode(const QString &key)
    {
        QTreeWidgetItem *node = FindNode(main().treKategorie, key);
        QVERIFY2(node, qPrintable(key));
        main().treKategorie->setCurrentItem(node);
    }

    // Keeps only entries a user could pick, leaving out separators, hidden and disabled items.
    // Names stay in menu order, which the expected lists in prepareEditMenu_data follow.
    QStringList enabledItems(QMenu *menu)
    {
        QStringList names;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && action->isVisible() && action->isEnabled())
                names.append(action->objectName());
        }
        return names;
    }

    // Exactly one edit menu may be visible. Both none and several give null, which
    // prepareEditMenu's QVERIFY then reports.
    QMenu *visibleEditMenu()
    {
        QMenu *visible = nullptr;
        for (QMenu *menu : main().Menus.editMenus()) {
            if (menu->menuAction()->isVisible()) {
                if (visible)
                    return nullptr; // more than one
                visible = menu;
            }
        }
        return visible;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(openFreshLibrary());
        // Burner count and burn job are global state that several tests change, so both are reset
        // before each test.
        burners().BurnerCount = 0;
        burnJob() = BurnJobState();
        // Mine gets parent 0, the value pasteCategory expects to find unchanged when a paste is
        // refused.
        rock = addCategory(QStringLiteral("Mine"), 0);
        archive = addCategory(LoadText(4042), rock); // a category named like the CD root
        image = addImage(QStringLiteral("Mix"));
        song = addFile(QStringLiteral("song"), makeFile(env->root(), QStringLiteral("song.mp3")), rock);
        wave = addFile(QStringLiteral("wave"), makeFile(env->root(), QStringLiteral("wave.wav")), rock);
        site = addLink(QStringLiteral("site"), QStringLiteral("http://site"), rock);
        // Puts song into the image as track 1, which gives the CD image rows of prepareEditMenu a
        // file to select.
        addTrack(image, song, 1);
        // The window is created after the data exists, so its tree and lists show it from the
        // start.
        createWindow();
    }

    void cleanup() { closeAll(); }

    void startState()
    {
        // For the size check below, an available area of 1280 x 720 gives 1024 x 720. An area of
        // 640 x 480 is first bounded to 640 x 480 and then raised to 800 x 600.
        main().show();
        // 1024 x 768 where the screen has room, never below 800 x 600.
        QCOMPARE(main().size(),
                 QSize(1024, 768).boundedTo(main().screen()->availableGeometry().size()).expandedTo(QSize(800, 600)));
        QCOMPARE(main().cmbType->currentText(), LoadText(4036));
        QVERIFY(main().Menus.mnuAlles->isChecked());
        // At start, category 1 is current in both the tree and the library state.
        QCOMPARE(ItemKey(main().treKategorie->currentItem()), CategoryNodeKey(1));
        QCOMPARE(library().currentCategory, 1);
        QTreeWidgetItem *libraryRoot = FindNode(main().treKategorie, LoadText(7001));
        QVERIFY(libraryRoot);
        // Category 1, the 24 other default categories and Rock.
        QCOMPARE(libraryRoot->childCount(), 26);
        QTreeWidgetItem *cdRoot = FindNode(main().treKategorie, LoadText(7002));
        // The CD root holds only the image made in init.
        QCOMPARE(cdRoot->childCount(), 1);
        QCOMPARE(main().cmbCDs->currentText(), LoadText(2026));
        const QStringList titles = [this] {
            QStringList texts;
            for (QAction *action : main().menuBar()->actions()) {
                if (action->isVisible())
                    texts.append(action->text());
            }
            return texts;
        }();
        QCOMPARE(titles.first(), LoadText(5230));
        QCOMPARE(titles.last(), LoadText(5302));
        // Only visible top-level menus are counted. There must be eight, with the first and last
        // matched by text.
        QCOMPARE(titles.size(), 8);
        // These four buttons stay hidden, which is why the keys test counts 22 of the 26 buttons
        // as shown.
        for (int i : {4, 11, 19, 22})
            QVERIFY(main().Btn[size_t(i)]->isHidden());
        // Screenshot only on request: when the variable is set, the window is grabbed into the
        // file it names, and when it is unset or empty this is skipped.
        const QByteArray shot = qgetenv("QUILLORA_README_SHOT");
        if (!shot.isEmpty())
            QVERIFY(main().grab().save(QString::fromLocal8Bit(shot)));
    }

    void sizeClamps_data()
    {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("expected");
        // Sizes below 800 x 600 are raised to it, and larger ones are kept as asked, since no
        // upper limit applies.
        QTest::newRow("small") << QSize(500, 400) << QSize(800, 600);
        QTest::newRow("large") << QSize(2000, 1500) << QSize(2000, 1500);
        QTest::newRow("between") << QSize(900, 700) << QSize(900, 700);
    }

    void sizeClamps()
    {
        QFETCH(QSize, asked);
        QFETCH(QSize, expected);
        main().show();
        main().resize(asked);
        QCOMPARE(main().size(), expected);
    }

    // Today's screens are far larger than the old largest size: the window
    // maximises, and the tree and both lists take the room.
    void maximiseFillsTheScreen()
    {
        main().show();
        const QSize before = main().lstFiles->size();
        const QSize treeBefore = main().treKategorie->size();
        const QSize paneBefore = main().lstBrenner->size();
        // The frame must offer maximising before the test tries it.
        QVERIFY(main().windowFlags() & Qt::WindowMaximizeButtonHint);
        main().showMaximized();
        // QTRY_ macros wait because the window system applies maximising asynchronously.
        QTRY_VERIFY(main().isMaximized());
        QTRY_COMPARE(main().frameGeometry().size(), main().screen()->availableGeometry().size());
        main().showNormal();
        // 1920 x 1080 is larger than the start size, so each of the three panes must have grown in
        // both directions.
        main().resize(1920, 1080);
        QCOMPARE(main().size(), QSize(1920, 1080));
        QVERIFY(main().lstFiles->width() > before.width() && main().lstFiles->height() > before.height());
        QVERIFY(main().treKategorie->width() > treeBefore.width()
                && main().treKategorie->height() > treeBefore.height());
        QVERIFY(main().lstBrenner->width() > paneBefore.width() && main().lstBrenner->height() > paneBefore.height());
    }

    void exitAnswers_data()
    {
        QTest::addColumn<bool>("viaMenu");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("menu yes") << true << MsgAnswer::Yes << true;
        QTest::newRow("menu no") << true << MsgAnswer::No << false;
        QTest::newRow("close box yes") << false << MsgAnswer::Yes << true;
        QTest::newRow("close box no") << false << MsgAnswer::No << false;
    }

    void exitAnswers()
    {
        QFETCH(bool, viaMenu);
        QFETCH(MsgAnswer, answer);
        QFETCH(bool, closed);
        main().show();
        // Queued before the exit request, so the confirmation box takes this answer instead of
        // waiting.
        env->answers.enqueue(answer);
        if (viaMenu)
            main().Menus.mnuEnde->trigger();
        else
            main().close();
        // Menu and close box both ask once, with the same text and title.
        QCOMPARE(env->boxes.size(), 1);
        QCOMPARE(env->boxes[0].text, LoadText(5318));
        QCOMPARE(env->boxes[0].title, LoadText(5319));
        QCOMPARE(main().isVisible(), !closed);
        QCOMPARE(main().ExitConfirmed, closed);
        // After a confirmed exit, the test opens the library again before cleanup runs.
        if (closed)
            QVERIFY(openLibrary());
    }

    void closeDuringBurnIgnored()
    {
        main().show();
        // While a burn is in progress, closing is refused with no box and the window stays
        // visible.
        burnJob().BurnInProgress = true;
        main().close();
        QVERIFY(main().isVisible());
        QVERIFY(env->boxes.isEmpty());
        burnJob().BurnInProgress = false;
    }

    void ninthTickDeletesTempFiles_data()
    {
        QTest::addColumn<bool>("burning");
        QTest::newRow("idle") << false;
        QTest::newRow("during a burn") << true;
    }

    void ninthTickDeletesTempFiles()
    {
        QFETCH(bool, burning);
        const QString file = env->path(QStringLiteral("track01.wav"));
        QFile temp(file);
        QVERIFY(temp.open(QIODevice::WriteOnly));
        temp.close();
        addTempFile(file);
        burnJob().BurnInProgress = burning;
        // Ticks count from 0. The first eight calls leave the file in place, and the ninth deletes
        // it and drops it from TempFiles unless a burn is in progress, in which case both stay.
        main().TickCount = 0;
        for (int tick = 1; tick <= 8; ++tick)
            main().MainTimer_Timer();
        QVERIFY(QFile::exists(file));
        main().MainTimer_Timer();
        QCOMPARE(QFile::exists(file), burning);
        QCOMPARE(burnJob().TempFiles.contains(file), burning);
        // The busy flag must be cleared again after the tick, or WaitTimer would keep waiting.
        QVERIFY(!main().TimerBusy);
        burnJob().BurnInProgress = false;
    }

    void failingDeletionKeepsTicksShort()
    {
        // A folder with contents cannot be removed as a file.
        const QString stuck = env->path(QStringLiteral("stuck"));
        QVERIFY(QDir().mkpath(stuck + QStringLiteral("/inner")));
        addTempFile(stuck);
        // Starting at 8 makes this single call the ninth, deleting tick.
        main().TickCount = 8;
        QElapsedTimer clock;
        clock.start();
        main().MainTimer_Timer();
        // A path that cannot be deleted must not hold the tick beyond 50 ms, and it stays listed
        // in TempFiles.
        QVERIFY(clock.elapsed() < 50);
        QVERIFY(burnJob().TempFiles.contains(stuck));
    }

    void waitTimerWaitsForRunningTick()
    {
        // A tick marked busy elsewhere: the wait lets events run until it ends.
        main().TimerBusy = true;
        // A zero-delay timer clears the flag only once events are processed, so WaitTimer returns
        // only if it runs the event loop while it waits.
        QTimer::singleShot(0, this, [this] { main().TimerBusy = false; });
        main().WaitTimer();
        QVERIFY(!main().TimerBusy);
    }

    void updateCDButtons_data()
    {
        QTest::addColumn<int>("recorders");
        QTest::addColumn<bool>("tracks");
        QTest::addColumn<bool>("archived");
        QTest::addColumn<bool>("burn");
        QTest::addColumn<bool>("test");
        QTest::addColumn<bool>("deleteImage");
        // Burn needs a recorder and at least one track. Test mode needs only a recorder. Deleting
        // an image also needs cmbCDs on index 1.
        QTest::newRow("no recorder") << 0 << true << false << false << false << false;
        QTest::newRow("recorder, empty") << 1 << false << false << false << true << false;
        QTest::newRow("recorder, tracks") << 1 << true << false << true << true << false;
        QTest::newRow("archived image") << 1 << true << true << true << true << true;
    }

    void updateCDButtons()
    {
        QFETCH(int, recorders);
        QFETCH(bool, tracks);
        QFETCH(bool, archived);
        QFETCH(bool, burn);
        QFETCH(bool, test);
        QFETCH(bool, deleteImage);
        burners().BurnerCount = qint16(recorders);
        // Index 1 selects the image made in init, and index 0 is the entry shown at start.
        main().cmbCDs->setCurrentIndex(archived ? 1 : 0);
        HitCollection shown;
        if (tracks)
            shown.AddSound(1, QStringLiteral("t"), QStringLiteral("/m/t.mp3"), 1, QString(), true, QString(), 1000, 1);
        main().lstBrenner->tracks()->show(std::make_shared<HitSoundCollection>(shown.Sounds));
        main().UpdateCDButtons();
        // Each button must agree with its menu item.
        QCOMPARE(main().Btn[8]->isEnabled(), burn);
        QCOMPARE(main().Menus.mnuCDBrenn->isEnabled(), burn);
        QCOMPARE(main().Btn[10]->isEnabled(), test);
        QCOMPARE(main().Menus.mnuTestMode->isEnabled(), test);
        QCOMPARE(main().Btn[7]->isEnabled(), deleteImage);
        QCOMPARE(main().Menus.mnuCDPloesch->isEnabled(), deleteImage);
    }

    void setButtonStateReturnsEnabled()
    {
        // SetButtonState returns whether the button ends enabled: state 2 disables it, and states
        // 1 and 0 enable it.
        QVERIFY(!main().SetButtonState(3, 2));
        QVERIFY(!main().Btn[3]->isEnabled());
        const qint64 before = main().Btn[3]->icon().cacheKey();
        QVERIFY(!main().SetButtonState(3, 2));
        // Setting the same state again keeps the existing icon, so its cache key does not change.
        QCOMPARE(main().Btn[3]->icon().cacheKey(), before); // no new picture
        QVERIFY(main().SetButtonState(3, 1));
        QVERIFY(main().SetButtonState(3, 0));
    }

    // clang-format off
    void prepareEditMenu_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("enabled");

        const QStringList nothing;
        QTest::newRow("files, one link")
            << "lstFiles" << "rock" << 0 << QStringList{"site"} << ""
            << "mnuPopFile"
            << QStringList{"mnuFLinkNavigate", "mnuFLinkNew", "mnuFLink2Fav", "mnuFile2NewCDProf", "mnuFileCut",
                           "mnuFileDel", "mnuFileRen", "mnuFileProp"};
        QTest::newRow("files, mp3 and wav, clipboard tokens")
            << "lstFiles" << "rock" << 0 << QStringList{"song", "wave"} << "KatFiles:mp31,wav2,lnk3,"
            << "mnuPopFile"
            << QStringList{"mnuFLinkNew", "mnuFile2CD", "mnuFile2CDProf", "mnuFile2NewCDProf", "mnuFileCut",
                           "mnuFilePaste", "mnuFileDel", "mnuFileDelFP", "mnuFile2WAV"};
        // With filter 2 and nothing selected, a cut category in the clipboard still leaves only
        // the new-profile item enabled.
        QTest::newRow("files, cut category in clipboard")
            << "lstFiles" << "rock" << 2 << nothing << "Kat:Nr:5"
            << "mnuPopFile" << QStringList{"mnuFile2NewCDProf"};
        // These tokens differ from the row above (a non-digit number, an exe type, a space), and
        // no paste item is enabled.
        QTest::newRow("files, foreign clipboard")
            << "lstFiles" << "rock" << 0 << nothing << "KatFiles:mp3x,exe12,mp3 4"
            << "mnuPopFile" << QStringList{"mnuFLinkNew", "mnuFile2NewCDProf"};
        QTest::newRow("links view")
            << "lstFiles" << "rock" << 3 << QStringList{"site"} << "http://example.org"
            << "mnuPopLink"
            << QStringList{"mnuLinkNavigate", "mnuLinkNew", "mnuLink2Fav", "mnuLinkCut", "mnuLinkPaste",
                           "mnuLinkDel", "mnuLinkRen", "mnuLinkProp"};
        QTest::newRow("files of a CD image")
            << "lstFiles" << "image" << 0 << QStringList{"song"} << "CDFiles:mp31,"
            << "mnuPopCDFile"
            << QStringList{"mnuCDFile2CD", "mnuCDFile2CDProf", "mnuCDFile2NewCDProf", "mnuCDFileCopy",
                           "mnuCDFilePaste", "mnuCDFileDel", "mnuCDFileProp"};
        // With rock's own key in the clipboard, rock offers no paste, while archive below it
        // offers mnuKatPaste but loses the burn items.
        QTest::newRow("tree, category, own cut")
            << "treKategorie" << "rock" << 0 << nothing << "Kat:rock"
            << "mnuPopKat"
            << QStringList{"mnuNeuKat", "mnuKatRen", "mnuKatDel", "mnuKatCut", "mnuKat2CD", "mnuKat2CDProf",
                           "mnuKatProp"};
        QTest::newRow("tree, category named like the CD root")
            << "treKategorie" << "archive" << 0 << nothing << "Kat:rock"
            << "mnuPopKat"
            << QStringList{"mnuNeuKat", "mnuKatRen", "mnuKatDel", "mnuKatCut", "mnuKatPaste", "mnuKatProp"};
        // Category 1 offers only a new subcategory.
        QTest::newRow("tree, default category")
            << "treKategorie" << "one" << 0 << nothing << ""
            << "mnuPopKat" << QStringList{"mnuNeuKat"};
        QTest::newRow("tree, CD root")
            << "treKategorie" << "cdroot" << 0 << nothing << "CDFiles:mp31,"
            << "mnuPopCD" << QStringList{"mnuCDNew"};
        QTest::newRow("tree, CD image")
            << "treKategorie" << "image" << 0 << nothing << "CDFiles:mp31,"
            << "mnuPopCD"
            << QStringList{"mnuCDNew", "mnuCDRen", "mnuCDDel", "mnuCDCopy", "mnuCDPaste", "mnuCD2CD",
                           "mnuCD2CDProf", "mnuCDProp"};
        // With the CD pane active and empty, mnuBearb is the visible menu and none of its items is
        // enabled.
        QTest::newRow("empty CD pane") << "lstBrenner" << "rock" << 0 << nothing << "" << "mnuBearb" << nothing;
    }
    // clang-format on

    void prepareEditMenu()
    {
        QFETCH(QString, pane);
        QFETCH(QString, node);
        QFETCH(int, filter);
        QFETCH(QStringList, selected);
        QFETCH(QString, clipboard);
        QFETCH(QString, menu);
        QFETCH(QStringList, enabled);

        // Maps the row's node name to a tree key. Any name not listed, here "image", means the CD
        // image.
        const QString key = node == QLatin1String("rock") ? CategoryNodeKey(rock)
            : node == QLatin1String("archive")            ? CategoryNodeKey(archive)
            : node == QLatin1String("one")                ? CategoryNodeKey(1)
            : node == QLatin1String("cdroot")             ? LoadText(7002)
                                                          : CDImageNodeKey(image);
        selectNode(key);
        main().cmbType->setCurrentIndex(filter);
        SelectRowsWithText(main().lstFiles, selected);
        // Rock's key is only known at run time, so the placeholder is replaced with it.
        if (clipboard == QLatin1String("Kat:rock"))
            clipboard = QStringLiteral("Kat:") + CategoryNodeKey(rock);
        QGuiApplication::clipboard()->setText(clipboard);
        // The CD pane is emptied so that the lstBrenner row sees no tracks.
        main().lstBrenner->tracks()->clear();
        // ActivePane is set directly, without moving focus, because PrepareEditMenu chooses the
        // menu from it.
        main().ActivePane = pane == QLatin1String("lstFiles") ? static_cast<QAbstractItemView *>(main().lstFiles)
            : pane == QLatin1String("lstBrenner")             ? static_cast<QAbstractItemView *>(main().lstBrenner)
                                                              : main().treKategorie;
        main().PrepareEditMenu();
        QMenu *visible = visibleEditMenu();
        QVERIFY(visible);
        QCOMPARE(visible->objectName(), menu);
        // CurrentEditMenu must record the menu that was made visible.
        QCOMPARE(main().CurrentEditMenu, visible);
        QCOMPARE(enabledItems(visible), enabled);
    }

    void tickShowsTreeMenuAfterClick()
    {
        main().ActivePane = main().lstFiles;
        // With the file list active, a tick shows the file menu.
        main().MainTimer_Timer();
        QCOMPARE(visibleEditMenu(), main().Menus.mnuPopFile);
        QTreeWidgetItem *node = FindNode(main().treKategorie, CategoryNodeKey(rock));
        const QPoint pos = main().treKategorie->visualItemRect(node).center();
        // A press and release on rock's row count as a click. The next tick switches to the tree's
        // menu and loads rock's three entries: song, wave and site.
        main().treKategorie_MouseDown(Qt::LeftButton, pos);
        main().treKategorie_MouseUp(Qt::LeftButton, pos);
        main().MainTimer_Timer();
        QCOMPARE(visibleEditMenu(), main().Menus.mnuPopKat);
        QCOMPARE(library().currentCategory, rock);
        QCOMPARE(main().lstFiles->rowCount(), 3);
    }

    // clang-format off
    void renameCategory_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("message");
        // Case-only changes are stored. Quotes, bars, brackets, *, ? and # are stripped and the
        // apostrophe becomes U+00B4, so the second row turns into Rock´s. A sibling's name, or a
        // name left empty after stripping, keeps Mine, and category 1 answers with a message box.
        QTest::newRow("change of case") << "rock" << "MINE" << "MINE" << 0;
        QTest::newRow("sanitised") << "rock" << "R\"o|c[k]*?#'s" << QStringLiteral("Rock\u00B4s") << 0;
        QTest::newRow("sibling name kept") << "rock" << "Blues" << "Mine" << 0;
        QTest::newRow("empty kept") << "rock" << "\"|" << "Mine" << 0;
        QTest::newRow("default category") << "one" << "Other" << "" << 4068;
    }
    // clang-format on

    void renameCategory()
    {
        QFETCH(QString, node);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(int, message);
        const QString key = node == QLatin1String("rock") ? CategoryNodeKey(rock) : CategoryNodeKey(1);
        main().treKategorie_AfterLabelEdit(FindNode(main().treKategorie, key), typed);
        // When a message is expected, the box text is the whole outcome, and nothing else is
        // checked.
        if (message) {
            QCOMPARE(env->boxes.size(), 1);
            QCOMPARE(env->boxes[0].text, LoadText(qint16(message)));
            return;
        }
        QVERIFY(env->boxes.isEmpty());
        // Both the database row and the tree label must carry the stored name.
        QCOMPARE(value(QStringLiteral("SELECT Name FROM Kategories WHERE Nr=?"), {rock}).toString(), stored);
        QCOMPARE(FindNode(main().treKategorie, key)->text(0), stored);
    }

    // clang-format off
    void pasteCategory_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("parent");
        // Only a move into another category changes the parent to that category's number. A move
        // into its own child, onto the CD image, of category 1, or with extra text after the
        // number leaves the parent at 0.
        QTest::newRow("into other category") << "Kat:rock" << "one" << 1;
        QTest::newRow("into own subtree") << "Kat:rock" << "archive" << 0;
        QTest::newRow("onto the CD image") << "Kat:rock" << "image" << 0;
        QTest::newRow("category 1") << "Kat:Nr:1" << "rock" << 0;
        QTest::newRow("not digits") << "Kat:Nr:1 or 1=1" << "one" << 0;
    }
    // clang-format on

    void pasteCategory()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, target);
        QFETCH(int, parent);
        // Rows with a Kat:Nr: clipboard concern category 1.
        const qint32 moved = clipboard == QLatin1String("Kat:rock") ? rock : 1;
        if (clipboard == QLatin1String("Kat:rock"))
            clipboard = QStringLiteral("Kat:") + CategoryNodeKey(rock);
        QGuiApplication::clipboard()->setText(clipboard);
        selectNode(target == QLatin1String("one")           ? CategoryNodeKey(1)
                       : target == QLatin1String("archive") ? CategoryNodeKey(archive)
                       : target == QLatin1String("rock")    ? CategoryNodeKey(rock)
                                                            : CDImageNodeKey(image));
        main().mnuKatPaste_Click();
        QCOMPARE(value(QStringLiteral("SELECT Parent FROM Kategories WHERE Nr=?"), {moved}).toInt(), parent);
        // A paste that moves the category empties the clipboard, and a refused one leaves it as it
        // was.
        QCOMPARE(QGuiApplication::clipboard()->text().isEmpty(), parent != 0);
    }

    void viewFilterFromMenu()
    {
        // The menu item sets the filter combo to index 2, moves the check mark from mnuAlles to
        // mnuWAV, and makes the file list the active pane.
        main().Menus.mnuWAV->trigger();
        QCOMPARE(main().cmbType->currentIndex(), 2);
        QVERIFY(main().Menus.mnuWAV->isChecked());
        QVERIFY(!main().Menus.mnuAlles->isChecked());
        QCOMPARE(main().ActivePane, static_cast<QAbstractItemView *>(main().lstFiles));
    }
};

QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
