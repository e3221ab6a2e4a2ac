/*
 * Qt Test cases for AddToCD and for the frmCDVoll and frmCDSel windows around it. AddToCD takes
 * the tracks selected in a named source (the category tree, the file list or the search window),
 * appends them to the CD image a key names ("Nr:1" or a CDComboKey), and returns how many it
 * added. Each case builds its own CDTestLibrary, seeds files, images and tracks, selects a source
 * and calls AddToCD. It then checks the stored track rows, the image's stored time, the message
 * boxes recorded in lib.env.boxes and what the modal windows showed. Modal windows reach the test
 * through setModalResponder, whose callback gets each window, drives it and returns its result
 * code; queued entries in lib.env.answers answer the questions the code asks.
 */
#include "cdimages/cdimageservice.h"
#include "cdimages/imagekeys.h"
#include "cdtestlibrary.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "library/hitcollection.h"
#include "library/librarystate.h"
#include "listrows.h"
#include "ui/cdimages/addtocd.h"
#include "ui/cdimages/cdfullwindow.h"
#include "ui/cdimages/cdselectiondialog.h"
#include "ui/cdimages/cdtracklistview.h"
#include "ui/core/modalwindow.h"
#include "ui/library/categorytree.h"
#include "ui/library/filelistview.h"
#include "ui/library/searchresultlist.h"
#include "ui/library/searchwindow.h"
#include "ui/platform/screenshots.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

// Each private slot is one test case; a slot with a _data twin runs once for each row that twin
// adds, reading the row's columns through QFETCH.
class tst_AddToCD : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void categoryInTitleOrderAfterLastTrack();
    void sameFileTwice();
    void unsuitableFilesSkipped();
    void archivedImageWithoutChecks();
    void nodesThatAddNothing_data();
    void nodesThatAddNothing();
    void fileListSelection();
    void searchResults();
    void unknownTargetAddsNothing();
    void capacityBoundary_data();
    void capacityBoundary();
    void largeCategoryStopsAtTheTrackLimit();
    void trackLimit_data();
    void trackLimit();
    void fullWindowRemoveUntilItFits();
    void fullWindowDoubleClickAndKeys();
    void fullWindowClosedStillTooLong();
    void discSizeDecidesTheFit_data();
    void discSizeDecidesTheFit();
    void pausesDecideTheFit_data();
    void pausesDecideTheFit();
    void fullWindowSorting();
    void selectionWindow_data();
    void selectionWindow();
    void realTracksUntilFull();
};

namespace {

// Snapshot of the CD-full window: total is Label2's text, button is OKButton's text, warning is
// whether Label1 is visible, and rows is lstBrenner's row count. Tests compare one taken on
// opening with ones taken after removals.
struct FullWindowState {
    QString total;
    QString button;
    bool warning = false;
    int rows = 0;
};

// Opens no window: records what the CD-full window showed when it opened,
// then lets `act` work on it.
void onFullWindow(QList<FullWindowState> &seen, const std::function<void(frmCDVoll *)> &act = {})
{
    // seen is captured by reference, so the list has to outlive every modal window the responder
    // may get; any window that is not a frmCDVoll is left alone and answered with -1.
    setModalResponder([&seen, act](QWidget *window) {
        auto *full = qobject_cast<frmCDVoll *>(window);
        if (!full)
            return -1;
        // Shown first because isVisible() on Label1 stays false while its window is hidden, which
        // would make warning false in every snapshot.
        full->show();
        // Taken before act runs, so it records the window as it opened, not after any removals.
        seen.append(
            {full->Label2->text(), full->OKButton->text(), full->Label1->isVisible(), full->lstBrenner->rowCount()});
        if (act)
            act(full);
        // Whatever result act left on the dialog goes back to the code that opened the window.
        return full->result();
    });
}

void selectNode(CDTestLibrary &lib, const QString &key)
{
    // Reloads the controls so the tree holds nodes for the rows the test just inserted. A missing
    // node fails the test with the key as message; QVERIFY2 then returns from this helper only, so
    // the caller goes on.
    lib.main->LoadControls();
    QTreeWidgetItem *node = FindNode(lib.main->treKategorie, key);
    QVERIFY2(node, qPrintable(key));
    lib.main->treKategorie->setCurrentItem(node);
}

qint32 addCategory(const QString &name)
{
    // Inserts a top-level category (Parent 0) with empty extra fields and returns the database's
    // id for the new row, which CategoryNodeKey and addFile take.
    QSqlQuery query(HitDB());
    query.prepare("INSERT INTO Kategories (Name, Parent, \"Size\", \"Date\", Info, Icon) VALUES (?, 0, 0, '', '', '')");
    query.addBindValue(name);
    query.exec();
    return query.lastInsertId().toInt();
}

} // namespace

