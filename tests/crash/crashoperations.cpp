/*
 * Defines the operations the kill harness interrupts, each with a name and prepare, setUp and work
 * functions that findCrashOperation looks up. Prepare functions make shared input files when
 * missing, then store settings and fill a fresh library in one transaction through prepareLibrary.
 * setUp functions open windows or look up rows and keep them in the process-wide Session. Work
 * functions perform the single action a kill should land in. The driver runs prepare in one
 * process and setUp then work in another after openLibraryAsStarted, so setUp finds rows by name
 * and keeps no values from prepare.
 */
#include "crashoperations.h"

#include "categoryfixture.h"
#include "scanfixtures.h"

#include "audio/mediaengines.h"
#include "audio/playback.h"
#include "burning/burncd.h"
#include "burning/burnjob.h"
#include "burning/imagerecorder.h"
#include "burning/recordingengine.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/cdpanerefresh.h"
#include "cdimages/imagekeys.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "library/categories.h"
#include "library/hitdatabase.h"
#include "library/librarydb.h"
#include "library/librarystate.h"
#include "library/scanjob.h"
#include "platform/settingsstore.h"
#include "ui/burning/burncommand.h"
#include "ui/cdimages/cdcombo.h"
#include "ui/cdimages/cdimagecommands.h"
#include "ui/core/itemkeys.h"
#include "ui/library/categoryactions.h"
#include "ui/library/categorytree.h"
#include "ui/library/filelistview.h"
#include "ui/library/filetree.h"
#include "ui/library/importwindow.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/mainwindow.h"

#include <QComboBox>
#include <QFileInfo>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace Fixture;

namespace {

// The scan input is 5000 files spread over 50 album folders, 100 in each.
constexpr int ScanFiles = 5000;
constexpr int ScanFolders = 50;
constexpr int ImageTracks = 99;
constexpr int BurnTracks = 12;
// 2 * 44100 * 4 + 44 = 352844 bytes per burn track. prepareBurn and preparePrepare remake any
// track whose size differs.
constexpr qint64 BurnTrackBytes = 2 * 44100 * 4 + 44; // two seconds
constexpr int BurnPacingUs = 400;                     // per sector: about 0.7 s for the image
// 24 * 1024 * 1024 = 25165824 bytes for the single import source.
constexpr qint64 ImportBytes = 24 * 1024 * 1024;

// What setUp opens for the work; lives until the process ends or is killed.
struct Session {
    // Owned windows. The driver ends with _exit, so they are never destroyed.
    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmImport> import;
    // An item of the import window's category tree, owned by that tree.
    QTreeWidgetItem *dropNode = nullptr;
    // Category Nrs set by setUpMerge and read by the merge work.
    qint32 source = 0;
    qint32 target = 0;
};

Session &session()
{
    static Session s;
    return s;
}

// Settings a finished setup leaves, with the run's folders.
bool storeSettings(const CrashFolder &folder)
{
    Settings &s = settings();
    s.SettingsKey = BuildSettingsKey();
    s.dataPath = folder.data();
    s.tempPath = folder.temp();
    s.PreConvertAll = true;
    s.chkdDrive = 1;
    s.TreiberIndex = 10;
    appState().BurnSpeed = 2;
    if (!CreateSettingsKey(HKEY_CURRENT_USER, s.SettingsKey, QString()))
        return false;
    WriteSettings();
    // If the key cannot be created, prepare fails. The version is written last and equals the
    // build's, so checkSettings later finds it unchanged.
    return WriteValue(HKEY_CURRENT_USER, s.SettingsKey, QStringLiteral("version"),
                      QStringLiteral(QUILLORA_VERSION_STRING));
}

// Builds the library of one operation in one transaction.
bool prepareLibrary(const CrashFolder &folder, const std::function<bool()> &fill)
{
    // Fails early if the settings cannot be stored or the library does not open.
    if (!storeSettings(folder) || !OpenHitDatabase())
        return false;
    bool filled = false;
    {
        Transaction transaction(HitDB());
        // fill runs only inside an active transaction, and a false from fill, refreshCDImages or
        // commit leaves filled false. The inner scope ends the Transaction before
        // CloseHitDatabase.
        filled = transaction.active() && fill() && LibraryDb::refreshCDImages() && transaction.commit();
    }
    CloseHitDatabase();
    return filled;
}

frmMain &openMainWindow()
{
    Session &s = session();
    // Assigning replaces any earlier window. The window is registered before InitCDImages and
    // LoadControls, the same order checkStart uses.
    s.main = std::make_unique<frmMain>();
    setMainWindow(s.main.get());
    InitCDImages();
    s.main->LoadControls();
    return *s.main;
}

bool showImageInPane(qint32 image)
{
    QComboBox *combo = session().main->cmbCDs;
    // The combo is searched by the image's key in ItemKeyRole, and findData gives -1 when the
    // image has no entry.
    const int index = combo->findData(CDComboKey(image), ItemKeyRole);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    RefreshCDPane();
    return true;
}

qint32 categoryNr(const QString &name, qint32 parent)
{
    // setUpMerge treats a result that is not above 0 as not found.
    return value(QStringLiteral("SELECT Nr FROM Kategories WHERE Name=? AND Parent=?"), {name, parent}).toInt();
}

// --- drive scan ---------------------------------------------------------

bool prepareScan(const CrashFolder &folder)
{
    const QDir music(folder.sharedPath("music"));
    // Existing files are skipped, so the shared music is built only once across runs. For example,
    // i = 1234 lands in album34/track1234.wav.
    for (int i = 0; i < ScanFiles; ++i) {
        const QString sub = QStringLiteral("album%1").arg(i % ScanFolders, 2, 10, QLatin1Char('0'));
        const QString path = music.filePath(sub + QStringLiteral("/track%1.wav").arg(i, 4, 10, QLatin1Char('0')));
        if (QFileInfo::exists(path))
            continue;
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !scanfixtures::makeWav(path, 1024))
            return false;
    }
    // The fill adds no rows, so the library gets its files from the scan work alone.
    return prepareLibrary(folder, [] { return true; });
}

