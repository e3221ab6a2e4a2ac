/*
 * Checks SynchDatabase, RemoveMissingFile and RefreshCDImages on a fresh library inside a
 * TestEnvironment. Each test registers files and CD images through Fixture, deletes some files
 * from disk and runs the check. It then reads back the Files rows, the CDFiles tracks with their
 * positions, and the Time stored in CDProf. FakeMounts writes a mount table so volumes can appear
 * plugged in, unplugged or moved, and the Volumes table keeps mount point and identity. Each test
 * opens the database itself; cleanup closes it after every test, also one that stopped early on a
 * failed check.
 */
#include "categoryfixture.h"
#include "fakemounts.h"
#include "library/addsoundfile.h"
#include "library/hitcollection.h"
#include "library/hitdatabase.h"
#include "library/librarystate.h"
#include "library/synchdatabase.h"
#include "testenv.h"
#include "ui/library/libraryviews.h"
#include "ui/library/synchviews.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QtTest>

namespace {

// Creates the folder and a 3-byte file starting with ID3. Returns an empty string when the file
// cannot be opened, which awkwardPathsAreFoundAndRemoved checks for.
QString makeFile(const QString &folder, const QString &name)
{
    QDir().mkpath(folder);
    const QString path = folder + "/" + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("ID3");
    return path;
}

// File numbers of an image's tracks, in track order.
QVariantList trackFiles(qint32 cd)
{
    return Fixture::columnValues("SELECT FileNr FROM CDFiles WHERE CDNr=? ORDER BY Pos", {cd});
}

QVariantList trackPositions(qint32 cd)
{
    return Fixture::columnValues("SELECT Pos FROM CDFiles WHERE CDNr=? ORDER BY Pos", {cd});
}

// Reads 0 when no row has that number, as toInt of an invalid value does.
qint32 cdTime(qint32 cd)
{
    return Fixture::value("SELECT Time FROM CDProf WHERE Nr=?", {cd}).toInt();
}

} // namespace