void tst_AddToCD::categoryInTitleOrderAfterLastTrack()
{
    CDTestLibrary lib;
    const qint32 category = addCategory("Rock");
    const QString wav = lib.makeWav("ok.wav");
    // Files are added in the order charlie, Alfa, beta, yet they land as tracks 6, 7 and 8 in
    // title order, after the five filler tracks.
    const qint32 c = lib.addFile("charlie", 3000, wav, category);
    const qint32 a = lib.addFile("Alfa", 1000, wav, category);
    const qint32 b = lib.addFile("beta", 2000, wav, category);
    const qint32 image = lib.addImage("Cinco");
    const qint32 filler = lib.addFile("Relleno", 10000);
    for (int i = 1; i <= 5; ++i)
        lib.addTrack(image, filler, i);
    selectNode(lib, CategoryNodeKey(category));
    // The value returned is the number of tracks added, not the image's track count.
    QCOMPARE(AddToCD("treKategorie", CDComboKey(image)), 3);
    const QList<StoredTrack> rows = lib.tracks(image);
    QCOMPARE(rows.size(), 8);
    QCOMPARE(rows.mid(5), (QList<StoredTrack>{{a, 6, false}, {b, 7, false}, {c, 8, false}}));
    // 5 × 10000 filler ms plus 1000 + 2000 + 3000 gives 56000; the state's TargetCDTotal carries
    // the same sum.
    QCOMPARE(lib.imageTime(image), 56000);
    QCOMPARE(cdImageState().TargetCDTotal, 56000);
    QVERIFY(lib.env.boxes.isEmpty());
}

void tst_AddToCD::sameFileTwice()
{
    CDTestLibrary lib;
    const qint32 f = lib.addFile("Uno", 1000, lib.makeWav("uno.wav"));
    library().colHits->Clear();
    library().colHits->AddSound(f, "Uno", lib.makeWav("uno.wav"), 1, "", false, "", 1000, 10)->setSelected(true);
    // Both key forms reach the image read back as CurrentCDNr. The same file is appended a second
    // time as track 2 rather than skipped, and the time doubles to 2000.
    QCOMPARE(AddToCD("lstFiles", "Nr:1"), 1);
    QCOMPARE(AddToCD("lstFiles", "CD:1"), 1);
    QCOMPARE(lib.tracks(CurrentCDNr), (QList<StoredTrack>{{f, 1, false}, {f, 2, false}}));
    QCOMPARE(lib.imageTime(CurrentCDNr), 2000);
}

void tst_AddToCD::unsuitableFilesSkipped()
{
    CDTestLibrary lib;
    const qint32 category = addCategory("Mezcla");
    const QString mono = lib.makeWav("mono.wav", 44100, 1);
    // Of six files only the two plain WAVs, A and F, are added. mono.wav, a missing path, a WAV
    // stored as texto.txt and lenta.wav made at 22050 are all passed over.
    const qint32 good = lib.addFile("A bien", 1000, lib.makeWav("bien.wav"), category);
    lib.addFile("B mono", 1000, mono, category);
    lib.addFile("C falta", 1000, lib.env.path("falta.wav"), category);
    lib.addFile("D texto", 1000, lib.makeWav("texto.txt"), category);
    const QString slow = lib.makeWav("lenta.wav", 22050);
    lib.addFile("E lenta", 1000, slow, category);
    const qint32 alsoGood = lib.addFile("F bien", 1000, lib.makeWav("bien2.wav"), category);
    selectNode(lib, CategoryNodeKey(category));
    QCOMPARE(AddToCD("treKategorie", "Nr:1"), 2);
    QCOMPARE(lib.tracks(CurrentCDNr), (QList<StoredTrack>{{good, 1, false}, {alsoGood, 2, false}}));
    // One message for each file in another audio format, in title order.
    QCOMPARE(lib.env.boxes.size(), 2);
    // Each message is the file's path followed by text 4021; the missing file and the .txt file
    // add no message.
    QCOMPARE(lib.env.boxes[0].text, mono + LoadText(4021));
    QCOMPARE(lib.env.boxes[0].icon, MsgIcon::Information);
    QCOMPARE(lib.env.boxes[1].text, slow + LoadText(4021));
}