// --- saving a CD image ----------------------------------------------------

bool prepareSave(const CrashFolder &folder)
{
    return prepareLibrary(folder, [] {
        const qint32 archive = addImage(QStringLiteral("Archivo"));
        for (int i = 1; i <= ImageTracks; ++i) {
            const qint32 nr =
                addFile(QStringLiteral("Tema %1").arg(i), QStringLiteral("/nowhere/%1.mp3").arg(i), 1, 1000 + i);
            // The current image gets tracks 1..99 at positions 1..99. Archivo gets the first 60 in
            // reverse, i = 1 at position 60 down to i = 60 at position 1, so saving under the name
            // Archivo meets an image that already has rows.
            addTrack(CurrentCDNr, nr, i);
            if (i <= 60)
                addTrack(archive, nr, 61 - i);
        }
        return true;
    });
}

bool setUpSave(const CrashFolder &)
{
    // The current image must be shown in the CD pane before SaveCDImage runs.
    openMainWindow();
    return showImageInPane(CurrentCDNr);
}

// --- merging categories ---------------------------------------------------

bool prepareMerge(const CrashFolder &folder)
{
    return prepareLibrary(folder, [] {
        const qint32 source = addCategory(QStringLiteral("Origen"), 0);
        const qint32 target = addCategory(QStringLiteral("Destino"), 0);
        // A second Origen under Destino gives the merge a name that meets an existing one.
        const qint32 twin = addCategory(QStringLiteral("Origen"), target);
        // 120 subcategories go under Origen, each with 20 files and one link, for 2400 files. Each
        // even one, 60 in all, also gets a same-named subcategory with one file under the twin, so
        // names collide one level down as well.
        for (int i = 0; i < 120; ++i) {
            const QString name = QStringLiteral("Sub %1").arg(i);
            const qint32 sub = addCategory(name, source);
            for (int f = 0; f < 20; ++f)
                addFile(name + QStringLiteral(" tema %1").arg(f), QStringLiteral("/nowhere/%1-%2.mp3").arg(i).arg(f),
                        sub);
            addLink(name, QStringLiteral("http://example.org/%1").arg(i), sub);
            if (i % 2 == 0)
                addFile(name + QStringLiteral(" doble"), QStringLiteral("/nowhere/d%1.mp3").arg(i),
                        addCategory(name, twin));
        }
        return true;
    });
}

