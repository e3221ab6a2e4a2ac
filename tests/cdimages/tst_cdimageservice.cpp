/*
 * Tests CdImageService directly against the hit database, with no widgets. Each case seeds images,
 * files and tracks through CDTestRows, calls one service method, and checks what it stored in
 * CDProf, CDFiles and CDOptions and which change signals it emitted. init and cleanup give every
 * case a fresh TestEnvironment with the database opened and closed around it, while rows and
 * service live for the whole run. Spies are built only after seeding, so they record just the
 * service's own imageChanged and imagesChanged emissions.
 */
#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "cdtestrows.h"
#include "library/hitdatabase.h"
#include "library/librarydates.h"
#include "testenv.h"

#include <QDate>
#include <QSignalSpy>
#include <memory>

// The CD image rules without any window: what each change stores and what
// the service says about it.
class tst_CdImageService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fresh environment before each case, then the database opened in it; a failed open fails
    // the case before its body runs.
    void init();
    void cleanup();
    void createImage_data();
    void createImage();
    void appendRenumbersAndSetsTime();
    void appendKeepsToNinetyNineTracks_data();
    void appendKeepsToNinetyNineTracks();
    void removeAtPlaceOrFirstOccurrence();
    void removeAtPositions();
    void moveTrack_data();
    void moveTrack();
    void unknownImageIsRefused();
    void saveOverImageAndEmptyCurrent();
    void saveOntoCurrentCDNameIsRefused();
    void renameImage_data();
    void renameImage();
    void deleteImage();
    void changeInCallersTransaction();
    void optionsPerImage();
    void optionsGoWithSavesAndDeletes();
    void discTimeCountsPauses_data();
    void discTimeCountsPauses();

private:
    // Records both change signals from the moment it is built; changed() lists the image number
    // each imageChanged carried, in emission order.
    struct Spies {
        explicit Spies(CdImageService &service)
            : image(&service, &CdImageService::imageChanged)
            , images(&service, &CdImageService::imagesChanged)
        {
        }
        QSignalSpy image;
        QSignalSpy images;
        QList<qint32> changed() const
        {
            QList<qint32> numbers;
            for (const QList<QVariant> &arguments : image)
                numbers.append(arguments.at(0).toInt());
            return numbers;
        }
    };

    // An image with tracks of 1, 2, 3 ... seconds, stored with gaps in Pos.
    qint32 imageWithTracks(const QString &name, int count, QList<qint32> *files = nullptr)
    {
        const qint32 nr = rows.addImage(name);
        for (int i = 1; i <= count; ++i) {
            const qint32 file = rows.addFile(name + QString::number(i), i * 1000);
            // Positions 10, 20, 30 and so on leave gaps, so a renumbered image shows as 1, 2, 3;
            // files, when given, collects the file numbers in track order.
            rows.addTrack(nr, file, i * 10);
            if (files)
                files->append(file);
        }
        return nr;
    }

    // Expected rows for files in the given order: positions 1 to n, flag false.
    static QList<StoredTrack> numbered(const QList<qint32> &files)
    {
        QList<StoredTrack> tracks;
        for (qsizetype i = 0; i < files.size(); ++i)
            tracks.append({files.at(i), qint32(i + 1), false});
        return tracks;
    }

    // Made anew in each init and dropped in cleanup; rows and service stay the same across all
    // cases.
    std::unique_ptr<TestEnvironment> env;
    CDTestRows rows;
    CdImageService service;
};

void tst_CdImageService::init()
{
    env = std::make_unique<TestEnvironment>();
    QVERIFY(OpenHitDatabase());
}

// Closes the database before dropping the environment it was opened in.
void tst_CdImageService::cleanup()
{
    CloseHitDatabase();
    env.reset();
}

void tst_CdImageService::createImage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("result");
    QTest::newRow("new") << "Viaje" << int(CdImageService::NameResult::Done);
    // An image named Archivo exists, so ARCHIVO is refused as Taken: names compare without regard
    // to case.
    QTest::newRow("taken, other case") << "ARCHIVO" << int(CdImageService::NameResult::Taken);
    QTest::newRow("empty") << "" << int(CdImageService::NameResult::Empty);
}