void tst_AddToCD::archivedImageWithoutChecks()
{
    CDTestLibrary lib;
    const qint32 x = lib.addFile("X", 1000);
    const qint32 y = lib.addFile("Y", 2000);
    const qint32 source = lib.addImage("Origen");
    // The source image holds Y, X, Y at positions 1 to 3 and the current CD already holds X, so
    // adding the image node copies its three tracks in position order after it.
    lib.addTrack(source, y, 1);
    lib.addTrack(source, x, 2);
    lib.addTrack(source, y, 3);
    lib.addTrack(CurrentCDNr, x, 1);
    selectNode(lib, CDImageNodeKey(source));
    // These files have no audio path, yet all three are taken, so tracks from an image node skip
    // the file checks; 1000 + 2000 + 1000 + 2000 gives 6000.
    QCOMPARE(AddToCD("treKategorie", "Nr:1"), 3);
    QCOMPARE(lib.tracks(CurrentCDNr), (QList<StoredTrack>{{x, 1, false}, {y, 2, false}, {x, 3, false}, {y, 4, false}}));
    QCOMPARE(lib.imageTime(CurrentCDNr), 6000);
    QVERIFY(lib.env.boxes.isEmpty());
}

void tst_AddToCD::nodesThatAddNothing_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("library root") << LoadText(7001);
    QTest::newRow("CD images root") << LoadText(7002);
    QTest::newRow("empty category") << CategoryNodeKey(1);
}

void tst_AddToCD::nodesThatAddNothing()
{
    QFETCH(QString, key);
    CDTestLibrary lib;
    const qint32 f = lib.addFile("F", 1000);
    lib.addTrack(CurrentCDNr, f, 1);
    // Sets the stored time to the one track's 1000 ms, so the image starts consistent and the
    // checks below would see any change.
    lib.exec("UPDATE CDProf SET \"Time\"=1000 WHERE Nr=1");
    selectNode(lib, key);
    QCOMPARE(AddToCD("treKategorie", "Nr:1"), 0);
    QCOMPARE(lib.tracks(CurrentCDNr).size(), 1);
    QCOMPARE(lib.imageTime(CurrentCDNr), 1000);
    // With no tree item current, and with a source name AddToCD does not know, nothing is added
    // either.
    lib.main->treKategorie->setCurrentItem(nullptr);
    QCOMPARE(AddToCD("treKategorie", "Nr:1"), 0);
    QCOMPARE(AddToCD("lstNada", "Nr:1"), 0);
}

void tst_AddToCD::fileListSelection()
{
    CDTestLibrary lib;
    const QString wav = lib.makeWav("a.wav");
    const qint32 a = lib.addFile("A", 1000, wav);
    const qint32 b = lib.addFile("B", 2000, wav);
    const qint32 c = lib.addFile("C", 4000, wav);
    HitCollection &hits = *library().colHits;
    hits.Clear();
    // C and B are selected, A is not, and the selected link is no sound: only C and B go in, in
    // list order, for 4000 + 2000 = 6000 ms.
    hits.AddSound(c, "C", wav, 1, "", false, "", 4000, 1)->setSelected(true);
    hits.AddSound(a, "A", wav, 1, "", false, "", 1000, 1)->setSelected(false);
    hits.AddSound(b, "B", wav, 1, "", false, "", 2000, 1)->setSelected(true);
    hits.AddLink(5, "Enlace", "http://x", 1, "", QDate::currentDate())->setSelected(true);
    QCOMPARE(AddToCD("lstFiles", "Nr:1"), 2);
    QCOMPARE(lib.tracks(CurrentCDNr), (QList<StoredTrack>{{c, 1, false}, {b, 2, false}}));
    QCOMPARE(lib.imageTime(CurrentCDNr), 6000);
}