bool setUpMerge(const CrashFolder &)
{
    Session &s = session();
    // The Nrs are read back by name because setUp runs in a new process, and both must be found.
    s.target = categoryNr(QStringLiteral("Destino"), 0);
    s.source = categoryNr(QStringLiteral("Origen"), 0);
    return s.target > 0 && s.source > 0;
}

// --- deleting a selection ---------------------------------------------------

bool prepareDelete(const CrashFolder &folder)
{
    return prepareLibrary(folder, [&folder] {
        const qint32 category = addCategory(QStringLiteral("Borrar"), 0);
        const qint32 image = addImage(QStringLiteral("Mezcla"));
        const qint32 kept = addFile(QStringLiteral("Queda"), makeFile(folder.input(), QStringLiteral("queda.wav")), 1);
        // Files del000..del399 go into Borrar, each backed by a real file in input. Queda, which
        // is outside Borrar, is added to Mezcla once per pass at even positions 2..800. The first
        // 100 files take the odd positions 1..199, and the first 30 also fill positions 1..30 of
        // the current image.
        for (int i = 0; i < 400; ++i) {
            const QString name = QStringLiteral("del%1.wav").arg(i, 3, 10, QLatin1Char('0'));
            const qint32 nr = addFile(name, makeFile(folder.input(), name), category, 1000 + i);
            if (i < 100)
                addTrack(image, nr, 2 * i + 1);
            if (i < 30)
                addTrack(CurrentCDNr, nr, i + 1);
            addTrack(image, kept, 2 * i + 2);
        }
        // Each link in Borrar is also a favorite, keyed "lnk" plus its Nr.
        for (int i = 0; i < 20; ++i)
            addFavorite(QStringLiteral("lnk%1").arg(
                addLink(QStringLiteral("web %1").arg(i), QStringLiteral("http://example.org/%1").arg(i), category)));
        return true;
    });
}

bool setUpDelete(const CrashFolder &)
{
    frmMain &main = openMainWindow();
    const qint32 category = categoryNr(QStringLiteral("Borrar"), 0);
    // The Borrar node must exist and the current image must be shown before the selection is made.
    QTreeWidgetItem *node = FindNode(main.treKategorie, CategoryNodeKey(category));
    if (!node || !showImageInPane(CurrentCDNr))
        return false;
    main.treKategorie->setCurrentItem(node);
    // The tree's current item and currentCategory are both set before LoadHitCollection fills
    // lstFiles.
    library().currentCategory = category;
    LoadHitCollection();
    main.lstFiles->selectAll();
    // An empty list would delete nothing, so setUp fails in that case.
    return main.lstFiles->rowCount() > 0;
}

// --- importing a file ---------------------------------------------------------

bool prepareImport(const CrashFolder &folder)
{
    const QString source = folder.sharedPath("import/concierto.wav");
    // A missing source has size 0 and is remade, as is one left at another size, for example one
    // cut short by an earlier failed prepare.
    if (QFileInfo(source).size() != ImportBytes
        && (!QDir().mkpath(QFileInfo(source).absolutePath()) || !scanfixtures::makeWav(source, ImportBytes)))
        return false;
    return prepareLibrary(folder, [] { return addCategory(QStringLiteral("Importados"), 0) > 0; });
}

bool setUpImport(const CrashFolder &folder)
{
    Session &s = session();
    s.import = std::make_unique<frmImport>();
    const QString sources = folder.sharedPath("import");
    // The item is owned by treFiles and stands for the shared import folder, which
    // ExpandFolderNode lists below it.
    auto *node = new QTreeWidgetItem(s.import->treFiles, QStringList{sources});
    node->setData(0, NodePathRole, sources);
    ExpandFolderNode(s.import->treFiles, node, true);
    // The folder must list exactly one child, concierto.wav, which becomes the current item for
    // the drop.
    if (node->childCount() != 1)
        return false;
    s.import->treFiles->setCurrentItem(node->child(0));
    // The drop target is the Importados node in the import window's own category tree.
    s.dropNode = FindNode(s.import->treKategorie, CategoryNodeKey(categoryNr(QStringLiteral("Importados"), 0)));
    return s.dropNode != nullptr;
}

