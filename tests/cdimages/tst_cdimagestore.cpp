/*
 * Exercises the CD image store against a CDTestLibrary fixture. Each test builds a fresh library
 * of files and images, then drives the service and command functions: saving, creating, renaming,
 * deleting, clearing and removing tracks. It then checks the stored rows, the CD pane, the info
 * labels, the category tree and the CD combo box. Message boxes are recorded in lib.env.boxes and
 * answered from the lib.env.answers queue, and name dialogs are answered by a modal responder, so
 * no test waits on input. Image 1 (CurrentCDNr, key "CD:1") is the current CD.
 */
#include "cdimages/cdimageservice.h"
#include "cdtestlibrary.h"
#include "library/hitcollection.h"
#include "library/librarystate.h"
#include "listrows.h"
#include "ui/cdimages/cdimagecommands.h"
#include "ui/cdimages/cdpanelists.h"
#include "ui/cdimages/cdtracklistmodel.h"
#include "ui/cdimages/cdtracklistview.h"
#include "ui/core/inputdialog.h"
#include "ui/core/listicons.h"
#include "ui/core/modalwindow.h"
#include "ui/library/categorytree.h"
#include "ui/library/entrylistmodel.h"
#include "ui/library/filelistview.h"
#include "ui/mainwindow/cdpane.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// Each private slot is run by QTest as one test; slots ending in _data supply the rows for the
// slot of the same name without that suffix.
class tst_CDImageStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newLibraryShowsEmptyCurrentCD();
    void paneTimes_data();
    void paneTimes();
    void paneListShowsTracks();
    void saveCurrentUnderNewName();
    void saveOverExistingName();
    void saveUnderCurrentCDName_data();
    void saveUnderCurrentCDName();
    void savedWhileBurnedFlagMarksImage();
    void failedSaveKeepsCurrentCD();
    void removeTrackTwoOfFour();
    void removeSelectedOccurrence();
    void removeCancelledKeepsTracks();
    void positionHundredKey();
    void createImage_data();
    void createImage();
    void deleteImageNode();
    void clearCurrentCD();
    void deleteArchivedFromPane();
    void renameFromBox();
    void renameNode_data();
    void renameNode();
    void listImages();
    void damagedRowsShowInOrder();
    void imageInFileList();
};

namespace {

// Answers the name dialog of ShowInput with a typed text.
void answerNameDialog(const QString &text)
{
    // The responder handles only frmInput windows; any other modal window gets 0 without being
    // touched.
    setModalResponder([text](QWidget *window) {
        auto *dialog = qobject_cast<frmInput *>(window);
        if (!dialog)
            return 0;
        // The dialog is shown before the text is set and OK is clicked, so it behaves as it would
        // on screen; the value returned is the dialog's own result after OK.
        dialog->show();
        dialog->txtInput->setText(text);
        dialog->cmdOK->click();
        return dialog->result();
    });
}

// Three files on the current CD: 1:00, 2:00 (normalized), 3:00.
QList<qint32> fillCurrentCD(CDTestLibrary &lib)
{
    QList<qint32> files;
    for (int i = 1; i <= 3; ++i) {
        // The lengths are 60000, 120000 and 180000 ms, so the current CD totals 360000 ms, the
        // figure later tests expect to survive or move.
        files.append(lib.addFile(QStringLiteral("Tema %1").arg(i), i * 60000));
        // The last argument marks the track checked, so only the second track (i == 2) carries the
        // flag.
        lib.addTrack(CurrentCDNr, files.last(), i, i == 2);
    }
    // Showing the image loads it into the pane, which the remove tests read places from.
    lib.showImage(CurrentCDNr);
    return files;
}

} // namespace

void tst_CDImageStore::newLibraryShowsEmptyCurrentCD()
{
    CDTestLibrary lib;
    QCOMPARE(lib.main->cmbCDs->count(), 1);
    // A new library holds only the current CD, so the combo box has one entry and the first label
    // shows its name.
    QCOMPARE(lib.main->cmbCDs->currentText(), QStringLiteral("CD en curso"));
    QCOMPARE(lib.main->lblInfo[0]->text(), QStringLiteral("CD en curso"));
    QCOMPARE(lib.main->lblInfo[1]->text(), QStringLiteral("00:00"));
    // The remaining time starts at the full 74:00 capacity, which is 4440000 ms.
    QCOMPARE(lib.main->lblInfo[2]->text(), QStringLiteral("74:00"));
    QCOMPARE(cdImageState().currentCD, QStringLiteral("CD:1"));
    QCOMPARE(lib.pane()->rowCount(), 0);
}