// The search window's selected rows, in list order.
void tst_AddToCD::searchResults()
{
    CDTestLibrary lib;
    const QString wav = lib.makeWav("s.wav");
    const qint32 a = lib.addFile("A", 70000, wav);
    const qint32 b = lib.addFile("B", 80000, wav);
    lib.addFile("C", 60000, wav);
    QWidget owner;
    ShowSearchWindow(&owner);
    auto *search = owner.findChild<frmSerch *>();
    QVERIFY(search);
    search->Option1[2]->click(); // by playing time, longest first: B, A, C
    search->txtParameter->setText("89:59");
    search->cmdSearch->click();
    QCOMPARE(search->lstFiles->model()->rowCount(), 3);
    // Rows 1 (A) then 0 (B) are selected, yet B is stored first: the list order decides, not the
    // order of selection; 80000 + 70000 = 150000 ms.
    for (int row : {1, 0})
        search->lstFiles->selectionModel()->select(search->lstFiles->model()->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(AddToCD("lstSearch", "Nr:1"), 2);
    QCOMPARE(lib.tracks(CurrentCDNr), (QList<StoredTrack>{{b, 1, false}, {a, 2, false}}));
    QCOMPARE(lib.imageTime(CurrentCDNr), 150000);
}

void tst_AddToCD::unknownTargetAddsNothing()
{
    CDTestLibrary lib;
    const qint32 f = lib.addFile("F", 1000, lib.makeWav("f.wav"));
    library().colHits->Clear();
    library().colHits->AddSound(f, "F", "", 1, "", false, "", 1000, 1)->setSelected(true);
    // No image 77 exists and "Nr:" carries no number; both add nothing, and CDFiles stays empty.
    QCOMPARE(AddToCD("lstFiles", "Nr:77"), 0);
    QCOMPARE(AddToCD("lstFiles", "Nr:"), 0);
    QCOMPARE(lib.scalar("SELECT count(*) FROM CDFiles"), 0);
}

void tst_AddToCD::capacityBoundary_data()
{
    QTest::addColumn<qint32>("added");
    QTest::addColumn<bool>("opens");
    // 4000000 ms already on the image plus 440000 is 4440000 ms, exactly 74 × 60000, which still
    // fits; one millisecond more opens the CD-full window.
    QTest::newRow("exactly 74:00") << 440000 << false;
    QTest::newRow("one millisecond more") << 440001 << true;
}

void tst_AddToCD::capacityBoundary()
{
    QFETCH(qint32, added);
    QFETCH(bool, opens);
    CDTestLibrary lib;
    const qint32 image = lib.addImage("Lleno");
    // Without a pause the disc holds exactly the tracks' time.
    QVERIFY(cdImageService().setOptions(image, {false, LevelMode::Peak}));
    lib.addTrack(image, lib.addFile("Largo", 4000000), 1);
    const qint32 f = lib.addFile("Corto", added, lib.makeWav("c.wav"));
    library().colHits->Clear();
    library().colHits->AddSound(f, "Corto", "", 1, "", false, "", added, 1)->setSelected(true);
    QList<FullWindowState> seen;
    onFullWindow(seen);
    AddToCD("lstFiles", CDComboKey(image));
    QCOMPARE(seen.size(), opens ? 1 : 0);
    // The added track is stored in both cases: the window opens with both tracks already listed.
    QCOMPARE(lib.imageTime(image), 4000000 + added);
    // currentCD moves to this image's key only when the window opened; otherwise it keeps "CD:1".
    QCOMPARE(cdImageState().currentCD, opens ? QStringLiteral("CD:%1").arg(image) : QStringLiteral("CD:1"));
    if (opens) {
        QCOMPARE(seen.first().rows, 2);
        QCOMPARE(seen.first().button, LoadText(5011));
        QVERIFY(seen.first().warning);
    }
}

// A CD holds 99 tracks: a large category fills the image up to them, the
// rest is refused with a message that names the limit.
void tst_AddToCD::largeCategoryStopsAtTheTrackLimit()
{
    CDTestLibrary lib;
    const qint32 category = addCategory("Enorme");
    const QString wav = lib.makeWav("g.wav");
    // The 3000 inserts go through one transaction, committed before the tree is loaded.
    HitDB().transaction();
    for (int i = 0; i < 3000; ++i)
        lib.addFile(QStringLiteral("t%1").arg(i, 4, 10, QLatin1Char('0')), 1000, wav, category);
    HitDB().commit();
    selectNode(lib, CategoryNodeKey(category));
    QList<FullWindowState> seen;
    onFullWindow(seen);
    const QString limit = LoadText(8040) + "\n" + LoadText(8041);
    // Only CDMaxTracks of the 3000 files go in, each 1000 ms, and one message names the limit.
    QCOMPARE(AddToCD("treKategorie", "Nr:1"), CDMaxTracks);
    const QList<StoredTrack> rows = lib.tracks(CurrentCDNr);
    QCOMPARE(rows.size(), CDMaxTracks);
    QCOMPARE(rows.last().pos, CDMaxTracks);
    QCOMPARE(lib.imageTime(CurrentCDNr), CDMaxTracks * 1000);
    QCOMPARE(lib.env.boxes.size(), 1);
    QCOMPARE(lib.env.boxes.first().text, limit);
    // A second try on the full image adds none and shows the limit message again.
    QCOMPARE(AddToCD("treKategorie", "Nr:1"), 0);
    QCOMPARE(lib.tracks(CurrentCDNr).size(), CDMaxTracks);
    QCOMPARE(lib.env.boxes.size(), 2);
    // 99 × 1000 ms stays far below the disc time, so the CD-full window never opened.
    QVERIFY(seen.isEmpty());
}

void tst_AddToCD::trackLimit_data()
{
    QTest::addColumn<int>("present");
    QTest::addColumn<int>("added");
    QTest::newRow("96 + 3 fit") << 96 << 3;
    // 97 present tracks leave room for two of the three offered files; the third is refused with
    // the limit message.
    QTest::newRow("97 + 3: the 100th is refused") << 97 << 2;
    QTest::newRow("99: nothing more") << 99 << 0;
}

// Three selected files of the file list onto an image that holds some.
void tst_AddToCD::trackLimit()
{
    QFETCH(int, present);
    QFETCH(int, added);
    CDTestLibrary lib;
    const QString wav = lib.makeWav("uno.wav");
    const qint32 filler = lib.addFile("Relleno", 1000, wav);
    for (int i = 1; i <= present; ++i)
        lib.addTrack(CurrentCDNr, filler, i);
    library().colHits->Clear();
    for (int i = 0; i < 3; ++i) {
        const qint32 nr = lib.addFile(QStringLiteral("Nuevo %1").arg(i), 1000, wav);
        library().colHits->AddSound(nr, "Nuevo", wav, 1, "", false, "", 1000, 10)->setSelected(true);
    }
    // Three selected files are offered each time; added is how many land after the present filler
    // tracks, numbered on from present + 1.
    QCOMPARE(AddToCD("lstFiles", "Nr:1"), added);
    const QList<StoredTrack> rows = lib.tracks(CurrentCDNr);
    QCOMPARE(rows.size(), present + added);
    QCOMPARE(rows.last().pos, present + added);
    QCOMPARE(lib.imageTime(CurrentCDNr), (present + added) * 1000);
    const QStringList limit{LoadText(8040) + "\n" + LoadText(8041)};
    QStringList shown;
    for (const MessageBoxCall &box : lib.env.boxes)
        shown << box.text;
    // The limit message appears exactly once when any of the three was refused, and no message
    // appears otherwise.
    QCOMPARE(shown, added < 3 ? limit : QStringList());
}

void tst_AddToCD::fullWindowRemoveUntilItFits()
{
    CDTestLibrary lib;
    const qint32 image = lib.addImage("Demasiado");
    QVERIFY(cdImageService().setOptions(image, {false, LevelMode::Peak}));
    const qint32 big = lib.addFile("Grande", 4000000);
    const qint32 small = lib.addFile("Pequeña", 60000);
    const qint32 extra = lib.addFile("Extra", 450000, lib.makeWav("e.wav"));
    // Stored 4000000 + 60000 ms; with the 450000 ms file added, 4510000 ms is 75:10, 1:10 over
    // 74:00, so the window opens.
    lib.addTrack(image, big, 1);
    lib.addTrack(image, small, 2);
    library().colHits->Clear();
    library().colHits->AddSound(extra, "Extra", "", 1, "", false, "", 450000, 1)->setSelected(true);
    QList<FullWindowState> after;
    QList<FullWindowState> seen;
    onFullWindow(seen, [&](frmCDVoll *full) {
        QCOMPARE(full->windowTitle(), LoadText(5009));
        QCOMPARE(full->Label1->text(), LoadText(5010));
        QCOMPARE(full->cmdTracksDel->text(), LoadText(5012));
        QCOMPARE(full->mnuPop->title(), LoadText(5013));
        QCOMPARE(full->mnuTrackDel->text(), LoadText(5014));
        // The small track does not make room: still too long.
        SetRowSelected(full->lstBrenner, 1);
        // The queued Ok answers the question the delete button asks.
        lib.env.answers.enqueue(MsgAnswer::Ok);
        full->cmdTracksDel->click();
        after.append(
            {full->Label2->text(), full->OKButton->text(), full->Label1->isVisible(), full->lstBrenner->rowCount()});
        full->lstBrenner->clearSelection();
        // Row 1 now holds the added file; removing it through the menu leaves 4000000 ms, 66:40
        // with 7:20 left, and the button text changes.
        SetRowSelected(full->lstBrenner, 1);
        full->mnuTrackDel->trigger();
        after.append(
            {full->Label2->text(), full->OKButton->text(), full->Label1->isVisible(), full->lstBrenner->rowCount()});
        full->OKButton->click();
    });
    AddToCD("lstFiles", CDComboKey(image));
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().total, QStringLiteral("Duración total: 75:10 [-01:10]"));
    QCOMPARE(after.size(), 2);
    // Removing the 60000 ms track leaves 4450000 ms, 74:10, still 10 s over.
    QCOMPARE(after[0].total, QStringLiteral("Duración total: 74:10 [-00:10]"));
    QCOMPARE(after[0].button, LoadText(5011));
    QVERIFY(after[0].warning);
    QCOMPARE(after[1].total, QStringLiteral("Duración total: 66:40 [07:20]"));
    QCOMPARE(after[1].button, QStringLiteral("Aceptar"));
    QVERIFY(!after[1].warning);
    QCOMPARE(after[1].rows, 1);
    // Two messages are recorded; the first is the delete button's question.
    QCOMPARE(lib.env.boxes.size(), 2);
    QCOMPARE(lib.env.boxes.first().text, LoadText(4090));
    // Only the big track stays stored, so the removals made in the window reach the database.
    QCOMPARE(lib.tracks(image), (QList<StoredTrack>{{big, 1, false}}));
    QCOMPARE(lib.imageTime(image), 4000000);
}