// --- burning to the image recorder -------------------------------------------

bool prepareBurn(const CrashFolder &folder)
{
    QStringList tracks;
    for (int i = 1; i <= BurnTracks; ++i) {
        const QString path = folder.sharedPath(QStringLiteral("burn/pista%1.wav").arg(i, 2, 10, QLatin1Char('0')));
        if (QFileInfo(path).size() != BurnTrackBytes
            && (!QDir().mkpath(QFileInfo(path).absolutePath()) || !scanfixtures::makeWav(path, BurnTrackBytes)))
            return false;
        tracks.append(path);
    }
    return prepareLibrary(folder, [&tracks] {
        const qint32 image = addImage(QStringLiteral("Disco"));
        for (int i = 0; i < tracks.size(); ++i)
            addTrack(image, addFile(QStringLiteral("Pista %1").arg(i + 1), tracks[i], 1, 2000), i + 1);
        return true;
    });
}

// The engines and the main window with the image named `image` in the CD pane.
bool openBurnOf(const QString &image)
{
    // Written at full speed the image takes a few milliseconds of the job,
    // and hardly a kill would land while its temporaries exist.
    ImageRecorder::setPacing(BurnPacingUs);
    LoadEngines();
    // setUp fails when no burner loads or its init returns anything but 0. The last of its devices
    // is then chosen.
    if (!Burner() || Burner()->init() != 0)
        return false;
    settings().BrennerIndex = qint16(Burner()->DeviceCount() - 1);
    openMainWindow();
    InitSound();
    // The image's Nr is looked up by name in CDProf.
    return showImageInPane(value(QStringLiteral("SELECT Nr FROM CDProf WHERE Name=?"), {image}).toInt());
}

bool setUpBurn(const CrashFolder &)
{
    return openBurnOf(QStringLiteral("Disco"));
}

bool burnShownImage(const CrashFolder &)
{
    burnCD();
    // qWaitFor processes events while it polls, so the burn jobs keep running. The work fails if
    // they are still running after 60 s.
    return QTest::qWaitFor([] { return !BurnJobsRunning(); }, 60000);
}

// --- preparing MP3 tracks for a burn ---------------------------------------

constexpr int PrepareTracks = 11;

// Song1.mp3 as track 1 and Song.mp3 as track 11 (once both "Song11.wav"),
// the MP3 tracks normalized, around plain WAV tracks; the temporary folder
// holds files of the user's under the names tracks were once prepared under.
bool preparePrepare(const CrashFolder &folder)
{
    QStringList names{QStringLiteral("Song1.mp3"), QStringLiteral("Intro.mp3")};
    // The names are Song1.mp3, Intro.mp3, pista03..pista10.wav and Song.mp3, eleven in all, so
    // Song.mp3 takes position 11.
    for (int n = 3; n < PrepareTracks; ++n)
        names.append(QStringLiteral("pista%1.wav").arg(n, 2, 10, QLatin1Char('0')));
    names.append(QStringLiteral("Song.mp3"));
    QStringList tracks;
    for (const QString &name : names) {
        const QString path = folder.sharedPath(QStringLiteral("prepare/") + name);
        const bool mp3 = name.endsWith(QLatin1String(".mp3"));
        // Existing files are kept. MP3s are copies of the cbr128.mp3 fixture, and WAVs are made at
        // burn-track size.
        const bool made = QFileInfo::exists(path)
            || (QDir().mkpath(QFileInfo(path).absolutePath())
                && (mp3 ? QFile::copy(QStringLiteral(QUILLORA_FIXTURES "/cbr128.mp3"), path)
                        : scanfixtures::makeWav(path, BurnTrackBytes)));
        if (!made)
            return false;
        tracks.append(path);
    }
    // Three files of the user's go into the temporary folder, and the harness later requires them
    // to be byte for byte unchanged.
    for (const char *name : {"Song11.wav", "Intro2.wav", "Song11n.wav"}) {
        QFile user(QDir(folder.temp()).filePath(QLatin1String(name)));
        if (!user.open(QIODevice::WriteOnly) || user.write(QByteArray("the user's ") + name) <= 0)
            return false;
    }
    return prepareLibrary(folder, [&tracks] {
        const qint32 image = addImage(QStringLiteral("Preparado"));
        for (int i = 0; i < tracks.size(); ++i)
            addTrack(image, addFile(QStringLiteral("Tema %1").arg(i + 1), tracks[i], 1, 2000), i + 1);
        const QSqlQuery normalize = run(QStringLiteral("UPDATE CDFiles SET Normalize=? WHERE CDNr=? AND FileNr IN"
                                                       " (SELECT Nr FROM Files WHERE Path LIKE '%.mp3')"),
                                        {StoredTrue, image});
        // Normalize is set only on this image's MP3 tracks. The update must touch exactly as many
        // rows as there are MP3 paths, three here.
        return normalize.numRowsAffected() == tracks.filter(QStringLiteral(".mp3")).size();
    });
}