void tst_CdImageService::createImage()
{
    QFETCH(QString, name);
    QFETCH(int, result);
    rows.addImage(QStringLiteral("Archivo"));
    const qint32 before = CDTestRows::imageCount();
    Spies spies(service);
    const CdImageService::Created created = service.createImage(name);
    QCOMPARE(int(created.result), result);
    const bool done = created.result == CdImageService::NameResult::Done;
    // Only a created image adds a row and one imagesChanged; imageChanged fires in none of these
    // rows.
    QCOMPARE(CDTestRows::imageCount(), before + (done ? 1 : 0));
    QCOMPARE(spies.images.size(), done ? 1 : 0);
    QCOMPARE(spies.image.size(), 0);
    if (done) {
        QCOMPARE(CDTestRows::imageNr(name), created.nr);
        // The new image's stored date, trimmed, is today's date in the library's text form.
        QCOMPARE(CDImagesDb::imageDate(created.nr)->trimmed(), LibraryDateText(QDate::currentDate()));
    }
}

void tst_CdImageService::appendRenumbersAndSetsTime()
{
    QList<qint32> files;
    const qint32 nr = imageWithTracks(QStringLiteral("Uno"), 2, &files);
    const QList<qint32> added{rows.addFile(QStringLiteral("a"), 5000), rows.addFile(QStringLiteral("b"), 7000)};
    Spies spies(service);
    const CdImageService::Appended appended = service.appendTracks(nr, added);
    QVERIFY(appended.ok);
    QCOMPARE(appended.added, 2);
    QVERIFY(!appended.refused);
    // The two new files follow the existing ones and all four are renumbered 1 to 4 from positions
    // 10 and 20. The time is the sum, 15000 ms, and one imageChanged names the image.
    QCOMPARE(CDTestRows::tracks(nr), numbered(files + added));
    QCOMPARE(CDTestRows::imageTime(nr), 1000 + 2000 + 5000 + 7000);
    QCOMPARE(spies.changed(), QList<qint32>{nr});
    QCOMPARE(spies.images.size(), 0);
}

void tst_CdImageService::appendKeepsToNinetyNineTracks_data()
{
    QTest::addColumn<int>("present");
    QTest::addColumn<int>("offered");
    QTest::addColumn<int>("expectAdded");
    QTest::newRow("full image takes none") << 99 << 1 << 0;
    // 98 present tracks take one of three offered and report refused; 97 take both offered,
    // filling the image exactly without a refusal.
    QTest::newRow("room for one of three") << 98 << 3 << 1;
    QTest::newRow("exactly full") << 97 << 2 << 2;
}

void tst_CdImageService::appendKeepsToNinetyNineTracks()
{
    QFETCH(int, present);
    QFETCH(int, offered);
    QFETCH(int, expectAdded);
    QList<qint32> files;
    const qint32 nr = imageWithTracks(QStringLiteral("Lleno"), present, &files);
    const qint32 timeBefore = CDTestRows::imageTime(nr);
    QList<qint32> offer;
    for (int i = 0; i < offered; ++i)
        offer.append(rows.addFile(QStringLiteral("extra%1").arg(i), 100));
    Spies spies(service);
    const CdImageService::Appended appended = service.appendTracks(nr, offer);
    QVERIFY(appended.ok);
    QCOMPARE(appended.added, expectAdded);
    QCOMPARE(appended.refused, expectAdded < offered);
    QCOMPARE(CDTestRows::tracks(nr).size(), present + expectAdded);
    QCOMPARE(CDTestRows::imageTime(nr), timeBefore + 100 * expectAdded);
    // A single imageChanged covers the whole append, and none fires when nothing was added.
    QCOMPARE(spies.image.size(), expectAdded > 0 ? 1 : 0);
    if (expectAdded == 0)
        QCOMPARE(CDTestRows::tracks(nr).constLast().pos, present * 10); // not even renumbered
}

