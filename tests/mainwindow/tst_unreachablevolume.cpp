// Library entries on a disk that is not plugged in: kept, shown as
// unavailable, and selecting or playing one says the volume is away.
#include "categoryfixture.h"
#include "fakemounts.h"
#include "mainwindowfixture.h"

#include "audio/playerstate.h"
#include "core/texts.h"
#include "library/addsoundfile.h"
#include "library/librarystate.h"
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
    std::unique_ptr<FakeMounts> mounts;
    QString usb, away, here;
    qint32 cd = 0;

    QTreeWidgetItem *row(const QString &title)
    {
        const QList<QTreeWidgetItem *> found = main().lstFiles->findItems(title, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }

    void doubleClick(const QString &title)
    {
        QTreeWidgetItem *item = row(title);
        QVERIFY(item);
        const QPoint at = main().lstFiles->visualItemRect(item).center();
        QTest::mouseClick(main().lstFiles->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(main().lstFiles->viewport(), Qt::LeftButton, {}, at);
    }

    QString volumeMessage() const { return LoadText(8020) + usb + LoadText(8021) + away + LoadText(8022); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(openFreshLibrary());
        mounts = std::make_unique<FakeMounts>(env->path("mountinfo"));
        usb = env->path("media/usb");
        const FakeMounts::Mount stick{usb, "exfat", "/dev/sdz1"};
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
        QVERIFY(QDir(usb).removeRecursively());
        QVERIFY(QDir().mkpath(usb));
        library().MissingFileWarned = false;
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

    void shownAsUnavailable()
    {
        QTreeWidgetItem *gone = row("away");
        QTreeWidgetItem *present = row("here");
        QVERIFY(gone && present);
        const QColor grey = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        QCOMPARE(gone->foreground(0).color(), grey);
        QCOMPARE(gone->foreground(3).color(), grey);
        QCOMPARE(gone->toolTip(0), LoadText(8023));
        QVERIFY(present->foreground(0).color() != grey);
        QVERIFY(present->toolTip(0).isEmpty());
    }

    // Double-clicking selects and plays it: one message, and the entry and
    // its track stay.
    void playingSaysTheVolumeIsAway()
    {
        doubleClick("away");
        QTRY_COMPARE(env->boxes.size(), 1);
        QCOMPARE(env->boxes.first().text, volumeMessage());
        QCOMPARE(env->boxes.first().title, LoadText(1001));
        QTRY_VERIFY(player().playComplete);
        QCOMPARE(column("SELECT Nr FROM Files ORDER BY Nr"), QString("1,2"));
        QCOMPARE(column("SELECT FileNr FROM CDFiles WHERE CDNr=? ORDER BY Pos", {cd}), QString("1,2"));
        QVERIFY(row("away"));
        QCOMPARE(env->boxes.size(), 1);
    }
};

QTEST_MAIN(tst_UnreachableVolume)
#include "tst_unreachablevolume.moc"