// clang-format off
void tst_CDImageStore::paneTimes_data()
{
    // Each row gives track lengths in ms and the expected total and remaining labels.
    QTest::addColumn<QList<qint32>>("times");
    QTest::addColumn<bool>("pause"); // 2 s before each track after the first count
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("remaining");
    QTest::newRow("one track") << QList<qint32>{61000} << true << "01:01" << "72:59";
    // 4000000 + 440000 = 4440000 ms, exactly 74:00, so the remaining label is 00:00 with no sign.
    QTest::newRow("exactly full") << QList<qint32>{4000000, 440000} << false << "74:00" << "00:00";
    // 438000 plus one 2 s pause before the second track again reaches 4440000 ms.
    QTest::newRow("exactly full with the pause") << QList<qint32>{4000000, 438000} << true << "74:00" << "00:00";
    // Overrunning capacity shows a negative remaining time with a leading minus.
    QTest::newRow("74:30") << QList<qint32>{4440000, 30000} << false << "74:30" << "-00:30";
    QTest::newRow("74:30 and the pause") << QList<qint32>{4440000, 30000} << true << "74:32" << "-00:32";
    // A single track has no pause before it, so 4510000 ms shows as 75:10 even with pauses on.
    QTest::newRow("75:10") << QList<qint32>{4510000} << true << "75:10" << "-01:10";
    // Minutes do not wrap into hours: 7200000 ms shows as 120:00, and 74:00 - 120:00 gives -46:00.
    QTest::newRow("past an hour and more") << QList<qint32>{7200000} << true << "120:00" << "-46:00";
}
// clang-format on

void tst_CDImageStore::paneTimes()
{
    QFETCH(QList<qint32>, times);
    QFETCH(bool, pause);
    CDTestLibrary lib;
    // Pauses are switched per image through its options; setOptions must succeed before tracks are
    // added.
    QVERIFY(cdImageService().setOptions(CurrentCDNr, {pause, LevelMode::Peak}));
    for (int i = 0; i < times.size(); ++i)
        lib.addTrack(CurrentCDNr, lib.addFile(QStringLiteral("t%1").arg(i), times.at(i)), i + 1);
    lib.showImage(CurrentCDNr);
    QTEST(lib.main->lblInfo[1]->text(), "total");
    QTEST(lib.main->lblInfo[2]->text(), "remaining");
    qint32 sum = 0;
    for (qint32 t : times)
        sum += t;
    // Both stored totals hold the raw sum of track lengths; the pause seconds only enter the
    // displayed labels.
    QCOMPARE(cdImageState().CDPaneTotal, sum);
    QCOMPARE(cdImageState().TargetCDTotal, sum);
}