void tst_CdImageService::removeAtPlaceOrFirstOccurrence()
{
    QList<qint32> files;
    const qint32 nr = imageWithTracks(QStringLiteral("Dos"), 3, &files);
    // Tracks are file 0 at 10, file 1 at 20, file 2 at 30 and file 0 again at 40; places count
    // from 1 in stored order.
    rows.addTrack(nr, files.at(0), 40); // the first file a second time, fourth
    Spies spies(service);
    // The fourth place as listed; the second listed at a place it no longer
    // holds falls back to its file's first occurrence; a file not on the
    // image is passed over.
    QVERIFY(service.removeTracks(nr, {{4, files.at(0)}, {3, files.at(1)}, {1, rows.addFile(QStringLiteral("x"), 1)}}));
    // File 0 at the fourth place and file 1 go; file 0's first copy and file 2 stay, 1000 + 3000
    // ms.
    QCOMPARE(CDTestRows::tracks(nr), numbered({files.at(0), files.at(2)}));
    QCOMPARE(CDTestRows::imageTime(nr), 1000 + 3000);
    QCOMPARE(spies.changed(), QList<qint32>{nr});

    // Nothing to remove: nothing said.
    QVERIFY(service.removeTracks(nr, {{1, files.at(1)}}));
    QCOMPARE(spies.image.size(), 1);
}

void tst_CdImageService::removeAtPositions()
{
    QList<qint32> files;
    const qint32 nr = imageWithTracks(QStringLiteral("Tres"), 4, &files);
    service.settleTracks(nr); // positions 1..4, as the file list numbers them
    Spies spies(service);
    // Positions 1 and 3 hold files 0 and 2; files 1 and 3 stay, 2000 + 4000 ms.
    QVERIFY(service.removeTracksAt(nr, {1, 3}));
    QCOMPARE(CDTestRows::tracks(nr), numbered({files.at(1), files.at(3)}));
    QCOMPARE(CDTestRows::imageTime(nr), 2000 + 4000);
    QCOMPARE(spies.changed(), QList<qint32>{nr});
}

void tst_CdImageService::moveTrack_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("order"); // file indexes afterwards; empty: refused
    // order lists the file indexes afterwards: moving 1 to 3 shifts the others up, giving 1, 2, 0;
    // moving 3 to 1 gives 2, 0, 1.
    QTest::newRow("down") << 1 << 3 << QList<int>{1, 2, 0};
    QTest::newRow("up") << 3 << 1 << QList<int>{2, 0, 1};
    QTest::newRow("onto itself") << 2 << 2 << QList<int>{};
    QTest::newRow("past the end") << 1 << 4 << QList<int>{};
    QTest::newRow("no place") << 0 << 2 << QList<int>{};
}

void tst_CdImageService::moveTrack()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, order);
    QList<qint32> files;
    const qint32 nr = imageWithTracks(QStringLiteral("Cuatro"), 3, &files);
    service.settleTracks(nr);
    const QList<StoredTrack> before = CDTestRows::tracks(nr);
    Spies spies(service);
    // A move to the same place, to a place past the three tracks, or from place 0 returns false
    // and leaves the tracks and signals untouched.
    QCOMPARE(service.moveTrack(nr, from, to), !order.isEmpty());
    if (order.isEmpty()) {
        QCOMPARE(CDTestRows::tracks(nr), before);
        QCOMPARE(spies.image.size(), 0);
        return;
    }
    QList<qint32> expected;
    for (int index : order)
        expected.append(files.at(index));
    QCOMPARE(CDTestRows::tracks(nr), numbered(expected));
    // A move keeps the sum of 1000 + 2000 + 3000 ms.
    QCOMPARE(CDTestRows::imageTime(nr), 6000);
    QCOMPARE(spies.changed(), QList<qint32>{nr});
}

void tst_CdImageService::unknownImageIsRefused()
{
    const qint32 file = rows.addFile(QStringLiteral("suelto"), 1000);
    const qint32 tracksBefore = CDTestRows::scalar(QStringLiteral("SELECT count(*) FROM CDFiles"));
    Spies spies(service);
    // No image 4711 is seeded, and each call below refuses it: no track count changes and no
    // signal fires.
    const qint32 unknown = 4711;
    QVERIFY(!service.appendTracks(unknown, {file}).ok);
    QVERIFY(!service.removeTracks(unknown, {{1, file}}));
    QVERIFY(!service.removeTracksAt(unknown, {1}));
    QVERIFY(!service.moveTrack(unknown, 1, 2));
    QVERIFY(!service.deleteImage(unknown));
    QVERIFY(!service.markBurned(unknown, QStringLiteral("01.02.2026")));
    QCOMPARE(int(service.renameImage(unknown, QStringLiteral("Nombre"), true)),
             int(CdImageService::NameResult::Failed));
    QCOMPARE(CDTestRows::scalar(QStringLiteral("SELECT count(*) FROM CDFiles")), tracksBefore);
    QCOMPARE(spies.image.size(), 0);
    QCOMPARE(spies.images.size(), 0);
}

