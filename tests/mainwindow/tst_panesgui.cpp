// The main window as a user sees it with a small library: file list, CD
// pane with a track held twice and a Normalize mark, the times, and the
// player buttons for one selected track. The picture goes to the folder in
// QUILLORA_SHOTS (or the test's own folder); run under xvfb-run to see it.
#include "audiofixtures.h"
#include "categoryfixture.h"
#include "testenv.h"

#include "audio/playerstate.h"
#include "cdimages/cdimagestate.h"
#include "core/texts.h"
#include "library/librarystate.h"
#include "listrows.h"
#include "ui/cdimages/cdtracklistmodel.h"
#include "ui/cdimages/cdtracklistview.h"
#include "ui/library/entrylistmodel.h"
#include "ui/library/filelistview.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/playercontrols.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

using namespace Fixture;

namespace {
// What a column's widest shown item needs.
int contentWidth(QTreeView *list, int column)
{
    // The cast reaches the public base declaration of sizeHintForColumn, because QTreeView
    // redeclares it as protected; the call is still virtual, so the tree view's own override does
    // the measuring.
    return static_cast<QAbstractItemView *>(list)->sizeHintForColumn(column);
}
} // namespace

// Each test builds a real frmMain over a library filled through the fixtures, then checks what the
// panes, labels and buttons show, and some of how they draw.
class tst_PanesGui : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowWithLibrary()
    {
        // The environment lives for the whole test: the tones are written into its folder, and the
        // picture goes there when no shots folder is set.
        TestEnvironment env;
        QVERIFY(openLibrary());
        library().currentCategory = 1;
        // Dropping the hit collection and replacing the player state keeps anything left by an
        // earlier test out of the window's first fill.
        library().colHits.reset();
        player() = PlayerState();
        QList<qint32> files;
        // Each tone is i seconds long: for i = 2, 176400 samples over 2 channels at 44100 Hz give
        // 2 s. Each is stored with the same length in milliseconds.
        for (int i = 1; i <= 3; ++i) {
            QVector<qint16> samples(44100 * 2 * i, qint16(1000));
            const QString path = env.path(QStringLiteral("tone%1.wav").arg(i));
            QVERIFY(audiofixtures::writeFile(path, audiofixtures::pcm16Wav(samples, 2, 44100)));
            files.append(addFile(QStringLiteral("Tone %1").arg(i), path, 1, 1000 * i));
        }
        // The link makes the file list's fourth row, next to the three tones.
        addLink(QStringLiteral("Radio"), QStringLiteral("http://radio.example.org"), 1);
        // CD 1 holds files[1] at positions 1 and 3 and files[2] at 2, so its tracks add up to 2 s
        // + 3 s + 2 s = 7 s.
        addTrack(1, files[1], 1);
        addTrack(1, files[2], 2);
        addTrack(1, files[1], 3);
        // The mark on position 2 is what makes the second row checked below.
        value(QStringLiteral("UPDATE CDFiles SET Normalize=-1 WHERE Pos=2"));
        value(QStringLiteral("UPDATE CDProf SET \"Time\"=7000 WHERE Nr=1"));

        frmMain window;
        setMainWindow(&window);
        // The main timer is stopped right after, so the single tick at the end of the setup is the
        // only one, and nothing changes between the checks.
        window.LoadControls(); // as the start fills the window
        window.MainTimer->stop();
        window.show();
        // Fills the CD pane from the current CD.
        window.cmbCDs_Click();
        QCOMPARE(window.lstFiles->rowCount(), 4);
        // Selects the first row whose entry has a sound, which skips the link; the break keeps it
        // to one selected track.
        for (int i = 0; i < window.lstFiles->rowCount(); ++i) {
            if (window.lstFiles->entries()->entry(i).sound) {
                SetRowSelected(window.lstFiles, i);
                break;
            }
        }
        // The active pane must be the file list before the tick, so the buttons follow its
        // one-track selection.
        window.ActivePane = window.lstFiles;
        window.MainTimer_Timer();

        QCOMPARE(window.lstFiles->model()->headerData(0, Qt::Horizontal).toString(), LoadText(4069));
        QCOMPARE(window.lstFiles->model()->headerData(1, Qt::Horizontal).toString(), LoadText(4070));
        QCOMPARE(window.lstBrenner->rowCount(), 3);
        // The third row keeps its own position and the file it shares with the first row, so the
        // duplicate is not folded away.
        QCOMPARE(window.lstBrenner->tracks()->place(2).position, 3);
        QCOMPARE(window.lstBrenner->tracks()->place(2).fileNr, files[1]);
        QCOMPARE(RowData(window.lstBrenner, 1, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(window.lblInfo[1]->text(), QStringLiteral("00:11")); // and two pauses of 2 s
        QVERIFY(!window.lblInfo[2]->text().isEmpty());
        // These button states follow the one-selected, stopped case: play and button 21 are on,
        // and buttons 20, 15 and 18 are off.
        QVERIFY(window.Btn[12]->isEnabled());
        QVERIFY(window.Btn[21]->isEnabled());
        QVERIFY(!window.Btn[20]->isEnabled());
        QVERIFY(!window.Btn[15]->isEnabled());
        QVERIFY(!window.Btn[18]->isEnabled());

        const QString folder =
            qEnvironmentVariableIsSet("QUILLORA_SHOTS") ? qEnvironmentVariable("QUILLORA_SHOTS") : env.root();
        QDir().mkpath(folder);
        // save returns false when the file cannot be written, which fails the test.
        QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("panes.png"))));
        // The window is unregistered before it goes out of scope.
        setMainWindow(nullptr);
        closeLibrary();
    }

    // A long title with no performer: at the smallest and the old largest
    // size the title column takes what the narrow columns leave, and shows
    // the whole title.
    void titleTakesTheRoom_data()
    {
        QTest::addColumn<int>("width");
        // 800 is the smallest size, and 1024 is the old largest one.
        QTest::newRow("800") << 800;
        QTest::newRow("1024") << 1024;
    }

    void titleTakesTheRoom()
    {
        QFETCH(int, width);
        TestEnvironment env;
        QVERIFY(openLibrary());
        library().currentCategory = 1;
        library().colHits.reset();
        const QString path = env.path(QStringLiteral("tone.wav"));
        QVERIFY(audiofixtures::writeFile(path, audiofixtures::pcm16Wav(QVector<qint16>(4410, 0), 2, 44100)));
        addTrack(1, addFile(QStringLiteral("Artista - Título largo"), path, 1, 1000), 1);
        {
            // The inner scope destroys the window before the library closes.
            frmMain window;
            setMainWindow(&window);
            window.MainTimer->stop();
            window.show();
            // The height keeps 4:3: for 800 wide it is 600.
            window.resize(width, 768 * width / 1024);
            LoadHitCollection();
            window.cmbCDs_Click();
            // Lets the pending layout and resize events run, so the column widths have settled
            // before they are read.
            QCoreApplication::processEvents();
            for (QTreeView *list :
                 {static_cast<QTreeView *>(window.lstFiles), static_cast<QTreeView *>(window.lstBrenner)}) {
                // The title is column 0 in the file list and column 1 in the track list; the
                // performer sits three columns to the right (3 or 4).
                const int title = list == window.lstFiles ? 0 : 1;
                const int performer = title + 3;
                int used = 0;
                // Hidden columns count as zero. The visible columns together must reach the
                // viewport's width, so no gap is left at the right.
                for (int column = 0; column < list->header()->count(); ++column)
                    used += list->isColumnHidden(column) ? 0 : list->columnWidth(column);
                QVERIFY(used >= list->viewport()->width());
                QVERIFY2(list->columnWidth(title) >= contentWidth(list, title),
                         qPrintable(QStringLiteral("%1: %2 < %3")
                                        .arg(list->objectName())
                                        .arg(list->columnWidth(title))
                                        .arg(contentWidth(list, title))));
                // With no performer text, the performer column stays at its header's size hint,
                // and the title gets the rest.
                QCOMPARE(list->columnWidth(performer), list->header()->sectionSizeHint(performer));
            }
            // A larger window: the title column takes the new room.
            const int before = window.lstFiles->columnWidth(0);
            window.resize(1600, 900);
            QCoreApplication::processEvents();
            // header length minus the title column is what all the other columns take. The title
            // must then fill the viewport exactly.
            const int others = window.lstFiles->header()->length() - window.lstFiles->columnWidth(0);
            QVERIFY(window.lstFiles->columnWidth(0) > before);
            QCOMPARE(window.lstFiles->columnWidth(0), window.lstFiles->viewport()->width() - others);
            setMainWindow(nullptr);
        }
        closeLibrary();
    }

    // Tab into the CD pane's track list: the list shows that it has the keys.
    void keyboardFocusIsVisible()
    {
        TestEnvironment env;
        QVERIFY(openLibrary());
        {
            frmMain window;
            setMainWindow(&window);
            window.MainTimer->stop();
            window.show();
            // Focus is only painted in the active window, so the test waits until the window is
            // active.
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            window.treKategorie->setFocus(Qt::MouseFocusReason);
            // The loop tabs into the track list from the category tree, then back into the tree
            // from the track list.
            for (QAbstractItemView *list : {static_cast<QAbstractItemView *>(window.lstBrenner),
                                            static_cast<QAbstractItemView *>(window.treKategorie)}) {
                QWidget *other =
                    list == window.treKategorie ? static_cast<QWidget *>(window.lstBrenner) : window.treKategorie;
                // Moving focus to the other widget first means the picture taken next shows the
                // list without focus. Tabbing in must then change how the list is drawn.
                other->setFocus(Qt::TabFocusReason);
                QVERIFY(other->hasFocus());
                const QImage without = list->grab().toImage();
                list->setFocus(Qt::TabFocusReason);
                QVERIFY(list->hasFocus());
                QVERIFY2(list->grab().toImage() != without, qPrintable(list->objectName()));
            }
            setMainWindow(nullptr);
        }
        closeLibrary();
    }
};

QTEST_MAIN(tst_PanesGui)
#include "tst_panesgui.moc"
