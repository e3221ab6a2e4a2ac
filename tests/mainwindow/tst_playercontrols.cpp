// The player's toolbars and menu: the enabling rule, and the commands
// playing real files through the "test" output (faster than real time, so
// every step acts on the player's own position events).
#include "audiofixtures.h"
#include "categoryfixture.h"
#include "testenv.h"

#include "audio/mediaengines.h"
#include "audio/playback.h"
#include "audio/playerservice.h"
#include "audio/playlisttracks.h"
#include "audio/volume.h"
#include "audio/wavplay.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "library/hitcollection.h"
#include "library/librarystate.h"
#include "library/playbackhooks.h"
#include "listrows.h"
#include "ui/audio/playlistwindow.h"
#include "ui/library/filelistview.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/playercontrols.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace Fixture;

// Each test gets a fresh folder, a library holding three 3-second tones a, b and c in category 1,
// and a new window. Which files played, and in what order, is read back from the debug log.
class tst_PlayerControls : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    // window is destroyed before setMainWindow(nullptr) in cleanup and in the stored-volume test.
    std::unique_ptr<frmMain> window;
    QStringList paths;
    // Kept so cleanup can disconnect the handler, and it cannot fire during a later test.
    QMetaObject::Connection onPosition;

    frmMain &main() { return *window; }

    // A tone of the given seconds.
    QString makeWav(const QString &name, int seconds)
    {
        const QString path = env->path(name);
        // An empty path signals a failed write; init checks for it.
        return audiofixtures::writeFile(path, audiofixtures::squareWav(seconds * 44100, 8000)) ? path : QString();
    }

    // The state whose picture a button shows now (-1: none of them).
    int buttonState(int index)
    {
        const QIcon icon = main().Btn[size_t(index)]->icon();
        // Buttons up to 11 take their pictures from the top sets at index + 1, the others from the
        // bottom sets at index − 11. Button 12, for example, is bottom picture 1. State 2 is the
        // one the enabling test pairs with a disabled button.
        const PictureSets &sets = index <= 11 ? main().TopIcons : main().BotIcons;
        for (int state = 0; state < 3; ++state) {
            const QPixmap picture = sets[size_t(state)].ListImage(index <= 11 ? index + 1 : index - 11);
            if (icon.pixmap(picture.size()).toImage() == picture.toImage())
                return state;
        }
        return -1;
    }

    void selectRows(std::initializer_list<int> rows)
    {
        // Clearing first leaves exactly the given rows selected.
        main().lstFiles->clearSelection();
        for (int row : rows)
            SetRowSelected(main().lstFiles, row);
    }

    QString logText() const
    {
        QFile log(env->path(QStringLiteral("debug.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // The files started, in order, from the "Playing" lines of the log.
    QStringList played() const
    {
        QStringList names;
        // MultilineOption makes $ match at each line end, so every "Playing" line is a match. The
        // regex is static, so it is compiled once.
        static const QRegularExpression line(QStringLiteral(": Playing (.*)$"), QRegularExpression::MultilineOption);
        auto it = line.globalMatch(logText());
        while (it.hasNext())
            names.append(QFileInfo(it.next().captured(1).trimmed()).fileName());
        return names;
    }

    // The play command returns at once; the selection plays on from the
    // player's events until its queue ends.
    static bool selectionPlayed()
    {
        // Both conditions must hold: the queue has stopped running and the player reports the play
        // complete. The wait gives up after 30 s.
        return QTest::qWaitFor([] { return !playerService().queueRunning() && IsPlayComplete(); }, 30000);
    }

    // Runs action on the first position event of the n-th track started.
    void onTrackPosition(int track, const std::function<void()> &action)
    {
        // The flag is shared by every copy of the lambda, so the action runs once. It runs on the
        // first status update after the log holds exactly track "Playing" lines: with track 2,
        // that is once a and b have started.
        auto fired = std::make_shared<bool>(false);
        onPosition = connect(Engines()->wavPlay, &WavPlay::StatusUpdate, this, [this, track, action, fired] {
            if (*fired || played().size() != track)
                return;
            *fired = true;
            action();
        });
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        appState().DebugMode = true;
        // The log must be open with debug mode on, or no "Playing" lines are written and played()
        // stays empty.
        OpenDebugLog(env->path(QStringLiteral("debug.log")));
        QVERIFY(openLibrary());
        LoadEngines();
        player() = PlayerState();
        playerRequests() = PlayerRequests();
        library().currentCategory = 1;
        library().colHits.reset();
        paths.clear();
        for (const char *name : {"a.wav", "b.wav", "c.wav"}) {
            paths.append(makeWav(QLatin1String(name), 3));
            QVERIFY(!paths.last().isEmpty());
            // Each tone is stored with its real length of 3000 ms, under its base name, so a.wav
            // becomes "a".
            addFile(QFileInfo(paths.last()).baseName(), paths.last(), 1, 3000);
        }
        window = std::make_unique<frmMain>();
        setMainWindow(window.get());
        InitSound();
        main().LoadControls(); // as the start fills the window
        // With the timer stopped, ticks come only from the tests calling MainTimer_Timer.
        main().MainTimer->stop();
        main().show();
        QCOMPARE(main().lstFiles->rowCount(), 3);
        main().ActivePane = main().lstFiles;
    }

    void cleanup()
    {
        // Disconnecting first means stopping the sound cannot run a test's action.
        disconnect(onPosition);
        sndStop(false);
        window.reset();
        setMainWindow(nullptr);
        closeLibrary();
        CloseDebugLog();
        // Tests that write what is heard into a file set this variable; unsetting it returns later
        // tests to the default output.
        qunsetenv("QUILLORA_AUDIO");
        // The environment goes last, after the debug log in its folder has been closed.
        env.reset();
    }

    void enablingRule_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("paused");
        // States of buttons 12 13 14 15 16 17 18 20 21 23.
        QTest::addColumn<QList<int>>("states");
        // In each row, 2 goes with a disabled button and menu item, and 0 or 1 with an enabled
        // one.
        QTest::newRow("none, stopped") << 0 << true << false << QList<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 0};
        QTest::newRow("one, stopped") << 1 << true << false << QList<int>{0, 2, 2, 2, 2, 2, 2, 2, 0, 0};
        QTest::newRow("two, stopped") << 2 << true << false << QList<int>{0, 2, 2, 2, 2, 2, 2, 0, 0, 0};
        QTest::newRow("none, playing") << 0 << false << false << QList<int>{1, 0, 0, 2, 0, 0, 2, 2, 2, 2};
        QTest::newRow("one, playing") << 1 << false << false << QList<int>{1, 0, 0, 2, 0, 0, 2, 2, 0, 2};
        QTest::newRow("two, playing") << 2 << false << false << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 2};
        QTest::newRow("none, paused") << 0 << false << true << QList<int>{1, 1, 0, 2, 2, 2, 2, 2, 2, 2};
        QTest::newRow("one, paused") << 1 << false << true << QList<int>{1, 1, 0, 2, 2, 2, 2, 2, 0, 2};
        QTest::newRow("two, paused") << 2 << false << true << QList<int>{1, 1, 0, 0, 2, 2, 0, 0, 0, 2};
    }

    void enablingRule()
    {
        QFETCH(int, selected);
        QFETCH(bool, stopped);
        QFETCH(bool, paused);
        QFETCH(QList<int>, states);
        if (selected == 1)
            selectRows({1});
        else if (selected == 2)
            selectRows({0, 2});
        // The flags are set only for the update, then put back, so the rest of the test and
        // cleanup see a stopped player.
        player().playComplete = stopped;
        player().Paused = paused;
        UpdatePlayControls();
        player().playComplete = true;
        player().Paused = false;
        QCOMPARE(int(countTracksToPlay()), selected);
        const int buttons[] = {12, 13, 14, 15, 16, 17, 18, 20, 21, 23};
        const MainMenus &m = main().Menus;
        QAction *items[] = {m.mnuPStart, m.mnuPPause, m.mnuPStop,    m.mnuPNext,   m.mnuPVor,
                            m.mnuPBack,  m.mnuPFirst, m.mnuPShuffle, m.mnuPEndlos, nullptr};
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(buttonState(buttons[i]), states[i]);
            QCOMPARE(main().Btn[size_t(buttons[i])]->isEnabled(), states[i] != 2);
            if (items[i])
                QCOMPARE(items[i]->isEnabled(), states[i] != 2);
        }
        // The play-list item is on only while stopped, and renaming only with exactly one row
        // selected.
        QCOMPARE(m.mnuPList->isEnabled(), stopped);
        QCOMPARE(m.mnuFileRen->isEnabled(), selected == 1);
    }

    void linksDoNotCount()
    {
        addLink(QStringLiteral("site"), QStringLiteral("http://example.org"), 1);
        // Reloading the hit collection puts the link into the list, so selectAll picks it too, and
        // it still adds nothing to the count of 3.
        LoadHitCollection();
        main().lstFiles->selectAll();
        QCOMPARE(int(countTracksToPlay()), 3);
    }

    void shuffleAndLoopFollowSelection()
    {
        selectRows({0, 1});
        // The update enables buttons 20 and 21 for the two rows; click does nothing on a disabled
        // button.
        UpdatePlayControls();
        main().Btn[20]->click();
        main().Btn[21]->click();
        QVERIFY(player().Shuffle);
        QVERIFY(player().Endless);
        QVERIFY(main().Menus.mnuPShuffle->isChecked());
        QCOMPARE(buttonState(20), 1);
        selectRows({1});
        // One row is too few for shuffle, so the tick turns it off but keeps endless play. With no
        // rows at all, the next tick turns endless off too.
        main().MainTimer_Timer();
        QVERIFY(!player().Shuffle);
        QVERIFY(!main().Menus.mnuPShuffle->isChecked());
        QCOMPARE(buttonState(20), 2);
        QVERIFY(player().Endless);
        main().lstFiles->clearSelection();
        main().MainTimer_Timer();
        QVERIFY(!player().Endless);
        QVERIFY(!main().Menus.mnuPEndlos->isChecked());
    }

    void volumeEnds_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("downEnabled");
        QTest::addColumn<bool>("upEnabled");
        QTest::addColumn<int>("focused"); // -1: neither
        // At 0, button 24 is off and focus moves to 25. At 100, button 25 is off and focus moves
        // to 24. At 50, focus stays where it was.
        QTest::newRow("0") << "0" << false << true << 25;
        QTest::newRow("50") << "50" << true << true << -1;
        QTest::newRow("100") << "100" << true << false << 24;
    }

    void volumeEnds()
    {
        QFETCH(QString, shown);
        QFETCH(bool, downEnabled);
        QFETCH(bool, upEnabled);
        QFETCH(int, focused);
        // Focus starts on the file list, so a move to a button shows up.
        main().lstFiles->setFocus();
        main().lblVol->setText(shown);
        UpdateVolumeButtons();
        QCOMPARE(main().Btn[24]->isEnabled(), downEnabled);
        QCOMPARE(main().Btn[25]->isEnabled(), upEnabled);
        if (focused >= 0)
            QCOMPARE(main().focusWidget(), main().Btn[size_t(focused)]);
        else
            QCOMPARE(main().focusWidget(), main().lstFiles);
    }

    void pauseWhileStoppedDoesNothing()
    {
        // The button is enabled by hand so the click reaches its handler, and pausing with nothing
        // playing must still leave Paused unset.
        main().Btn[13]->setEnabled(true);
        Btn_Click(13);
        QVERIFY(!player().Paused);
    }

    void commandsWithNothingSelected()
    {
        // With nothing selected, play, next and first each return without starting anything, and
        // no "Playing" line is logged.
        Btn_Click(12);
        QVERIFY(selectionPlayed());
        Btn_Click(15);
        Btn_Click(18);
        QVERIFY(selectionPlayed());
        QVERIFY(IsPlayComplete());
        QVERIFY(played().isEmpty());
    }

    void playsSelectionInOrder()
    {
        selectRows({0, 2});
        Btn_Click(12);
        QVERIFY(selectionPlayed());
        QVERIFY(IsPlayComplete());
        QCOMPARE(played(), QStringList({"a.wav", "c.wav"}));
        const QString log = logText();
        // The log must show the click, then the play menu starting and stopping, then a's play
        // line before c's.
        const qsizetype clicked = log.indexOf(QStringLiteral("Play Button Clicked"));
        const qsizetype start = log.indexOf(QStringLiteral("Start Playmenu"));
        const qsizetype stop = log.indexOf(QStringLiteral("Stop Playmenu"));
        const qsizetype first = log.indexOf(QStringLiteral("HitSound [s00%1] a - Play").arg(1));
        const qsizetype second = log.indexOf(QStringLiteral("] c - Play ***"));
        QVERIFY(clicked >= 0 && clicked < start && start < stop && stop < first && first < second);
    }

    void pauseAndResume()
    {
        selectRows({0});
        bool pausedSeen = false;
        // Pauses at a's first position event, records the paused state, and presses play 50 ms
        // later from the event loop, so a plays to its end only once.
        onTrackPosition(1, [this, &pausedSeen] {
            Btn_Click(13);
            pausedSeen = player().Paused;
            // Play while paused resumes the same track.
            QTimer::singleShot(50, this, [] { Btn_Click(12); });
        });
        Btn_Click(12);
        QVERIFY(selectionPlayed());
        QVERIFY(pausedSeen);
        QVERIFY(!player().Paused);
        QCOMPARE(played(), QStringList({"a.wav"}));
    }

    void nextEndsTheTrack()
    {
        selectRows({0, 1, 2});
        // Next during a ends it early, the queue goes on through b and c, and the NextTrack
        // request is still set afterwards.
        onTrackPosition(1, [] { Btn_Click(15); });
        Btn_Click(12);
        QVERIFY(selectionPlayed());
        QCOMPARE(played(), QStringList({"a.wav", "b.wav", "c.wav"}));
        QVERIFY(logText().contains(QStringLiteral("PlayNext Playmenu")));
        QVERIFY(playerRequests().NextTrack);
    }

    void firstStartsOver()
    {
        selectRows({0, 1});
        // First during b restarts the selection, giving a, b, a, b. The flag keeps the second b
        // from restarting it again.
        onTrackPosition(2, [] { Btn_Click(18); });
        Btn_Click(12);
        QVERIFY(selectionPlayed());
        QCOMPARE(played(), QStringList({"a.wav", "b.wav", "a.wav", "b.wav"}));
    }

    void stopEndsEverything()
    {
        selectRows({0, 1, 2});
        // Stop during a ends the whole queue, so b and c never start.
        onTrackPosition(1, [] { Btn_Click(14); });
        Btn_Click(12);
        QVERIFY(selectionPlayed());
        QVERIFY(IsPlayComplete());
        QCOMPARE(played(), QStringList({"a.wav"}));
    }

    void quickPressesLeaveOnePlayLoop()
    {
        selectRows({0, 1});
        onTrackPosition(1, [this] {
            // The three zero-delay presses run after the handler returns, in the order play,
            // first, next. Whatever they cut short, no "Play ERROR" may be logged, and b must play
            // last.
            QTimer::singleShot(0, this, [] { Btn_Click(12); });
            QTimer::singleShot(0, this, [] { Btn_Click(18); });
            QTimer::singleShot(0, this, [] { Btn_Click(15); });
        });
        Btn_Click(12);
        QVERIFY(selectionPlayed());
        QVERIFY(IsPlayComplete());
        QVERIFY(!logText().contains(QStringLiteral("Play ERROR")));
        const QStringList names = played();
        // Whatever was cut short, the last selection ran to its end once.
        QVERIFY2(names.size() >= 2 && names.last() == QLatin1String("b.wav"), qPrintable(names.join(',')));
        QCOMPARE(names.count(QStringLiteral("b.wav")) >= 1, true);
    }

    void shuffleClearedWhileSingleTrackPlays()
    {
        selectRows({0, 1});
        UpdatePlayControls();
        main().Btn[20]->click();
        QVERIFY(player().Shuffle);
        onTrackPosition(1, [this] {
            // Narrowing the selection to one row while a plays, then ticking, clears shuffle even
            // though the player is running.
            selectRows({0});
            main().MainTimer_Timer();
        });
        Btn_Click(12);
        QVERIFY(selectionPlayed());
        QVERIFY(!player().Shuffle);
    }

    // The window opens showing the volume the last run left, so the
    // volume buttons act on the real level. Start-up loads the window
    // before the sound.
    void volumeLabelShowsTheStoredVolume()
    {
        // The window is rebuilt after the volume is set to 50, so the new label must read the
        // stored level rather than a default.
        window.reset();
        setMainWindow(nullptr);
        SetWaveVolume(50);
        window = std::make_unique<frmMain>();
        setMainWindow(window.get());
        InitSound();
        QCOMPARE(main().lblVol->text(), QStringLiteral("50"));
        UpdateVolumeButtons();
        QVERIFY(main().Btn[24]->isEnabled());
        QVERIFY(main().Btn[25]->isEnabled());
    }

    void volumeHalvesWhatIsHeard()
    {
        const QString heard = env->path(QStringLiteral("heard.wav"));
        // With a "wav:" value, what the player outputs is written to that file, so the test can
        // measure it.
        qputenv("QUILLORA_AUDIO", ("wav:" + heard).toUtf8());
        SetWaveVolume(100);
        player().Volume = 100;
        main().lblVol->setText(QStringLiteral("100"));
        // Five presses take the label from 100 to 50, 10 per press.
        for (int i = 0; i < 5; ++i)
            Btn_Click(24);
        QCOMPARE(main().lblVol->text(), QStringLiteral("50"));
        selectRows({0});
        Btn_Click(12);
        QVERIFY(selectionPlayed());
        QVector<qint16> samples;
        QVERIFY(audiofixtures::readSamples(heard, samples));
        QVERIFY(!samples.isEmpty());
        int peak = 0;
        for (qint16 sample : samples)
            peak = qMax(peak, qAbs(int(sample)));
        // Half of the 8000 the tones are written with is 4000, the middle of the accepted band.
        QVERIFY2(peak > 3400 && peak < 4600, qPrintable(QString::number(peak)));
    }

    void forwardSkipsTwoSeconds()
    {
        const QString heard = env->path(QStringLiteral("heard.wav"));
        qputenv("QUILLORA_AUDIO", ("wav:" + heard).toUtf8());
        selectRows({0});
        onTrackPosition(1, [] { Btn_Click(16); });
        Btn_Click(12);
        QVERIFY(selectionPlayed());
        QVector<qint16> samples;
        int channels = 0, rate = 0;
        QVERIFY(audiofixtures::readSamples(heard, samples, &channels, &rate));
        QVERIFY(channels > 0 && rate > 0);
        // Seconds heard are samples ÷ channels ÷ rate: 88200 samples in stereo at 44100 Hz make 1
        // s.
        const double seconds = double(samples.size()) / channels / rate;
        // Three seconds of sound less the two skipped.
        QVERIFY2(seconds > 0.6 && seconds < 1.6, qPrintable(QString::number(seconds)));
    }

    // Deleting the CD pane's image stops the player, whatever it plays: here
    // the play list, stopped on its first track by a click on the button.
    void deletingTheImageStopsThePlayList()
    {
        // The image holds file 1. Choosing it in the combo and loading the pane enables button 7.
        const qint32 image = addImage(QStringLiteral("Mix"));
        addTrack(image, 1, 1);
        main().cmbCDs_Load();
        main().cmbCDs->setCurrentIndex(main().cmbCDs->findText(QStringLiteral("Mix")));
        main().cmbCDs_Click();
        main().UpdateCDButtons();
        QVERIFY(main().Btn[7]->isEnabled());
        ShowPlayListWindow(&main());
        std::unique_ptr<frmPlayList> list(PlayListWindow());
        selectRows({0, 1, 2});
        list->addFileListSelection();
        QCOMPARE(PlayListTracks().Count(), 3);
        // The queued Ok answers the message that button 7 raises.
        env->answers.enqueue(MsgAnswer::Ok);
        onTrackPosition(1, [this] { QTest::mouseClick(main().Btn[7], Qt::LeftButton); });
        Btn_Click(12);
        QVERIFY(selectionPlayed());
        QVERIFY(IsPlayComplete());
        QCOMPARE(played(), QStringList({"a.wav"}));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM CDProf WHERE Nr=?"), {image}).toInt(), 0);
        // The play list is dropped, so its tracks do not reach the next test.
        player().PlayListTracks.reset();
    }

    void cdPanePlaysItsSelectedRow()
    {
        const qint32 cd = 1;
        // Row 1 of the pane holds file 3, which is c.wav.
        addTrack(cd, 1, 1);
        addTrack(cd, 3, 2);
        main().cmbCDs_Click();
        QCOMPARE(main().lstBrenner->rowCount(), 2);
        main().lstBrenner->selectRow(1);
        // With the CD pane active, the play command takes its row from the pane, not from the file
        // list.
        main().ActivePane = main().lstBrenner;
        mnuPStart_Click();
        QVERIFY(selectionPlayed());
        QCOMPARE(played(), QStringList({"c.wav"}));
    }
};

QTEST_MAIN(tst_PlayerControls)
#include "tst_playercontrols.moc"
