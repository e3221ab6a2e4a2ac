// Library entries on a disk that is not plugged in: kept, shown as
// unavailable, and selecting or playing one says the volume is away.
#include "categoryfixture.h"
#include "fakemounts.h"
#include "mainwindowfixture.h"

#include "audio/playerstate.h"
#include "core/texts.h"
#include "library/addsoundfile.h"
#include "library/librarystate.h"
#include "listrows.h"
#include "ui/library/filelistview.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/mainwindow.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

using namespace Fixture;

class tst_UnreachableVolume : public QObject, private MainWindowFixture {
    Q_OBJECT

private:
    // Fake mount table written to the environment's mountinfo path; cleanup resets it before the
    // windows close.
    std::unique_ptr<FakeMounts> mounts;
    // usb is the stick's mount point; away is the full path of the file on it and here the full
    // path of the file in the music folder.
    QString usb, away, here;
    // Number addImage gave the image whose two tracks the play test expects to survive.
    qint32 cd = 0;

    int row(const QString &title) { return RowOf(main().lstFiles, title); }

    // A single click first, then a double click at the same point on the viewport, both at the
    // centre of the titled row.
    void doubleClick(const QString &title)
    {
        const int listed = row(title);
        QVERIFY(listed >= 0);
        const QPoint at = RowRect(main().lstFiles, listed).center();
        QTest::mouseClick(main().lstFiles->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(main().lstFiles->viewport(), Qt::LeftButton, {}, at);
    }

    // Expected text of the box: the mount point and then the file path, set between three loaded
    // text pieces.
    QString volumeMessage() const { return LoadText(8020) + usb + LoadText(8021) + away + LoadText(8022); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(openFreshLibrary());
        mounts = std::make_unique<FakeMounts>(env->path("mountinfo"));
        usb = env->path("media/usb");
        const FakeMounts::Mount stick{usb, "exfat", "/dev/sdz1"};
        // The stick is listed as mounted while both files are made and added, so away.mp3 is added
        // while its volume is present.
        mounts->setMounts({stick});
        away = makeFile(usb, "away.mp3");
        here = makeFile(env->path("music"), "here.mp3");
        QVERIFY(AddSoundFile(away));
        QVERIFY(AddSoundFile(here));
        cd = addImage("Stick");
        addTrack(cd, 1, 1);
        addTrack(cd, 2, 2);
        // Unplugged: its mount point is left as an empty folder.
        mounts->setMounts({});
        // Removing and remaking the folder leaves the mount point present but empty, so away.mp3
        // no longer exists there.
        QVERIFY(QDir(usb).removeRecursively());
        QVERIFY(QDir().mkpath(usb));
        // Cleared so each test starts with no missing-file warning yet given.
        library().MissingFileWarned = false;
        // A fresh player state, so playComplete starts out false for the play test.
        player() = PlayerState();
        createWindow();
        main().MainTimer->stop();
        main().show();
        LoadHitCollection();
    }

    void cleanup()
    {
        mounts.reset();
        closeAll();
    }

    // The missing file is drawn in the palette's disabled text colour in columns 0 and 3 and gets
    // a tooltip; the present file keeps another colour and has no tooltip.
    void shownAsUnavailable()
    {
        const QAbstractItemModel *rows = main().lstFiles->model();
        const int gone = row("away");
        const int present = row("here");
        QVERIFY(gone >= 0 && present >= 0);
        const QColor grey = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        QCOMPARE(rows->index(gone, 0).data(Qt::ForegroundRole).value<QColor>(), grey);
        QCOMPARE(rows->index(gone, 3).data(Qt::ForegroundRole).value<QColor>(), grey);
        QCOMPARE(rows->index(gone, 0).data(Qt::ToolTipRole).toString(), LoadText(8023));
        QVERIFY(rows->index(present, 0).data(Qt::ForegroundRole).value<QColor>() != grey);
        QVERIFY(rows->index(present, 0).data(Qt::ToolTipRole).toString().isEmpty());
    }

    // Double-clicking selects and plays it: one message, and the entry and
    // its track stay.
    void playingSaysTheVolumeIsAway()
    {
        doubleClick("away");
        // QTRY keeps running the event loop until the single message box has been recorded.
        QTRY_COMPARE(env->boxes.size(), 1);
        QCOMPARE(env->boxes.first().text, volumeMessage());
        QCOMPARE(env->boxes.first().title, LoadText(1001));
        QTRY_VERIFY(player().playComplete);
        // Files and the image's tracks still hold both numbers, so the entry on the absent volume
        // was not deleted.
        QCOMPARE(column("SELECT Nr FROM Files ORDER BY Nr"), QString("1,2"));
        QCOMPARE(column("SELECT FileNr FROM CDFiles WHERE CDNr=? ORDER BY Pos", {cd}), QString("1,2"));
        QVERIFY(row("away") >= 0);
        // Still one box after play completes, so the volume message is not shown a second time.
        QCOMPARE(env->boxes.size(), 1);
    }
};

QTEST_MAIN(tst_UnreachableVolume)
#include "tst_unreachablevolume.moc"