void tst_AddToCD::fullWindowDoubleClickAndKeys()
{
    CDTestLibrary lib;
    const qint32 image = lib.addImage("Teclas");
    const qint32 f = lib.addFile("F", 1200000);
    for (int i = 1; i <= 4; ++i)
        lib.addTrack(image, f, i);
    // Opened directly, not through AddToCD: four tracks of 1200000 ms are 80 minutes, over a
    // 74-minute disc.
    frmCDVoll full(image, lib.main.get());
    full.show();
    QCOMPARE(full.lstBrenner->rowCount(), 4);
    QCOMPARE(full.lstBrenner->model()->headerData(1, Qt::Horizontal).toString(), LoadText(4069));
    // Delete key, question cancelled: nothing goes.
    full.lstBrenner->setFocus();
    SetRowSelected(full.lstBrenner, 0);
    lib.env.answers.enqueue(MsgAnswer::Cancel);
    QTest::keyClick(full.lstBrenner, Qt::Key_Delete);
    QCOMPARE(lib.tracks(image).size(), 4);
    QCOMPARE(lib.env.boxes.size(), 1);
    // Double click: removed without a question.
    full.lstBrenner->clearSelection();
    const QPoint row = RowRect(full.lstBrenner, 3, 1).center();
    // A single click first makes the last row current, then the double click removes it.
    QTest::mouseClick(full.lstBrenner->viewport(), Qt::LeftButton, Qt::NoModifier, row);
    QTest::mouseDClick(full.lstBrenner->viewport(), Qt::LeftButton, Qt::NoModifier, row);
    QCOMPARE(lib.env.boxes.size(), 1);
    QCOMPARE(lib.tracks(image).size(), 3);
    // 3 × 1200000 = 3600000 ms fits, so the warning label hides and the button shows text 5006.
    QCOMPARE(full.OKButton->text(), LoadText(5006));
    QVERIFY(full.Label1->isHidden());
    QCOMPARE(lib.imageTime(image), 3600000);
}