void tst_CdImageService::saveOverImageAndEmptyCurrent()
{
    QList<qint32> files;
    const qint32 nr = imageWithTracks(QStringLiteral("Viejo"), 2, &files);
    rows.addTrack(CurrentCDNr, files.at(0), 1);
    Spies spies(service);
    // Over an image of that name (in another case): its tracks replaced.
    const QList<CDTrackEntry> entries{{7, files.at(1), true}, {9, files.at(0), false}};
    QCOMPARE(service.saveImage(QStringLiteral("VIEJO"), entries, {}, false, QString(), true),
             std::optional<qint32>(nr));
    QCOMPARE(CDTestRows::tracks(nr), (QList<StoredTrack>{{files.at(1), 1, true}, {files.at(0), 2, false}}));
    QCOMPARE(CDTestRows::imageTime(nr), 3000);
    // Saving over Viejo also empties the current CD, and imageChanged fires for the saved image
    // and then for the current CD.
    QVERIFY(CDTestRows::tracks(CurrentCDNr).isEmpty());
    QCOMPARE(CDTestRows::imageTime(CurrentCDNr), 0);
    QCOMPARE(spies.changed(), (QList<qint32>{nr, CurrentCDNr}));
    QCOMPARE(spies.images.size(), 0);

    // Under a new name: a new image.
    const std::optional<qint32> saved =
        service.saveImage(QStringLiteral("Nuevo"), entries, {}, true, "03.04.2026", false);
    // A new name makes a new image, stored as burned, with one imagesChanged; the current CD is
    // not reported again.
    QVERIFY(saved && *saved != nr);
    QCOMPARE(CDTestRows::scalar(QStringLiteral("SELECT Burned FROM CDProf WHERE Nr=?"), {*saved}), StoredTrue);
    QCOMPARE(spies.images.size(), 1);
    QCOMPARE(spies.changed(), (QList<qint32>{nr, CurrentCDNr, *saved}));
}

void tst_CdImageService::saveOntoCurrentCDNameIsRefused()
{
    const qint32 file = rows.addFile(QStringLiteral("pista"), 1000);
    rows.addTrack(CurrentCDNr, file, 1);
    const QString currentName = CDImagesDb::imageByNr(CurrentCDNr)->Name;
    Spies spies(service);
    // Saving under the current CD's own name returns no number and changes nothing.
    QVERIFY(!service.saveImage(currentName, {{1, file, false}, {2, file, false}}, {}, false, QString(), true));
    QCOMPARE(CDTestRows::tracks(CurrentCDNr), (QList<StoredTrack>{{file, 1, false}}));
    QCOMPARE(spies.image.size(), 0);
    QCOMPARE(spies.images.size(), 0);
}

void tst_CdImageService::renameImage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<int>("result");
    QTest::newRow("free name") << "Verano" << true << int(CdImageService::NameResult::Done);
    // With the check on, otro clashes with Otro; with it off the same name is stored anyway, so
    // two images may share it. An empty name is refused either way.
    QTest::newRow("taken, checked") << "otro" << true << int(CdImageService::NameResult::Taken);
    QTest::newRow("taken, not checked") << "otro" << false << int(CdImageService::NameResult::Done);
    QTest::newRow("empty") << "" << false << int(CdImageService::NameResult::Empty);
}

