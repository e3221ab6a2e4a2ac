// The main window without a mouse: picture buttons named for screen readers,
// the commands' keys shown in their menus and working from each pane, and
// Tab's way from the panes to the player, all through real key presses.
#include "audiofixtures.h"
#include "burnfixtures.h"
#include "categoryfixture.h"
#include "mainwindowfixture.h"

#include "audio/mediaengines.h"
#include "audio/playback.h"
#include "audio/playerservice.h"
#include "audio/playerstate.h"
#include "burning/burnerdetection.h"
#include "burning/recordingengine.h"
#include "library/librarystate.h"
#include "listrows.h"
#include "ui/burning/burnwizard.h"
#include "ui/cdimages/cdoptionschooser.h"
#include "ui/core/modalwindow.h"
#include "ui/dialogs/setupwizard.h"
#include "ui/library/filelistview.h"
#include "ui/library/scanwindow.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/playercontrols.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <memory>

using namespace Fixture;

class tst_MainWindowKeys : public QObject, private MainWindowFixture {
    Q_OBJECT

private:
    // Every item a key of the main window may run.
    QList<QAction *> keyedItems()
    {
        // keysRunTheirCommands checks every key press against all of these, so a key must trigger
        // exactly its own item and none of the others.
        const MainMenus &m = main().Menus;
        return {m.mnuPStart, m.mnuPPause, m.mnuPStop,     m.mnuPNext,   m.mnuPFirst, m.mnuFile2CD,
                m.mnuKat2CD, m.mnuCD2CD,  m.mnuCDFile2CD, m.mnuCDBrenn, m.mnuSuch};
    }

    QWidget *pane(const QString &name)
    {
        if (name == QLatin1String("tree"))
            return main().treKategorie;
        // Any name other than "tree" or "cd" means the file list.
        return name == QLatin1String("cd") ? static_cast<QWidget *>(main().lstBrenner) : main().lstFiles;
    }

    // The CD gets the category's three files, as a user adds them.
    void fillCD()
    {
        // Category 1 holds the three files init added, and adding the category to the CD must put
        // all three in the CD pane.
        main().Menus.mnuKat2CD->trigger();
        QCOMPARE(main().lstBrenner->rowCount(), 3);
    }

    void focus(QWidget *widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        // Focus arrives through events, so the check is retried until the widget holds it.
        QTRY_COMPARE(QApplication::focusWidget(), widget);
    }

private Q_SLOTS:
    // The engines start once for the whole test case, and each test's init then sets its burn
    // targets.
    void initTestCase() { QVERIFY(burnfixtures::startEngines()); }

    void init()
    {
        QVERIFY(openFreshLibrary());
        player() = PlayerState();
        playerRequests() = PlayerRequests();
        burnfixtures::burnToImages(env->path(QStringLiteral("data")), env->path(QStringLiteral("tmp")));
        burners().BurnerAvailable = true;
        // The burner count is taken from the recorder engine, so the enabling rules see the
        // recorders it reports.
        burners().BurnerCount = qint16(Burner()->DeviceCount());
        for (const char *name : {"a.wav", "b.wav", "c.wav"}) {
            const QString path = env->path(QLatin1String(name));
            // Each file is a real WAV and is added to category 1 under its base name: a, b or c.
            QVERIFY(audiofixtures::writeFile(path, audiofixtures::squareWav(3 * 44100, 8000)));
            addFile(QFileInfo(path).baseName(), path, 1, 3000);
        }
        // The name asked for after a burn is not given.
        setModalResponder([](QWidget *) { return int(QDialog::Rejected); });
        createWindow();
        InitSound();
        main().LoadControls(); // as the start fills the window
        main().show();
        // Key presses need an active window, so the test fails here rather than later in a key
        // check.
        QVERIFY(QTest::qWaitForWindowActive(&main()));
        QCOMPARE(main().lstFiles->rowCount(), 3);
    }

    void cleanup()
    {
        // Playback and burns are stopped and awaited before the window closes, so no job carries
        // into the next test.
        StopEverything(false);
        QVERIFY(burnfixtures::waitForBurnJobs());
        player() = PlayerState();
        closeAll();
    }