void tst_AddToCD::fullWindowClosedStillTooLong()
{
    CDTestLibrary lib;
    const qint32 f = lib.addFile("Muy largo", 5000000, lib.makeWav("l.wav"));
    library().colHits->Clear();
    library().colHits->AddSound(f, "Muy largo", "", 1, "", false, "", 5000000, 1)->setSelected(true);
    QList<FullWindowState> seen;
    // OK is clicked while the 5000000 ms track is still over 74:00; the track stays stored, and
    // the window offers no title-bar close button.
    onFullWindow(seen, [](frmCDVoll *full) { full->OKButton->click(); });
    AddToCD("lstFiles", "Nr:1");
    QCOMPARE(seen.size(), 1);
    QCOMPARE(lib.tracks(CurrentCDNr).size(), 1);
    QCOMPARE(lib.imageTime(CurrentCDNr), 5000000);
    QVERIFY(!(frmCDVoll(CurrentCDNr).windowFlags() & Qt::WindowCloseButtonHint));
}

void tst_AddToCD::discSizeDecidesTheFit_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("left");
    // 77 minutes on a 74-minute disc leaves -03:00; on 80 minutes it leaves 03:00 and the window
    // never opens.
    QTest::newRow("74 minutes") << 74 << true << QStringLiteral("-03:00");
    QTest::newRow("80 minutes") << 80 << false << QStringLiteral("03:00");
}

// A 77-minute compilation overflows a 74-minute CD and fits an 80-minute
// one; the time left says so.
void tst_AddToCD::discSizeDecidesTheFit()
{
    QFETCH(int, minutes);
    QFETCH(bool, full);
    QFETCH(QString, left);
    CDTestLibrary lib;
    settings().DiscMinutes = qint16(minutes);
    const qint32 f = lib.addFile("Largo", 77 * 60000, lib.makeWav("l.wav"));
    library().colHits->Clear();
    library().colHits->AddSound(f, "Largo", "", 1, "", false, "", 77 * 60000, 1)->setSelected(true);
    QList<FullWindowState> seen;
    onFullWindow(seen, [](frmCDVoll *window) { window->OKButton->click(); });
    AddToCD("lstFiles", "Nr:1");
    // DiscMinutes is a shared setting. It is put back to 74 before the checks, because a failing
    // QCOMPARE returns at once and would leave it changed for later cases.
    settings().DiscMinutes = 74;
    QCOMPARE(seen.size(), full ? 1 : 0);
    QCOMPARE(lib.tracks(CurrentCDNr).size(), 1);
    settings().DiscMinutes = qint16(minutes);
    // The info label works out the time left from DiscMinutes, so the row's disc size is set again
    // just around showImage.
    lib.showImage(CurrentCDNr);
    QCOMPARE(lib.main->lblInfo[2]->text(), left);
    settings().DiscMinutes = 74;
}