void tst_CdImageService::renameImage()
{
    QFETCH(QString, name);
    QFETCH(bool, unique);
    QFETCH(int, result);
    const qint32 nr = rows.addImage(QStringLiteral("Primero"));
    rows.addImage(QStringLiteral("Otro"));
    Spies spies(service);
    QCOMPARE(int(service.renameImage(nr, name, unique)), result);
    const bool done = result == int(CdImageService::NameResult::Done);
    QCOMPARE(CDImagesDb::imageByNr(nr)->Name, done ? name : QStringLiteral("Primero"));
    // A renamed image reports through both signals; a refused rename through neither.
    QCOMPARE(spies.changed(), done ? QList<qint32>{nr} : QList<qint32>{});
    QCOMPARE(spies.images.size(), done ? 1 : 0);
}

void tst_CdImageService::deleteImage()
{
    const qint32 nr = imageWithTracks(QStringLiteral("Borrar"), 2);
    const qint32 file = rows.addFile(QStringLiteral("actual"), 1000);
    rows.addTrack(CurrentCDNr, file, 1);
    const qint32 images = CDTestRows::imageCount();
    Spies spies(service);
    // Deleting an ordinary image drops its row and tracks, with one imagesChanged and no
    // imageChanged.
    QVERIFY(service.deleteImage(nr));
    QCOMPARE(CDTestRows::imageCount(), images - 1);
    QVERIFY(CDTestRows::tracks(nr).isEmpty());
    QCOMPARE(spies.images.size(), 1);
    QCOMPARE(spies.image.size(), 0);

    // The current CD stays, emptied.
    QVERIFY(service.deleteImage(CurrentCDNr));
    // The count stays at images - 1 because the current CD's row is kept; its tracks and time are
    // cleared, and only imageChanged fires for it.
    QCOMPARE(CDTestRows::imageCount(), images - 1);
    QVERIFY(CDTestRows::tracks(CurrentCDNr).isEmpty());
    QCOMPARE(CDTestRows::imageTime(CurrentCDNr), 0);
    QCOMPARE(spies.changed(), QList<qint32>{CurrentCDNr});
    QCOMPARE(spies.images.size(), 1);
}

void tst_CdImageService::changeInCallersTransaction()
{
    QList<qint32> files;
    const qint32 nr = imageWithTracks(QStringLiteral("Ajeno"), 3, &files);
    Spies spies(service);
    {
        // The service works inside the caller's open transaction and stays silent; the caller
        // reports the change itself through reportChanged after the commit.
        Transaction transaction(HitDB());
        QVERIFY(transaction.active());
        CDTestRows::exec(QStringLiteral("DELETE FROM CDFiles WHERE FileNr=%1").arg(files.at(1)));
        QVERIFY(service.settleTracks(nr));
        QCOMPARE(spies.image.size(), 0); // nothing said before the commit
        QVERIFY(transaction.commit());
    }
    service.reportChanged({nr});
    // With file 1's track deleted by hand, settleTracks renumbers the rest to 1 and 2 and stores
    // 1000 + 3000 ms.
    QCOMPARE(CDTestRows::tracks(nr), numbered({files.at(0), files.at(2)}));
    QCOMPARE(CDTestRows::imageTime(nr), 4000);
    QCOMPARE(spies.changed(), QList<qint32>{nr});
}