bool setUpPrepare(const CrashFolder &)
{
    return openBurnOf(QStringLiteral("Preparado"));
}

// --- writing the settings ---------------------------------------------------------

bool setUpSettings(const CrashFolder &)
{
    // PreConvertAll, chkdDrive and BurnSpeed differ from what storeSettings wrote, so the work's
    // WriteSettings has new values to write over the stored ones.
    Settings &s = settings();
    s.minWav = 120;
    s.minMP3 = 64;
    s.PreConvertAll = false;
    s.StartWiz = false;
    s.chkdDrive = 0;
    appState().BurnSpeed = 8;
    return true;
}

bool alwaysReady(const CrashFolder &)
{
    return true;
}

bool scanMusic(const CrashFolder &folder)
{
    // ScanFolder's outcome is not checked, so the work counts as done once it returns.
    ScanFolder(folder.sharedPath("music"));
    return true;
}

const QList<CrashOperation> &operations()
{
    // Built once. findCrashOperation hands out pointers into this static list, which stay valid
    // until the process ends.
    static const QList<CrashOperation> list{
        {QStringLiteral("scan"), prepareScan, alwaysReady, scanMusic},
        // The same scan; its check starts a new version on what the kill left.
        {QStringLiteral("upgrade"), prepareScan, alwaysReady, scanMusic},
        {QStringLiteral("save"), prepareSave, setUpSave,
         [](const CrashFolder &) { return SaveCDImage(QStringLiteral("Archivo")); }},
        {QStringLiteral("merge"), prepareMerge, setUpMerge,
         [](const CrashFolder &) {
             // The target's Nr is passed first, then the source's, both as text.
             return MoveCat2Cat(QString::number(session().target), QString::number(session().source));
         }},
        {QStringLiteral("delete"), prepareDelete, setUpDelete,
         [](const CrashFolder &) { return DeleteSelection(session().main->lstFiles, true); }},
        {QStringLiteral("import"), prepareImport, setUpImport,
         [](const CrashFolder &) {
             session().import->treKategorie_DragDrop(session().dropNode);
             // The drop starts a copy that goes on running, so the work waits up to 600 s,
             // processing events, until copying() turns false.
             return QTest::qWaitFor([] { return !session().import->copying(); }, 600000);
         }},
        {QStringLiteral("burn"), prepareBurn, setUpBurn, burnShownImage},
        {QStringLiteral("prepare"), preparePrepare, setUpPrepare, burnShownImage},
        {QStringLiteral("settings"),
         [](const CrashFolder &folder) { return prepareLibrary(folder, [] { return true; }); }, setUpSettings,
         [](const CrashFolder &) {
             // Only the write is the work, because setUp already changed the values.
             WriteSettings();
             return true;
         }},
    };
    return list;
}

} // namespace

const CrashOperation *findCrashOperation(const QString &name)
{
    // A linear search by exact name. An unknown name gives nullptr, and the driver answers that
    // with its usage text.
    for (const CrashOperation &operation : operations()) {
        if (operation.name == name)
            return &operation;
    }
    return nullptr;
}

QStringList crashOperationNames()
{
    QStringList names;
    for (const CrashOperation &operation : operations())
        names.append(operation.name);
    return names;
}

bool openLibraryAsStarted()
{
    // SettingsKey is built before ReadSettings, as storeSettings and checkSettings also do before
    // using the store.
    settings().SettingsKey = BuildSettingsKey();
    ReadSettings();
    return OpenHitDatabase();
}