void tst_AddToCD::pausesDecideTheFit_data()
{
    QTest::addColumn<bool>("pause");
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("left");
    // 37:00 twice is 4440000 ms, exactly 74:00; one 2 s pause between the tracks makes 74:02, two
    // seconds over.
    QTest::newRow("pause") << true << true << QStringLiteral("-00:02");
    QTest::newRow("no pause") << false << false << QStringLiteral("00:00");
}

// Two tracks of 37:00 fill a 74-minute CD exactly, but not with the pause
// between them: the CD-full window opens and its total counts the pause.
void tst_AddToCD::pausesDecideTheFit()
{
    QFETCH(bool, pause);
    QFETCH(bool, full);
    QFETCH(QString, left);
    CDTestLibrary lib;
    // The pause is an option of the current CD, set before any track is added.
    QVERIFY(cdImageService().setOptions(CurrentCDNr, {pause, LevelMode::Peak}));
    const QString wav = lib.makeWav("h.wav");
    library().colHits->Clear();
    for (const QString &title : {QStringLiteral("Uno"), QStringLiteral("Dos")}) {
        const qint32 f = lib.addFile(title, 37 * 60000, wav);
        library().colHits->AddSound(f, title, "", 1, "", false, "", 37 * 60000, 1)->setSelected(true);
    }
    QList<FullWindowState> seen;
    onFullWindow(seen, [](frmCDVoll *window) { window->OKButton->click(); });
    AddToCD("lstFiles", "Nr:1");
    QCOMPARE(seen.size(), full ? 1 : 0);
    if (full)
        QCOMPARE(seen.first().total, LoadText(4092) + "74:02 [-00:02]");
    QCOMPARE(lib.tracks(CurrentCDNr).size(), 2);
    lib.showImage(CurrentCDNr);
    QCOMPARE(lib.main->lblInfo[2]->text(), left);
}

void tst_AddToCD::fullWindowSorting()
{
    CDTestLibrary lib;
    const qint32 image = lib.addImage("Orden");
    const qint32 b = lib.addFile("Beta", 9000);
    const qint32 a = lib.addFile("Alfa", 10000);
    // Odd positions hold Beta (9 s) and even ones Alfa (10 s), five of each.
    for (int i = 1; i <= 10; ++i)
        lib.addTrack(image, i % 2 ? b : a, i);
    frmCDVoll full(image);
    full.show();
    // Header clicks need a laid-out, exposed window to land on the right sections.
    QVERIFY(QTest::qWaitForWindowExposed(&full));
    QHeaderView *header = full.lstBrenner->header();
    const auto click = [header](int c) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
    };
    const auto column = [&full](int c) { return ColumnTexts(full.lstBrenner, c); };
    QCOMPARE(column(0).first(), QStringLiteral("01"));
    // Two clicks on the position column sort it descending, so "10" leads and "01" ends.
    click(0);
    click(0);
    QCOMPARE(column(0).first(), QStringLiteral("10"));
    QCOMPARE(column(0).last(), QStringLiteral("01"));
    // Sorting by time puts the 9 s Beta rows first.
    click(2);
    QCOMPARE(column(2).first(), QStringLiteral("00:09"));
    QCOMPARE(column(2).last(), QStringLiteral("00:10"));
    click(1);
    QCOMPARE(column(1).first(), QStringLiteral("Alfa"));
    // Removing after a sort takes the rows the user sees selected.
    SetRowSelected(full.lstBrenner, 0);
    lib.env.answers.enqueue(MsgAnswer::Ok);
    full.cmdTracksDel->click();
    QCOMPARE(lib.tracks(image).size(), 9);
    // After sorting by title, row 0 was an Alfa although position 1 holds Beta. One Alfa is gone,
    // leaving four, and nine tracks in all.
    QCOMPARE(ColumnTexts(full.lstBrenner, 1).count(QStringLiteral("Alfa")), 4);
}

void tst_AddToCD::selectionWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("chosen");
    // OK and a double click choose the current row; Cancel and closing from the title bar do not.
    QTest::newRow("OK") << "ok" << true;
    QTest::newRow("double click") << "double" << true;
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("title bar close") << "close" << false;
}