// Each image keeps its own options; one without a row has the defaults.
void tst_CdImageService::optionsPerImage()
{
    const qint32 live = rows.addImage(QStringLiteral("En directo"));
    const qint32 album = rows.addImage(QStringLiteral("Disco"));
    QSignalSpy changed(&service, &CdImageService::optionsChanged);
    // An image without an options row reads pause on and level Peak.
    const CdOptions defaults = service.options(live);
    QVERIFY(defaults.trackPause);
    QCOMPARE(defaults.level, LevelMode::Peak);
    QVERIFY(service.setOptions(live, {false, LevelMode::Album}));
    QVERIFY(service.setOptions(album, {true, LevelMode::Loudness}));
    QVERIFY(service.setOptions(live, {false, LevelMode::Loudness}));
    // Each successful set emits optionsChanged with the image number, three in all; live's second
    // set updates its row, so two rows exist.
    QCOMPARE(changed.size(), 3);
    QCOMPARE(changed.first().first().toInt(), live);
    // TrackPause is stored as 0 when off and StoredTrue when on.
    QCOMPARE(CDTestRows::scalar(QStringLiteral("SELECT TrackPause FROM CDOptions WHERE CDNr=?"), {live}), 0);
    QCOMPARE(CDTestRows::scalar(QStringLiteral("SELECT TrackPause FROM CDOptions WHERE CDNr=?"), {album}), StoredTrue);
    QCOMPARE(CDTestRows::scalar(QStringLiteral("SELECT count(*) FROM CDOptions")), 2);
    QVERIFY(!service.options(live).trackPause);
    QCOMPARE(service.options(live).level, LevelMode::Loudness);
    QVERIFY(service.options(album).trackPause);
    QCOMPARE(service.options(album).level, LevelMode::Loudness);
    // The current CD has no row and reads the defaults.
    QVERIFY(service.options(CurrentCDNr).trackPause);
    // A level a newer program stored reads as the default.
    CDTestRows::exec(QStringLiteral("UPDATE CDOptions SET Level=7 WHERE CDNr=%1").arg(album));
    QCOMPARE(service.options(album).level, LevelMode::Peak);
    // No image, no options stored.
    QVERIFY(!service.setOptions(9999, {false, LevelMode::Album}));
    QCOMPARE(changed.size(), 3);
}

// A saved copy sounds as its source; the emptied current CD and a deleted
// image lose their row.
void tst_CdImageService::optionsGoWithSavesAndDeletes()
{
    const qint32 file = rows.addFile(QStringLiteral("pista"), 1000);
    rows.addTrack(CurrentCDNr, file, 1);
    QVERIFY(service.setOptions(CurrentCDNr, {false, LevelMode::Album}));
    // The current CD's options go into the save, so the copy keeps pause off and Album, while the
    // current CD reads the defaults afterwards.
    const std::optional<qint32> saved = service.saveImage(QStringLiteral("Guardado"), {{1, file, false}},
                                                          service.options(CurrentCDNr), false, QString(), true);
    QVERIFY(saved);
    QVERIFY(!service.options(*saved).trackPause);
    QCOMPARE(service.options(*saved).level, LevelMode::Album);
    QVERIFY(service.options(CurrentCDNr).trackPause);
    QCOMPARE(service.options(CurrentCDNr).level, LevelMode::Peak);
    // A rename keeps the image's options.
    QVERIFY(service.renameImage(*saved, QStringLiteral("Otro nombre"), true) == CdImageService::NameResult::Done);
    QVERIFY(!service.options(*saved).trackPause);

    QVERIFY(service.setOptions(CurrentCDNr, {false, LevelMode::Loudness}));
    QVERIFY(service.deleteImage(*saved));
    QVERIFY(service.deleteImage(CurrentCDNr));
    // Deleting the saved image and the current CD drops both rows, leaving none.
    QCOMPARE(CDTestRows::scalar(QStringLiteral("SELECT count(*) FROM CDOptions")), 0);
}

void tst_CdImageService::discTimeCountsPauses_data()
{
    QTest::addColumn<int>("tracks");
    QTest::addColumn<bool>("pause");
    QTest::addColumn<qint64>("discMs");
    // Tracks of 1, 2, 3 ... seconds: the first track's pregap is never counted.
    QTest::newRow("one track, pause") << 1 << true << qint64(1000);
    // Three tracks: 1000 + 2000 + 3000 ms plus two pauses of 2000 ms between them, 10000 ms;
    // without pauses just 6000.
    QTest::newRow("three tracks, pause") << 3 << true << qint64(6000 + 2 * 2000);
    QTest::newRow("three tracks, none") << 3 << false << qint64(6000);
}

void tst_CdImageService::discTimeCountsPauses()
{
    QFETCH(int, tracks);
    QFETCH(bool, pause);
    QFETCH(qint64, discMs);
    const qint32 nr = imageWithTracks(QStringLiteral("Tiempo"), tracks);
    QVERIFY(service.setOptions(nr, {pause, LevelMode::Peak}));
    // The result is the tracks' time plus, with the pause option on, 2000 ms for each gap between
    // tracks.
    QCOMPARE(service.storedDiscTimeMs(nr), discMs);
}

QTEST_GUILESS_MAIN(tst_CdImageService)
#include "tst_cdimageservice.moc"