void tst_CDImageStore::paneListShowsTracks()
{
    CDTestLibrary lib;
    const qint32 mp3 = lib.addFile("Canción", 61000, "/musica/cancion.mp3", 7);
    const qint32 wav = lib.addFile("Onda", 2000);
    lib.addTrack(CurrentCDNr, mp3, 1, true);
    lib.addTrack(CurrentCDNr, wav, 2);
    lib.showImage(CurrentCDNr);
    CDTrackListView *pane = lib.pane();
    QCOMPARE(pane->rowCount(), 2);
    // The row key is the position padded to two digits followed by the file number.
    QCOMPARE(RowData(pane, 0, ItemKeyRole).toString(), QStringLiteral("s01") + QString::number(mp3));
    // Columns are position, title, length, a locale-formatted number, artist, and the value passed
    // as addFile's fourth argument (7).
    const QStringList expected{"01", "Canción", "01:01", QLocale().toString(1.0, 'f', 3), "Artista", "7"};
    QCOMPARE(pane->model()->columnCount(), expected.size());
    for (int column = 0; column < expected.size(); ++column)
        QCOMPARE(RowText(pane, 0, column), expected.at(column));
    QCOMPARE(pane->tracks()->place(0).fileNr, mp3);
    QCOMPARE(pane->tracks()->track(0)->path(), QStringLiteral("/musica/cancion.mp3"));
    QCOMPARE(RowData(pane, 0, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The row icon follows the file type: the .mp3 path shows "mp3", while the file added without
    // a path shows "wav".
    QCOMPARE(RowData(pane, 0, ItemImageRole).toString(), QStringLiteral("mp3"));
    QCOMPARE(RowData(pane, 1, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(RowData(pane, 1, ItemImageRole).toString(), QStringLiteral("wav"));
    QCOMPARE(cdImageState().CDTracks->Count(), 2);
    // CDTracks is indexed from 1 here, so item(1) is the first, checked track and item(2) is the
    // one at position 2.
    QCOMPARE(cdImageState().CDTracks->item(1)->Checked(), true);
    QCOMPARE(cdImageState().CDTracks->item(2)->Position(), 2);
}

void tst_CDImageStore::saveCurrentUnderNewName()
{
    CDTestLibrary lib;
    const QList<qint32> files = fillCurrentCD(lib);
    // Saving under a new name copies every track with its position and flag into a new image, then
    // empties the current CD.
    QVERIFY(SaveCDImage(QStringLiteral("Verano")));
    const qint32 saved = lib.imageNr("Verano");
    QVERIFY(saved > CurrentCDNr);
    QCOMPARE(lib.tracks(saved), (QList<StoredTrack>{{files[0], 1, false}, {files[1], 2, true}, {files[2], 3, false}}));
    QCOMPARE(lib.imageTime(saved), 360000);
    QVERIFY(lib.tracks(CurrentCDNr).isEmpty());
    QCOMPARE(lib.imageTime(CurrentCDNr), 0);
    // A fresh image is stored as not burned, and no message box appears on success.
    QCOMPARE(lib.scalar("SELECT Burned FROM CDProf WHERE Nr=?", {saved}), 0);
    QVERIFY(lib.env.boxes.isEmpty());
}

void tst_CDImageStore::saveOverExistingName()
{
    CDTestLibrary lib;
    const qint32 old = lib.addFile("Viejo", 500000);
    const qint32 existing = lib.addImage("Otoño");
    lib.addTrack(existing, old, 1);
    lib.addTrack(existing, old, 2);
    const QList<qint32> files = fillCurrentCD(lib);
    // Names match case-insensitively, so "OTOÑO" overwrites "Otoño" and keeps its stored spelling
    // instead of adding a third image.
    QVERIFY(SaveCDImage(QStringLiteral("OTOÑO")));
    QCOMPARE(lib.imageCount(), 2);
    QCOMPARE(lib.scalar("SELECT count(*) FROM CDProf WHERE Name='Otoño'"), 1);
    // The two old tracks are replaced, not merged, by the three from the current CD.
    QCOMPARE(lib.tracks(existing),
             (QList<StoredTrack>{{files[0], 1, false}, {files[1], 2, true}, {files[2], 3, false}}));
    QCOMPARE(lib.imageTime(existing), 360000);
    QVERIFY(lib.tracks(CurrentCDNr).isEmpty());
}

void tst_CDImageStore::saveUnderCurrentCDName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("its own name") << "CD en curso";
    QTest::newRow("other case") << "cd EN CURSO";
    // The refusal also applies after case folding and after trimming surrounding blanks.
    QTest::newRow("surrounding blanks") << "  CD en curso ";
}

void tst_CDImageStore::saveUnderCurrentCDName()
{
    QFETCH(QString, name);
    CDTestLibrary lib;
    const QList<qint32> files = fillCurrentCD(lib);
    QVERIFY(!SaveCDImage(name));
    QCOMPARE(lib.env.boxes.size(), 1);
    // A refused save shows one box, the same text used for a duplicate name in createImage, and
    // changes no rows.
    QCOMPARE(lib.env.boxes.first().text, LoadText(5365));
    QCOMPARE(lib.env.boxes.first().title, LoadText(1001));
    QCOMPARE(lib.tracks(CurrentCDNr).size(), 3);
    QCOMPARE(lib.imageTime(CurrentCDNr), 360000);
    QCOMPARE(lib.imageCount(), 1);
}

void tst_CDImageStore::savedWhileBurnedFlagMarksImage()
{
    CDTestLibrary lib;
    fillCurrentCD(lib);
    lib.exec("UPDATE CDProf SET Burned=-1 WHERE Nr=1");
    // With the burned flag set, the saved copy is marked burned and stamped with today's date as
    // dd/MM/yyyy.
    cdImageState().CDBurnedFlag = true;
    QVERIFY(SaveCDImage(QStringLiteral("Grabado")));
    const qint32 saved = lib.imageNr("Grabado");
    QCOMPARE(lib.scalar("SELECT Burned FROM CDProf WHERE Nr=?", {saved}), StoredTrue);
    QSqlQuery date(HitDB());
    date.exec(QStringLiteral("SELECT \"Date\" FROM CDProf WHERE Nr=%1").arg(saved));
    QVERIFY(date.next());
    QCOMPARE(date.value(0).toString(), QDate::currentDate().toString("dd/MM/yyyy"));
    QVERIFY(!cdImageState().CDBurnedFlag);
    // After such a save both the in-memory flag and the current CD's Burned column are reset.
    QCOMPARE(lib.scalar("SELECT Burned FROM CDProf WHERE Nr=1"), 0);
}

void tst_CDImageStore::failedSaveKeepsCurrentCD()
{
    CDTestLibrary lib;
    fillCurrentCD(lib);
    // The engine refuses the third track's row half way through the save.
    lib.exec("CREATE TRIGGER refuse BEFORE INSERT ON CDFiles WHEN NEW.CDNr <> 1 AND NEW.Pos = 3"
             " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The save is all or nothing: the aborted insert of the third track leaves no "Roto" image,
    // the current CD's three tracks and time stay in place, and CDFiles still holds just those 3
    // rows.
    QVERIFY(!SaveCDImage(QStringLiteral("Roto")));
    QCOMPARE(lib.imageNr("Roto"), -1);
    QCOMPARE(lib.tracks(CurrentCDNr).size(), 3);
    QCOMPARE(lib.imageTime(CurrentCDNr), 360000);
    QCOMPARE(lib.scalar("SELECT count(*) FROM CDFiles"), 3);
}

void tst_CDImageStore::removeTrackTwoOfFour()
{
    CDTestLibrary lib;
    const qint32 image = lib.addImage("Cuatro");
    QList<qint32> files;
    for (int i = 1; i <= 4; ++i) {
        files.append(lib.addFile(QStringLiteral("Pista %1").arg(i), i * 1000));
        lib.addTrack(image, files.last(), i);
    }
    lib.showImage(image);
    // With the second argument false a confirmation box is asked first; with nothing queued in
    // answers it goes ahead. Passing 0 still removes from the image shown in the pane.
    RemoveTracksFromCD({lib.pane()->tracks()->place(1)}, false, 0);
    QCOMPARE(lib.env.boxes.size(), 1);
    QCOMPARE(lib.env.boxes.first().text, LoadText(4090));
    QCOMPARE(lib.env.boxes.first().title, LoadText(4091));
    QCOMPARE(lib.env.boxes.first().buttons, MsgButtons::OkCancel);
    // Later tracks move up so positions stay 1, 2, 3 without a gap.
    QCOMPARE(lib.tracks(image), (QList<StoredTrack>{{files[0], 1, false}, {files[2], 2, false}, {files[3], 3, false}}));
    // 1000 + 3000 + 4000 = 8000 ms remain once the 2000 ms track is gone.
    QCOMPARE(lib.imageTime(image), 8000);
    QCOMPARE(cdImageState().TargetCDTotal, 8000);
    QCOMPARE(lib.pane()->rowCount(), 3);
    QCOMPARE(lib.main->lblInfo[1]->text(), QStringLiteral("00:12")); // and two pauses of 2 s
}

void tst_CDImageStore::removeSelectedOccurrence()
{
    CDTestLibrary lib;
    const qint32 a = lib.addFile("A", 10000);
    const qint32 b = lib.addFile("B", 20000);
    lib.addTrack(CurrentCDNr, a, 1, true);
    lib.addTrack(CurrentCDNr, b, 2);
    lib.addTrack(CurrentCDNr, a, 3, false);
    lib.showImage(CurrentCDNr);
    // File a appears at positions 1 and 3; removing place(2) deletes only the third-row
    // occurrence, so a place is matched by position and file number together. With the second
    // argument true no box appears.
    RemoveTracksFromCD({lib.pane()->tracks()->place(2)}, true, 0);
    QVERIFY(lib.env.boxes.isEmpty());
    QCOMPARE(lib.tracks(CurrentCDNr), (QList<StoredTrack>{{a, 1, true}, {b, 2, false}}));
    QCOMPARE(lib.imageTime(CurrentCDNr), 30000);
}

void tst_CDImageStore::removeCancelledKeepsTracks()
{
    CDTestLibrary lib;
    fillCurrentCD(lib);
    // The queued Cancel answers the confirmation, so nothing is removed.
    lib.env.answers.enqueue(MsgAnswer::Cancel);
    RemoveTracksFromCD({lib.pane()->tracks()->place(0)}, false, 0);
    QCOMPARE(lib.tracks(CurrentCDNr).size(), 3);
    // An empty selection returns before asking, so the box count stays at 1.
    RemoveTracksFromCD({}, false, 0);
    QCOMPARE(lib.env.boxes.size(), 1);
}

void tst_CDImageStore::positionHundredKey()
{
    CDTestLibrary lib;
    const qint32 image = lib.addImage("Cien");
    qint32 last = 0;
    QSqlDatabase db = HitDB();
    // The 100 inserts are grouped into a single transaction and committed together before the
    // image is shown.
    db.transaction();
    for (int i = 1; i <= 100; ++i) {
        last = lib.addFile(QStringLiteral("f%1").arg(i), 1000);
        lib.addTrack(image, last, i);
    }
    db.commit();
    lib.showImage(image);
    // Position 100 shows in full in the first column rather than being cut to two digits.
    QCOMPARE(RowText(lib.pane(), 99), QStringLiteral("100"));
    // The key pads short positions to two digits but keeps all three here, giving "s100" and then
    // the file number.
    QCOMPARE(RowData(lib.pane(), 99, ItemKeyRole).toString(), QStringLiteral("s100") + QString::number(last));
    const CDTrackPlace place = lib.pane()->tracks()->place(99);
    QCOMPARE(place.position, 100);
    QCOMPARE(place.fileNr, last);
    // Removing the last track leaves positions 1 to 99 and 99 s of time, each file being 1000 ms.
    RemoveTracksFromCD({place}, true, image);
    QCOMPARE(lib.tracks(image).size(), 99);
    QCOMPARE(lib.tracks(image).last().pos, 99);
    QCOMPARE(lib.imageTime(image), 99000);
}

// clang-format off
void tst_CDImageStore::createImage_data()
{
    QTest::addColumn<QString>("typed");
    // An empty stored name means no image may be created.
    QTest::addColumn<QString>("stored"); // empty: nothing created
    QTest::addColumn<bool>("duplicate");
    QTest::newRow("plain") << "Fiesta" << "Fiesta" << false;
    // The characters " | [ ] * ? # are dropped from a typed name.
    QTest::newRow("forbidden characters dropped") << "Fi\"es|t[a]*?#" << "Fiesta" << false;
    // An apostrophe is replaced with an acute accent instead of being dropped.
    QTest::newRow("apostrophe") << "Rock'n'Roll" << QString("Rock´n´Roll") << false;
    QTest::newRow("only forbidden") << "*?#|" << "" << false;
    QTest::newRow("only blanks") << "    " << "" << false;
    // Names are cut to 59 characters, so 70 typed characters keep 59.
    QTest::newRow("sixty and more") << QString(70, 'x') << QString(59, 'x') << false;
    QTest::newRow("taken") << "Existente" << "" << true;
    // A taken name is refused case-insensitively and shows the duplicate-name box.
    QTest::newRow("taken in other case") << "EXISTENTE" << "" << true;
}
// clang-format on

void tst_CDImageStore::createImage()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, duplicate);
    CDTestLibrary lib;
    lib.addImage("Existente");
    // The archive node is found by its text and starts with no children even though "Existente" is
    // in the database.
    QTreeWidgetItem *archive = FindNode(lib.main->treKategorie, LoadText(7002));
    QVERIFY(archive);
    QCOMPARE(archive->childCount(), 0);
    answerNameDialog(typed);
    QCOMPARE(NewCDImage(), !stored.isEmpty());
    QCOMPARE(lib.env.boxes.size(), duplicate ? 1 : 0);
    if (duplicate)
        QCOMPARE(lib.env.boxes.first().text, LoadText(5365));
    if (stored.isEmpty()) {
        // Two images means only the current CD and "Existente" remain, so nothing was added.
        QCOMPARE(lib.imageCount(), 2);
        QCOMPARE(archive->childCount(), 0);
        return;
    }
    const qint32 nr = lib.imageNr(stored);
    QVERIFY(nr > 2);
    QCOMPARE(lib.imageTime(nr), 0);
    // A new image becomes the current selection, with key "CD:" plus its number and time 0.
    QCOMPARE(cdImageState().currentCD, QStringLiteral("CD:%1").arg(nr));
    QCOMPARE(archive->childCount(), 1);
    QCOMPARE(ItemKey(archive->child(0)), QStringLiteral("CD:%1").arg(nr));
    QCOMPARE(archive->child(0)->text(0), stored);
    QCOMPARE(ItemImage(archive->child(0)), QStringLiteral("cd"));
    QCOMPARE(lib.main->cmbCDs->currentText(), stored);
    // The combo box then lists the current CD, "Existente" and the new image.
    QCOMPARE(lib.main->cmbCDs->count(), 3);
}

void tst_CDImageStore::deleteImageNode()
{
    CDTestLibrary lib;
    const qint32 f = lib.addFile("F", 1000);
    const qint32 image = lib.addImage("Borrar");
    lib.addTrack(image, f, 1);
    lib.addTrack(CurrentCDNr, f, 1);
    // LoadControls rebuilds the tree so the image added after construction gets a node under the
    // archive.
    lib.main->LoadControls();
    QTreeWidgetItem *archive = FindNode(lib.main->treKategorie, LoadText(7002));
    QTreeWidgetItem *node = FindNode(lib.main->treKategorie, CDImageNodeKey(image));
    QVERIFY(archive && node);
    lib.main->treKategorie->setCurrentItem(node);

    // A cancelled confirmation keeps both the image and its node.
    lib.env.answers.enqueue(MsgAnswer::Cancel);
    DeleteCDImageNode();
    QCOMPARE(lib.imageCount(), 2);
    QCOMPARE(archive->childCount(), 1);

    DeleteCDImageNode();
    // The second call adds one box, whose text is checked next, after the cancelled prompt that
    // came first.
    QCOMPARE(lib.env.boxes.size(), 2);
    QCOMPARE(lib.env.boxes.last().text, LoadText(4043));
    QCOMPARE(lib.env.boxes.last().title, LoadText(4044));
    QCOMPARE(lib.imageCount(), 1);
    QCOMPARE(lib.scalar("SELECT count(*) FROM CDFiles WHERE CDNr=?", {image}), 0);
    // Only the image's own CDFiles rows go; the current CD's row for the same file stays.
    QCOMPARE(lib.tracks(CurrentCDNr).size(), 1);
    QCOMPARE(archive->childCount(), 0);
    // Once its child is gone the archive node becomes current and is left expanded.
    QCOMPARE(lib.main->treKategorie->currentItem(), archive);
    QVERIFY(archive->isExpanded());
    QCOMPARE(lib.main->cmbCDs->count(), 1);

    // The archive node itself, or a category, is never deleted.
    QTreeWidgetItem *category = FindNode(lib.main->treKategorie, CategoryNodeKey(1));
    QVERIFY(category);
    for (QTreeWidgetItem *other : {archive, category}) {
        lib.main->treKategorie->setCurrentItem(other);
        // Neither node is deleted and no box is asked, so the box count stays at 2.
        DeleteCDImageNode();
    }
    QCOMPARE(lib.env.boxes.size(), 2);
    QCOMPARE(lib.imageCount(), 1);
}

void tst_CDImageStore::clearCurrentCD()
{
    CDTestLibrary lib;
    fillCurrentCD(lib);
    lib.exec("UPDATE CDProf SET Burned=-1 WHERE Nr=1");
    cdImageState().CDBurnedFlag = true;
    // The first CD_Loeschen call is cancelled and leaves all three tracks.
    lib.env.answers.enqueue(MsgAnswer::Cancel);
    CD_Loeschen();
    QCOMPARE(lib.tracks(CurrentCDNr).size(), 3);
    CD_Loeschen();
    QCOMPARE(lib.env.boxes.last().text, LoadText(4085));
    QCOMPARE(lib.env.boxes.last().title, LoadText(4086));
    // Clearing empties the current CD's tracks, time and burned state but keeps its CDProf row.
    QCOMPARE(lib.imageCount(), 1);
    QVERIFY(lib.tracks(CurrentCDNr).isEmpty());
    QCOMPARE(lib.imageTime(CurrentCDNr), 0);
    QCOMPARE(lib.scalar("SELECT Burned FROM CDProf WHERE Nr=1"), 0);
    QVERIFY(!cdImageState().CDBurnedFlag);
    QCOMPARE(lib.pane()->rowCount(), 0);
    // The emptied pane shows the full 74:00 free again.
    QCOMPARE(lib.main->lblInfo[2]->text(), QStringLiteral("74:00"));
}

void tst_CDImageStore::deleteArchivedFromPane()
{
    CDTestLibrary lib;
    const qint32 f = lib.addFile("F", 1000);
    const qint32 image = lib.addImage("Archivo");
    lib.addTrack(image, f, 1);
    lib.addTrack(CurrentCDNr, f, 1);
    lib.showImage(image);
    // When an archived image is shown, CD_Loeschen deletes the image and its rows rather than
    // clearing the current CD.
    CD_Loeschen();
    QCOMPARE(lib.imageCount(), 1);
    QCOMPARE(lib.scalar("SELECT count(*) FROM CDFiles"), 1);
    // The combo box and pane fall back to the current CD and its one track.
    QCOMPARE(lib.main->cmbCDs->currentIndex(), 0);
    QCOMPARE(lib.pane()->rowCount(), 1);
}

void tst_CDImageStore::renameFromBox()
{
    CDTestLibrary lib;
    const qint32 image = lib.addImage("Antes");
    lib.showImage(image);
    // Renaming the shown image from the box also cuts the name to 59 characters.
    RenameCDImageFromBox(QString(70, 'n'));
    QCOMPARE(lib.imageNr(QString(59, 'n')), image);

    const QList<qint32> files = fillCurrentCD(lib);
    // With the current CD shown, a rename saves its tracks under the new name as a new image and
    // empties the current CD.
    RenameCDImageFromBox(QStringLiteral("Nuevo nombre"));
    const qint32 saved = lib.imageNr("Nuevo nombre");
    QVERIFY(saved > image);
    QCOMPARE(lib.tracks(saved).size(), files.size());
    QVERIFY(lib.tracks(CurrentCDNr).isEmpty());
    // The current CD keeps its own name; the comparison gives 1 when the name is unchanged.
    QCOMPARE(lib.scalar("SELECT Name = 'CD en curso' FROM CDProf WHERE Nr=1"), 1);
}

// clang-format off
void tst_CDImageStore::renameNode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("renamed");
    // Forbidden characters are stripped before the rename, so "Nuevo*" is stored as "Nuevo".
    QTest::newRow("free name") << "Nuevo*" << "Nuevo" << true;
    // An image may take its own name with other casing.
    QTest::newRow("own name in other case") << "VIEJO" << "VIEJO" << true;
    // "otro" clashes case-insensitively with the image "Otro" and is refused.
    QTest::newRow("taken") << "otro" << "Viejo" << false;
    QTest::newRow("current CD's name") << "CD en curso" << "Viejo" << false;
    // A name with nothing left after stripping is refused.
    QTest::newRow("nothing left") << "##" << "Viejo" << false;
}
// clang-format on

void tst_CDImageStore::renameNode()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(bool, renamed);
    CDTestLibrary lib;
    const qint32 image = lib.addImage("Viejo");
    lib.addImage("Otro");
    auto *node = new QTreeWidgetItem(lib.main->treKategorie, {typed});
    SetItemKey(node, CDImageNodeKey(image));
    // The node is created showing the typed text, so a refused rename must set it back to the
    // stored name.
    QCOMPARE(RenameCDImageNode(node, typed), renamed);
    QCOMPARE(lib.scalar("SELECT count(*) FROM CDProf WHERE Nr=? AND Name=?", {image, name}), 1);
    QCOMPARE(node->text(0), name);
    QCOMPARE(ItemKey(node), CDImageNodeKey(image));
    // The combo box keeps its three entries whether or not the rename went through.
    QCOMPARE(lib.main->cmbCDs->count(), 3);
}