class tst_SynchDatabase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { CloseHitDatabase(); }

    void emptyLibraryShowsOne()
    {
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        QProgressBar progress;
        // An empty library still ends with the bar at 1, and the call after it shows a null
        // progress bar is accepted.
        SynchDatabase(&progress);
        QCOMPARE(progress.value(), 1);
        SynchDatabase(nullptr);
    }

    void secondOfThreeMissing()
    {
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        const QString music = env.path("music");
        // Times of 1000, 20000 and 300000 make each image's total show exactly which tracks were
        // counted.
        const qint32 a = Fixture::addFile({"A", makeFile(music, "a.mp3"), 1, true, 1000});
        const qint32 b = Fixture::addFile({"B", makeFile(music, "b.mp3"), 1, true, 20000});
        const qint32 c = Fixture::addFile({"C", makeFile(music, "c.wav"), 1, false, 300000});
        const qint32 first = Fixture::addImage("First");
        const qint32 second = Fixture::addImage("Second");
        Fixture::addTrack(first, a, 1);
        Fixture::addTrack(first, b, 2);
        Fixture::addTrack(first, c, 3);
        Fixture::addTrack(second, b, 1);
        Fixture::addTrack(second, c, 2);
        Fixture::addTrack(second, a, 3);
        Fixture::addTrack(second, c, 4); // the same file twice
        QVERIFY(QFile::remove(music + "/b.mp3"));

        QProgressBar progress;
        SynchDatabase(&progress);
        // A finished check leaves the bar at 100.
        QCOMPARE(progress.value(), 100);
        QCOMPARE(Fixture::columnValues("SELECT Nr FROM Files ORDER BY Nr"), (QVariantList{a, c}));
        QCOMPARE(Fixture::value("SELECT count(*) FROM CDFiles WHERE FileNr=?", {b}).toInt(), 0);
        // b's tracks go and the rest close up. First goes from a,b,c to a,c at 1,2, and Second
        // goes from b,c,a,c to c,a,c at 1,2,3.
        QCOMPARE(trackFiles(first), (QVariantList{a, c}));
        QCOMPARE(trackPositions(first), (QVariantList{1, 2}));
        QCOMPARE(trackFiles(second), (QVariantList{c, a, c}));
        QCOMPARE(trackPositions(second), (QVariantList{1, 2, 3}));
        // Totals are recomputed without b: 1000 + 300000 = 301000, and 300000 + 1000 + 300000 =
        // 601000.
        QCOMPARE(cdTime(first), 301000);
        QCOMPARE(cdTime(second), 601000); // each occurrence counts
        // An image number with no tracks here reads 0.
        QCOMPARE(cdTime(1), 0);
    }

    // Enough files for the check to be shared out in several pieces.
    void manyFilesScatteredMissing()
    {
        // Makes 3000 files spread over the folders music0 to music3. Every i with i % 7 == 3 is
        // deleted, which is 429 files, leaving 2571 whose numbers must remain.
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        const QString music = env.path("music");
        QVariantList kept;
        QStringList gone;
        for (int i = 0; i < 3000; ++i) {
            const QString path = makeFile(music + QString::number(i % 4), QStringLiteral("%1.mp3").arg(i));
            const qint32 nr = Fixture::addFile({QString::number(i), path, 1, true, 1000});
            if (i % 7 == 3)
                gone << path;
            else
                kept << nr;
        }
        for (const QString &path : std::as_const(gone))
            QVERIFY(QFile::remove(path));

        QProgressBar progress;
        QList<int> shown;
        // Every value the bar takes is recorded; the values must never go down and must end at
        // 100.
        connect(&progress, &QProgressBar::valueChanged, this, [&shown](int value) { shown << value; });
        SynchDatabase(&progress);
        QCOMPARE(Fixture::columnValues("SELECT Nr FROM Files ORDER BY Nr"), kept);
        QVERIFY(std::is_sorted(shown.cbegin(), shown.cend()));
        QCOMPARE(shown.last(), 100);
    }

    // A folder deleted from a mounted disk takes its files along: nothing
    // will bring them back.
    void folderGoneFromMountedVolumeIsRemoved()
    {
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        // This file's folder never exists on disk.
        const qint32 away = Fixture::addFile({"Away", env.path("deleted/Music/song.mp3"), 1, true, 5000});
        // Its folder exists, but the file does not.
        const qint32 missing = Fixture::addFile({"Missing", env.path("here") + "/lost.mp3", 1, true, 7000});
        const qint32 kept = Fixture::addFile({"Kept", makeFile(env.path("here"), "kept.mp3"), 1, true, 1000});
        const qint32 cd = Fixture::addImage("Trip");
        Fixture::addTrack(cd, missing, 1);
        Fixture::addTrack(cd, away, 2);
        Fixture::addTrack(cd, kept, 3);
        SynchDatabase(nullptr);
        // Both missing files go with their tracks; only kept's track stays, and the time is its
        // 1000.
        QCOMPARE(Fixture::columnValues("SELECT Nr FROM Files"), (QVariantList{kept}));
        QCOMPARE(trackFiles(cd), (QVariantList{kept}));
        QCOMPARE(cdTime(cd), 1000);
    }

    // A USB disk that is not plugged in: its mount point is an empty folder.
    // Its files (at its top and below) and their tracks stay, across starts;
    // once it is back, a file deleted from it meanwhile goes.
    void unmountedVolumeKeepsItsFiles()
    {
        TestEnvironment env;
        // The stick is listed as mounted at media/usb while its files are added.
        FakeMounts mounts(env.path("mountinfo"));
        const QString usb = env.path("media/usb");
        const FakeMounts::Mount stick{usb, "exfat", "/dev/sdz1"};
        mounts.setMounts({stick});
        QVERIFY(OpenHitDatabase());
        library().currentCategory = 1;
        QVERIFY(AddSoundFile(makeFile(usb, "top.mp3")));
        QVERIFY(AddSoundFile(makeFile(usb + "/Rock", "deep.mp3")));
        const QVariantList both = Fixture::columnValues("SELECT Nr FROM Files ORDER BY Nr");
        QCOMPARE(both.size(), 2);
        const qint32 cd = Fixture::addImage("Stick");
        Fixture::addTrack(cd, both[0].toInt(), 1);
        Fixture::addTrack(cd, both[1].toInt(), 2);

        // Unplugged: the stick is gone from the mount table and its mount point is left as an
        // empty folder.
        mounts.setMounts({});
        QVERIFY(QDir(usb).removeRecursively());
        QVERIFY(QDir().mkpath(usb));
        SynchDatabase(nullptr);
        QCOMPARE(Fixture::columnValues("SELECT Nr FROM Files ORDER BY Nr"), both);
        QCOMPARE(trackFiles(cd), both);
        QVERIFY(!RemoveMissingFile(usb + "/top.mp3")); // what selecting or playing it asks
        // The row is still there: a file on an unplugged volume is not removed this way either.
        QCOMPARE(Fixture::columnValues("SELECT Nr FROM Files ORDER BY Nr"), both);
        // Reopening must not lose that: the check after a restart keeps both files too.
        CloseHitDatabase();
        QVERIFY(OpenHitDatabase());
        SynchDatabase(nullptr);
        QCOMPARE(Fixture::columnValues("SELECT Nr FROM Files ORDER BY Nr"), both);

        // Plugged back in with only deep.mp3 recreated, so top.mp3 is now really missing and goes,
        // along with its track.
        mounts.setMounts({stick});
        makeFile(usb + "/Rock", "deep.mp3");
        SynchDatabase(nullptr);
        QCOMPARE(Fixture::columnValues("SELECT Nr FROM Files"), (QVariantList{both[1]}));
        QCOMPARE(trackFiles(cd), (QVariantList{both[1]}));
    }

    // The disk came back under another mount point: its files' paths follow
    // it, their tracks stay, and the new place is remembered.
    void movedVolumeTakesItsFilesAlong()
    {
        TestEnvironment env;
        FakeMounts mounts(env.path("mountinfo"));
        // The same device, stored as vfat:/dev/sdz1, is first mounted at media/MUSIC. After the
        // folder is renamed, it is mounted at media/MUSIC1, with an empty MUSIC left behind.
        const QString usb = env.path("media/MUSIC");
        const QString usb1 = env.path("media/MUSIC1");
        mounts.setMounts({{usb, "vfat", "/dev/sdz1"}});
        QVERIFY(OpenHitDatabase());
        QVERIFY(AddSoundFile(makeFile(usb + "/Pop", "a.mp3")));
        QVERIFY(AddSoundFile(makeFile(env.path("home"), "b.mp3")));
        const qint32 cd = Fixture::addImage("Mix");
        // Numbers 1 and 2 are those of the two files just added.
        Fixture::addTrack(cd, 1, 1);
        Fixture::addTrack(cd, 2, 2);

        QVERIFY(QDir().rename(usb, usb1));
        QVERIFY(QDir().mkpath(usb));
        mounts.setMounts({{usb1, "vfat", "/dev/sdz1"}});
        SynchDatabase(nullptr);
        // Only the path under the moved volume changes; the home file keeps its path, and the
        // tracks keep their files.
        QCOMPARE(Fixture::column("SELECT Path FROM Files ORDER BY Nr"),
                 usb1 + "/Pop/a.mp3," + env.path("home") + "/b.mp3");
        QCOMPARE(trackFiles(cd), (QVariantList{1, 2}));
        // The old place is forgotten, and the identity is remembered at the new one.
        QCOMPARE(Fixture::value("SELECT count(*) FROM Volumes WHERE MountPoint=?", {usb}).toInt(), 0);
        QCOMPARE(Fixture::value("SELECT Identity FROM Volumes WHERE MountPoint=?", {usb1}).toString(),
                 QString("vfat:/dev/sdz1"));
    }

    // A library from before volumes were remembered learns them at its check,
    // so the next time the disk is away its files stay.
    void olderLibraryLearnsItsVolumes()
    {
        TestEnvironment env;
        FakeMounts mounts(env.path("mountinfo"));
        const QString usb = env.path("media/usb");
        mounts.setMounts({{usb, "exfat", "/dev/sdz1"}});
        QVERIFY(OpenHitDatabase());
        // Dropping Volumes and reopening yields an empty Volumes table again.
        Fixture::run("DROP TABLE Volumes");
        CloseHitDatabase();
        QVERIFY(OpenHitDatabase());
        QCOMPARE(Fixture::value("SELECT count(*) FROM Volumes").toInt(), 0);
        // Added straight through Fixture, so nothing about its volume is recorded until
        // SynchDatabase runs.
        const qint32 nr = Fixture::addFile({"Old", makeFile(usb, "old.mp3")});
        SynchDatabase(nullptr);
        QCOMPARE(Fixture::value("SELECT Identity FROM Volumes WHERE MountPoint=?", {usb}).toString(),
                 QString("exfat:/dev/sdz1"));

        // Now unplugged and deleted, the file stays because the earlier check learnt its volume.
        mounts.setMounts({});
        QVERIFY(QFile::remove(usb + "/old.mp3"));
        SynchDatabase(nullptr);
        QCOMPARE(Fixture::columnValues("SELECT Nr FROM Files"), (QVariantList{nr}));
    }

    void awkwardPathsAreFoundAndRemoved_data()
    {
        // Each name carries characters with a meaning in SQL text or LIKE patterns, or characters
        // outside ASCII; the check must still find exactly the deleted file by its path.
        QTest::addColumn<QString>("name");
        QTest::newRow("apostrophe") << "Rock 'n' Roll.mp3";
        QTest::newRow("double quote") << "The \"Best\".mp3";
        QTest::newRow("percent and underscore") << "100% _pure_.mp3";
        QTest::newRow("newline") << "two\nlines.wav";
        QTest::newRow("non-ASCII") << "Canción ñandú 東京.mp3";
        QTest::newRow("backslash") << "back\\slash.mp3";
    }

    void awkwardPathsAreFoundAndRemoved()
    {
        QFETCH(QString, name);
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        const QString folder = env.path("music");
        const QString kept = makeFile(folder, name);
        // The twin has the same name behind an extra leading x, and it is the one deleted.
        const QString twin = makeFile(folder, "x" + name);
        QVERIFY(!kept.isEmpty() && !twin.isEmpty());
        const qint32 keptNr = Fixture::addFile({"kept", kept});
        const qint32 twinNr = Fixture::addFile({"twin", twin});
        // The path is stored exactly as given.
        QCOMPARE(Fixture::value("SELECT Path FROM Files WHERE Nr=?", {keptNr}).toString(), kept);
        QVERIFY(QFile::remove(twin));
        SynchDatabase(nullptr);
        QCOMPARE(Fixture::columnValues("SELECT Nr FROM Files"), (QVariantList{keptNr}));
        Q_UNUSED(twinNr);

        // kept still exists on disk, yet RemoveMissingFile drops its row. It returns false here,
        // so its result does not show whether a row went.
        QVERIFY(!RemoveMissingFile(kept));
        QCOMPARE(Fixture::value("SELECT count(*) FROM Files").toInt(), 0);
    }

    void removeMissingFileCleansImagesAndReloads()
    {
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        // Loads the in-memory collection, so the reload after removal can be checked.
        InitHits();
        // The apostrophe in this path must not disturb the removal.
        const qint32 a = Fixture::addFile({"A", "/music/It's here.mp3", 1, true, 1000});
        const qint32 b = Fixture::addFile({"B", "/music/b.mp3", 1, true, 2000});
        const qint32 cd = Fixture::addImage("Mix");
        Fixture::addTrack(cd, a, 1);
        Fixture::addTrack(cd, b, 2);
        QVERIFY(!RemoveMissingFile("/music/It's here.mp3"));
        QCOMPARE(Fixture::columnValues("SELECT Nr FROM Files"), (QVariantList{b}));
        QCOMPARE(trackFiles(cd), (QVariantList{b}));
        // Positions close up to 1, and the time is b's 2000 alone.
        QCOMPARE(trackPositions(cd), (QVariantList{1}));
        QCOMPARE(cdTime(cd), 2000);
        QCOMPARE(library().colHits->CountSounds(), 1); // the view was reloaded
        QVERIFY(library().colHits->Sound(b));
    }

    void removeMissingFileWithUnknownPathChangesNothing()
    {
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        Fixture::addFile({"A", "/music/a.mp3"});
        // Matching is exact: a path differing only in case, or a % that LIKE would treat as a
        // wildcard, removes nothing.
        QVERIFY(!RemoveMissingFile("/music/A.MP3"));
        QVERIFY(!RemoveMissingFile("/music/%"));
        QCOMPARE(Fixture::value("SELECT count(*) FROM Files").toInt(), 1);
    }

    void refreshClosesGaps()
    {
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        const qint32 a = Fixture::addFile({"A", "/m/a.mp3", 1, true, 10});
        const qint32 b = Fixture::addFile({"B", "/m/b.mp3", 1, true, 20});
        const qint32 cd = Fixture::addImage("Gaps");
        // Positions 7, 3 and 5 are out of order and have gaps.
        Fixture::addTrack(cd, b, 7);
        Fixture::addTrack(cd, a, 3);
        Fixture::addTrack(cd, 999, 5); // a file no longer in the library
        QVERIFY(RefreshCDImages());
        // Tracks are ordered by their old positions and renumbered from 1. The track of file 999
        // stays even though no Files row has that number, and it adds nothing to the time of 10 +
        // 20.
        QCOMPARE(trackFiles(cd), (QVariantList{a, 999, b}));
        QCOMPARE(trackPositions(cd), (QVariantList{1, 2, 3}));
        QCOMPARE(cdTime(cd), 30);
    }
};

QTEST_MAIN(tst_SynchDatabase)
#include "tst_synchdatabase.moc"