    void pictureButtonsNamed_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("pictureButtons");
        // The main window's 26 less the four it never shows.
        QTest::newRow("main window") << "frmMain" << 22;
        QTest::newRow("setup wizard") << "frmWizard" << 4; // two up-down controls
        QTest::newRow("update window") << "frmUpdate" << 4;
        QTest::newRow("burn wizard") << "frmBrennWiz" << 1;
    }

    void pictureButtonsNamed()
    {
        QFETCH(QString, form);
        QFETCH(int, pictureButtons);
        // The other forms are built fresh and owned by the unique_ptr, which destroys them at the
        // end of the row, while the main window belongs to the fixture.
        const std::map<QString, std::function<QWidget *()>> windows{
            {QStringLiteral("frmWizard"), [] { return new frmWizard; }},
            {QStringLiteral("frmUpdate"), [] { return new frmUpdate; }},
            {QStringLiteral("frmBrennWiz"), [] { return new frmBrennWiz; }},
        };
        std::unique_ptr<QWidget> opened;
        QWidget *shown = &main();
        if (form != QLatin1String("frmMain")) {
            opened.reset(windows.at(form)());
            shown = opened.get();
        }
        int found = 0;
        for (QAbstractButton *button : shown->findChildren<QAbstractButton *>()) {
            // Buttons without text count as picture buttons, and hidden ones are skipped to match
            // the counts in the data.
            if (!button->text().isEmpty() || button->isHidden())
                continue;
            ++found;
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
        }
        QCOMPARE(found, pictureButtons);
    }

    void keysRunTheirCommands_data()
    {
        QTest::addColumn<QString>("focused"); // tree, files or cd
        QTest::addColumn<QString>("state");   // stopped, playing (as the enabling rule reads it) or cd (filled)
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("item");
        // Ctrl+P starts play when stopped and pauses when playing, so the state column decides
        // which item must fire.
        const QKeySequence playPause(Qt::CTRL | Qt::Key_P);
        QTest::newRow("play") << "files"
                              << "stopped" << playPause << "mnuPStart";
        QTest::newRow("pause") << "files"
                               << "playing" << playPause << "mnuPPause";
        QTest::newRow("stop") << "files"
                              << "playing" << QKeySequence(Qt::CTRL | Qt::Key_Period) << "mnuPStop";
        QTest::newRow("next") << "files"
                              << "playing" << QKeySequence(Qt::CTRL | Qt::Key_Right) << "mnuPNext";
        QTest::newRow("previous") << "files"
                                  << "playing" << QKeySequence(Qt::CTRL | Qt::Key_Left) << "mnuPFirst";
        QTest::newRow("add to CD") << "files"
                                   << "stopped" << QKeySequence(Qt::CTRL | Qt::Key_D) << "mnuFile2CD";
        QTest::newRow("burn") << "files"
                              << "cd" << QKeySequence(Qt::CTRL | Qt::Key_B) << "mnuCDBrenn";
        QTest::newRow("search") << "files"
                                << "stopped" << QKeySequence(Qt::CTRL | Qt::Key_F) << "mnuSuch";
        QTest::newRow("add to CD, in the tree") << "tree"
                                                << "stopped" << QKeySequence(Qt::CTRL | Qt::Key_D) << "mnuKat2CD";
        QTest::newRow("search, in the tree") << "tree"
                                             << "stopped" << QKeySequence(Qt::CTRL | Qt::Key_F) << "mnuSuch";
        QTest::newRow("stop, in the tree") << "tree"
                                           << "playing" << QKeySequence(Qt::CTRL | Qt::Key_Period) << "mnuPStop";
        QTest::newRow("play, in the CD pane") << "cd"
                                              << "cd" << playPause << "mnuPStart";
        QTest::newRow("burn, in the CD pane") << "cd"
                                              << "cd" << QKeySequence(Qt::CTRL | Qt::Key_B) << "mnuCDBrenn";
        QTest::newRow("stop, in the CD pane") << "cd"
                                              << "playing" << QKeySequence(Qt::CTRL | Qt::Key_Period) << "mnuPStop";
    }

    void keysRunTheirCommands()
    {
        QFETCH(QString, focused);
        QFETCH(QString, state);
        QFETCH(QKeySequence, key);
        QFETCH(QString, item);
        // The "cd" state fills the CD and selects its first row, so play and burn are available
        // from the CD pane.
        if (state == QLatin1String("cd")) {
            fillCD();
            SetRowSelected(main().lstBrenner, 0);
        }
        main().lstFiles->selectAll();
        focus(pane(focused));
        if (state == QLatin1String("playing"))
            player().playComplete = false;
        main().MainTimer_Timer(); // the tick's enabling rule for that state

        QAction *command = main().findChild<QAction *>(item);
        QVERIFY(command);
        // Shown in its menu, which shows in the menu bar.
        QCOMPARE(command->shortcut(), key);
        // The first associated object must be the menu holding the item, and that menu must be
        // visible in the menu bar, so the user can see the key.
        QMenu *menu = qobject_cast<QMenu *>(command->associatedObjects().value(0));
        QVERIFY(menu && menu->actions().contains(command));
        QVERIFY(main().menuBar()->actions().contains(menu->menuAction()));
        QVERIFY(menu->menuAction()->isVisible());

        // One spy per keyed item, each attached before the key is pressed.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (QAction *keyed : keyedItems())
            spies.push_back(std::make_unique<QSignalSpy>(keyed, &QAction::triggered));
        // The key goes to whichever widget holds focus, as a real press would. Only the first key
        // of the sequence is sent, since every sequence here has one.
        QTest::keyClick(QApplication::focusWidget(), key[0].key(), key[0].keyboardModifiers());
        for (size_t i = 0; i < spies.size(); ++i)
            QCOMPARE(spies[i]->count(), keyedItems()[qsizetype(i)] == command ? 1 : 0);
    }

    // The test, shuffle and loop switches tell a screen reader whether they
    // are on, whether a click, Space or their menu item switched them.
    void switchesSayOnOrOff_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("test burn") << 10;
        QTest::newRow("shuffle") << 20;
        QTest::newRow("loop") << 21;
    }
    void switchesSayOnOrOff()
    {
        QFETCH(int, button);
        fillCD();
        main().lstFiles->selectAll();
        main().MainTimer_Timer();
        // Buttons 10, 20 and 21 pair with mnuTestMode, mnuPShuffle and mnuPEndlos, as chosen
        // below.
        QToolButton *toggle = main().Btn[size_t(button)];
        QVERIFY(toggle->isEnabled());
        // Reads the checked flag a screen reader gets. A tick runs before each read, so the state
        // is the one after the window's own update.
        const auto announced = [toggle] { return QAccessible::queryAccessibleInterface(toggle)->state().checked; };
        QVERIFY(!announced());
        QTest::mouseClick(toggle, Qt::LeftButton);
        main().MainTimer_Timer();
        QVERIFY(announced());
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Space);
        main().MainTimer_Timer();
        QVERIFY(!announced());
        QAction *item = button == 10 ? main().Menus.mnuTestMode
            : button == 20           ? main().Menus.mnuPShuffle
                                     : main().Menus.mnuPEndlos;
        // Triggering the item turns the switch on, after Space turned it off.
        item->trigger();
        main().MainTimer_Timer();
        QVERIFY(announced());
        QCOMPARE(item->isChecked(), true);
        item->trigger(); // left off for the tests after
        main().MainTimer_Timer();
        QVERIFY(!announced());
    }

    void tabWalksPanesToPlayer()
    {
        // The same choice in both lists: the player plays the pane Tab
        // passed last, the CD pane, and its buttons are the same for both.
        fillCD();
        main().lstBrenner->selectAll();
        main().lstFiles->selectAll();
        focus(main().treKategorie);
        main().MainTimer_Timer();
        QList<QWidget *> walked{main().treKategorie};
        // Tab is pressed at most 100 times until focus is back on the tree. If the walk never
        // returns, the check below fails.
        for (int i = 0; i < 100; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == walked.first())
                break;
            walked.append(QApplication::focusWidget());
        }
        QCOMPARE(QApplication::focusWidget(), main().treKategorie); // round the window and back

        // The panes, the CD pane's controls and toolbar, the player, and the
        // library's toolbar and view filter before the tree again.
        const CdOptionsChooser *options = main().cdOptions;
        QList<QWidget *> expected{main().treKategorie, main().lstFiles,   main().lstBrenner,
                                  main().cmbCDs,       options->cmbPause, options->cmbLevel};
        // Buttons join the expected order only when enabled, as disabled ones take no focus. 4,
        // 11, 19 and 22 stay out as hidden, and 0 to 3 come after the player buttons.
        for (int i : {5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 20, 21, 23, 24, 25, 0, 1, 2, 3}) {
            if (main().Btn[size_t(i)]->isEnabled())
                expected.append(main().Btn[size_t(i)]);
        }
        expected.append(main().cmbType);
        QCOMPARE(walked, expected);
        QVERIFY(walked.contains(main().Btn[12])); // play, with three files chosen

        // Tab on to the play button, and Space presses it.
        while (QApplication::focusWidget() != main().Btn[12])
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The spy is set once Tab reaches play. The first track reported must be a.wav, the first
        // of the CD pane's files.
        QSignalSpy tracks(&playerService(), &PlayerService::trackChanged);
        QTest::keyClick(main().Btn[12], Qt::Key_Space);
        QTRY_VERIFY(!tracks.isEmpty());
        QCOMPARE(QFileInfo(tracks.first().first().toString()).fileName(), QStringLiteral("a.wav"));
    }
};

QTEST_MAIN(tst_MainWindowKeys)
#include "tst_mainwindowkeys.moc"