void tst_CDImageStore::listImages()
{
    CDTestLibrary lib;
    const qint32 a = lib.addImage("B primero");
    const qint32 b = lib.addImage("A segundo");
    QListWidget list;
    list.addItem("viejo");
    // ListCDImages clears the existing "viejo" entry before filling the list.
    ListCDImages(&list);
    QCOMPARE(list.count(), 3);
    // The current CD comes first; archived images follow in the order they were added, not
    // alphabetically.
    QCOMPARE(list.item(0)->text(), QStringLiteral("CD en curso"));
    QCOMPARE(list.item(1)->text(), QStringLiteral("B primero"));
    // Each archived entry stores its image number in Qt::UserRole.
    QCOMPARE(list.item(1)->data(Qt::UserRole).toInt(), a);
    QCOMPARE(list.item(2)->data(Qt::UserRole).toInt(), b);
}

void tst_CDImageStore::damagedRowsShowInOrder()
{
    CDTestLibrary lib;
    const qint32 a = lib.addFile("A", 1000);
    const qint32 b = lib.addFile("B", 2000);
    const qint32 c = lib.addFile("C", 4000);
    // Gaps, a repeated place and a row whose file has left the library.
    lib.addTrack(CurrentCDNr, c, 9);
    lib.addTrack(CurrentCDNr, a, 2);
    lib.addTrack(CurrentCDNr, 99999, 4);
    lib.addTrack(CurrentCDNr, b, 2);
    lib.showImage(CurrentCDNr);
    // The row with no file is hidden and the rest are sorted by position, the two rows at 2
    // keeping the order they were added.
    QCOMPARE(lib.pane()->rowCount(), 3);
    QCOMPARE(ColumnTexts(lib.pane(), 1), (QStringList{"A", "B", "C"}));
    // 1 + 2 + 4 = 7 s of tracks in the three visible rows.
    QCOMPARE(lib.main->lblInfo[1]->text(), QStringLiteral("00:11")); // and two pauses of 2 s
    RemoveTracksFromCD({lib.pane()->tracks()->place(1)}, true, 0);
    // Removing B renumbers every stored row, the orphan included, to 1, 2, 3.
    QCOMPARE(lib.tracks(CurrentCDNr), (QList<StoredTrack>{{a, 1, false}, {99999, 2, false}, {c, 3, false}}));
    QVERIFY(SaveCDImage(QStringLiteral("Reparado")));
    // Saving drops the orphan row, so the new image holds only A and C at positions 1 and 2,
    // totalling 5000 ms.
    QCOMPARE(lib.tracks(lib.imageNr("Reparado")), (QList<StoredTrack>{{a, 1, false}, {c, 2, false}}));
    QCOMPARE(lib.imageTime(lib.imageNr("Reparado")), 5000);
}