void tst_AddToCD::selectionWindow()
{
    QFETCH(QString, action);
    QFETCH(bool, chosen);
    CDTestLibrary lib;
    lib.addImage("Segunda");
    lib.addImage("Tercera");
    // Two extra images make three entries; the combo starts on the third, so a choice visibly
    // moves it to the first.
    LoadCDCombo();
    lib.main->cmbCDs->setCurrentIndex(2);
    setModalResponder([&](QWidget *window) {
        auto *dialog = qobject_cast<frmCDSel *>(window);
        if (!dialog)
            return -1;
        dialog->show();
        // The checks sit in an inner void lambda because QCOMPARE returns without a value on
        // failure, which would not compile in the int-returning responder.
        [&] {
            QCOMPARE(dialog->windowTitle(), LoadText(5005));
            QCOMPARE(dialog->Label1->text(), LoadText(5008));
            QCOMPARE(dialog->OKButton->text(), LoadText(5006));
            QCOMPARE(dialog->CancelButton->text(), LoadText(5007));
            QCOMPARE(dialog->lstCDs->count(), 3);
            QCOMPARE(dialog->lstCDs->item(0)->text(), QStringLiteral("CD en curso"));
        }();
        // Item 0, the current CD, is made current before the window is left in the way the row
        // names.
        QListWidgetItem *current = dialog->lstCDs->item(0);
        dialog->lstCDs->setCurrentItem(current);
        if (action == "ok")
            dialog->OKButton->click();
        else if (action == "double")
            Q_EMIT dialog->lstCDs->itemDoubleClicked(current);
        else if (action == "cancel")
            dialog->CancelButton->click();
        else
            dialog->close();
        return dialog->result();
    });
    // ChooseCDImage reports the choice and CancelFlag holds the opposite; on a choice the combo
    // and currentCD follow item 0.
    QCOMPARE(ChooseCDImage(), chosen);
    QCOMPARE(appState().CancelFlag, !chosen);
    QCOMPARE(lib.main->cmbCDs->currentIndex(), chosen ? 0 : 2);
    QCOMPARE(cdImageState().currentCD, chosen ? QStringLiteral("CD en curso") : QStringLiteral("CD:1"));
}

// A category of real MP3 tracks, added to the current CD again and again
// until it runs past 74 minutes; then tracks are removed in the CD-full
// window until it fits. With QUILLORA_SHOTS set the window is pictured
// before and after.
void tst_AddToCD::realTracksUntilFull()
{
    CDTestLibrary lib;
    const qint32 category = addCategory("Álbum");
    const QString source = QStringLiteral(QUILLORA_FIXTURES "/cbr128.mp3");
    // Minute-long tracks: 99 short ones would never fill 74 minutes.
    const qint32 length = 60000;
    for (int i = 1; i <= 12; ++i) {
        const QString path = lib.env.path(QStringLiteral("Pista %1.mp3").arg(i, 2, 10, QLatin1Char('0')));
        // Twelve links to one MP3 fixture give twelve files; completeBaseName turns "Pista 01.mp3"
        // into the title "Pista 01".
        QVERIFY(QFile::link(source, path));
        lib.addFile(QFileInfo(path).completeBaseName(), length, path, category);
    }
    selectNode(lib, CategoryNodeKey(category));
    QList<FullWindowState> seen;
    QList<FullWindowState> after;
    onFullWindow(seen, [&](frmCDVoll *full) {
        saveScreenshot(full, "before");
        const int rows = full->lstBrenner->rowCount();
        // The last twelve rows are the batch whose add overflowed the disc; removing them leaves
        // the five batches that fit.
        for (int i = rows - 12; i < rows; ++i)
            SetRowSelected(full->lstBrenner, i);
        full->cmdTracksDel->click();
        after.append(
            {full->Label2->text(), full->OKButton->text(), full->Label1->isVisible(), full->lstBrenner->rowCount()});
        saveScreenshot(full, "after");
        full->OKButton->click();
    });
    int adds = 0;
    // Adds the category again until the window has opened once; the cap of 1000 ends the loop if
    // it never does.
    while (seen.isEmpty() && adds < 1000) {
        QCOMPARE(AddToCD("treKategorie", "Nr:1"), 12);
        ++adds;
    }
    QCOMPARE(seen.size(), 1);
    // 72 minutes and the 71 pauses of 2 s between the tracks pass 74 minutes.
    QCOMPARE(adds, 6);
    QVERIFY(seen.first().warning);
    QCOMPARE(after.first().button, QStringLiteral("Aceptar"));
    QVERIFY(!after.first().warning);
    const QList<StoredTrack> rows = lib.tracks(CurrentCDNr);
    // Five batches of twelve remain, numbered 1 to 60 without gaps, for 3600000 ms; with the 59
    // pauses that is 3718000 ms, under 74:00.
    QCOMPARE(rows.size(), (adds - 1) * 12);
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(rows.at(i).pos, i + 1);
    QCOMPARE(lib.imageTime(CurrentCDNr), qint32(rows.size()) * length);
    QVERIFY(lib.imageTime(CurrentCDNr) <= CDCapacityMs());
    QCOMPARE(lib.env.boxes.size(), 1); // the removal's question
}

// QTEST_MAIN builds the application object the widget cases need and runs every slot in
// declaration order.
QTEST_MAIN(tst_AddToCD)
#include "tst_addtocd.moc"