void tst_CDImageStore::imageInFileList()
{
    CDTestLibrary lib;
    const qint32 a = lib.addFile("Primera", 61000, "/m/a.mp3");
    const qint32 image = lib.addImage("Mostrada");
    lib.addTrack(image, a, 1);
    lib.addTrack(image, a, 2);
    // ShowCDInFileList lists the image named by ShownCDNr, with no pane involved.
    cdImageState().ShownCDNr = image;
    ShowCDInFileList();
    FileListView *list = lib.main->lstFiles;
    // The file appears twice on the image, so the list has one row per track, not per file.
    QCOMPARE(list->rowCount(), 2);
    const QAbstractItemModel *rows = list->model();
    QCOMPARE(rows->headerData(0, Qt::Horizontal).toString(), LoadText(4069));
    QCOMPARE(rows->headerData(1, Qt::Horizontal).toString(), LoadText(4070));
    QCOMPARE(rows->headerData(2, Qt::Horizontal).toString(), LoadText(5373));
    const QString key = QStringLiteral("s02") + QString::number(a);
    // The second row's key carries position 02 and the file number.
    QCOMPARE(rows->index(1, 0).data(ItemKeyRole).toString(), key);
    const QStringList expected{"Primera", "01:01", QLocale().toString(1.0, 'f', 3), "Artista"};
    for (int column = 0; column < expected.size(); ++column)
        QCOMPARE(rows->index(1, column).data().toString(), expected.at(column));
    const HitSoundPtr second = list->entries()->entry(1).sound;
    QCOMPARE(second->path(), QString("/m/a.mp3"));
    QCOMPARE(second->Time(), 61000);
    // Each listed row counts as its own sound in the hit collection.
    QCOMPARE(library().colHits->CountSounds(), 2);
    // Removing by the entry's position and ID deletes only the second occurrence and leaves one
    // 61000 ms track.
    RemoveTracksFromCD({{second->Position(), second->ID()}}, true, image);
    QCOMPARE(lib.tracks(image), (QList<StoredTrack>{{a, 1, false}}));
    QCOMPARE(lib.imageTime(image), 61000);
}

QTEST_MAIN(tst_CDImageStore)
#include "tst_cdimagestore.moc"
