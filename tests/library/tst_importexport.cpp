/*
 * Tests importing sound files into the library's data folder and exporting library files to
 * folders, through the import and export windows and the FileCopier they use. init() gives each
 * test a fresh environment, an open library, and music and data folders, with the data folder set
 * as the import target. Copies run while the window stays live, so each test triggers a drop
 * directly and waits with QTRY_VERIFY until copying() is false. Message boxes are recorded in
 * m_env->boxes, and answers to questions are queued in m_env->answers beforehand. One test re-runs
 * this binary as a child under a file size limit; when IMPORT_CHILD_HOME is set, init() only
 * builds the environment and the child test sets up the rest itself.
 */
#include "burning/burnjob.h"
#include "categoryfixture.h"
#include "core/leftovercleanup.h"
#include "core/settings.h"
#include "core/texts.h"
#include "library/filecopier.h"
#include "library/hitdatabase.h"
#include "library/librarystate.h"
#include "testenv.h"
#include "ui/core/itemkeys.h"
#include "ui/library/categorytree.h"
#include "ui/library/exportwindow.h"
#include "ui/library/filetree.h"
#include "ui/library/importwindow.h"

#include <QDir>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

class tst_ImportExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void folderNodesList_data();
    void folderNodesList();
    void importCopiesAndAdds();
    void importOntoRootDoesNothing();
    void importMissingSource();
    void importRefusedLeavesNothing();
    void importRevivesEntryWhoseFileIsGone();
    void importCancelLeavesNothing();
    void importWriteFailureLeavesNothing();
    void childImportUnderSizeLimit();
    void exportFileName_data();
    void exportFileName();
    void exportUsesTitleInsideFolder();
    void exportExistingTarget_data();
    void exportExistingTarget();
    void exportOntoItselfLeavesIt();
    void exportRemovesStaleCopies();
    void exportMissingSource_data();
    void exportMissingSource();
    void copierRefusesFifo();
    void copierIsAJob();

private:
    // Returns the bytes it meant to write, even when the file cannot be opened, so callers can
    // compare copies against them.
    QByteArray writeFile(const QString &path, qint64 size);
    static QByteArray contents(const QString &path);
    static QTreeWidgetItem *folderNode(QTreeWidget *tree, const QString &folder);
    // Lists folder in the import window and selects its file name.
    static void selectImportFile(frmImport &window, const QString &folder, const QString &name);
    QStringList dataFiles() const;

    // Owned through a pointer so that init() can build a fresh environment for each test and
    // cleanup() can destroy it after the library is closed.
    std::unique_ptr<TestEnvironment> m_env;
    QString m_music;
    QString m_data;
};

void tst_ImportExport::init()
{
    // In the child process the library is not opened here: childImportUnderSizeLimit first points
    // QUILLORA_HOME at the parent's environment and then opens the library itself.
    m_env = std::make_unique<TestEnvironment>();
    if (qEnvironmentVariableIsSet("IMPORT_CHILD_HOME"))
        return;
    QVERIFY(OpenHitDatabase());
    m_music = m_env->path("music");
    m_data = m_env->path("data");
    QDir().mkpath(m_music);
    QDir().mkpath(m_data);
    // Imports copy into this folder, so dataFiles() shows what an import left behind.
    settings().dataPath = m_data;
}

void tst_ImportExport::cleanup()
{
    CloseHitDatabase();
    m_env.reset();
}

QByteArray tst_ImportExport::writeFile(const QString &path, qint64 size)
{
    // Byte i is (i*7+3) mod 251, so the content varies: bytes 0, 1 and 36 are 3, 10 and 4. A
    // misplaced or dropped byte therefore shows up in comparisons.
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + 3) % 251);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return bytes;
}

QByteArray tst_ImportExport::contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds a top-level node that carries the folder path and the "hd" image, the form that
// ExpandFolderNode and FileTreeNodeClick take. The tree owns the item.
QTreeWidgetItem *tst_ImportExport::folderNode(QTreeWidget *tree, const QString &folder)
{
    auto *node = new QTreeWidgetItem(tree, QStringList{folder});
    node->setData(0, NodePathRole, folder);
    node->setData(0, ItemImageRole, QStringLiteral("hd"));
    return node;
}

void tst_ImportExport::selectImportFile(frmImport &window, const QString &folder, const QString &name)
{
    // If no child has that name, the current item stays as it was.
    QTreeWidgetItem *node = folderNode(window.treFiles, folder);
    ExpandFolderNode(window.treFiles, node, true);
    for (int i = 0; i < node->childCount(); ++i) {
        if (node->child(i)->text(0) == name)
            window.treFiles->setCurrentItem(node->child(i));
    }
}

QStringList tst_ImportExport::dataFiles() const
{
    // Hidden entries are included, so leftover dot-named temporaries count as something left
    // behind.
    return QDir(m_data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

void tst_ImportExport::folderNodesList_data()
{
    // For import, only sound files of the accepted extensions are listed ("c.txt" and "dmp3.m4a"
    // are left out), followed by the subfolder. For export, only folders are listed.
    QTest::addColumn<bool>("soundFiles");
    QTest::addColumn<QStringList>("children");
    QTest::newRow("import") << true << QStringList{"a.MP3", "b.wav", "e.flac", "f.ogg", "g.opus", "sub"};
    QTest::newRow("export") << false << QStringList{"sub"};
}

void tst_ImportExport::folderNodesList()
{
    QFETCH(bool, soundFiles);
    QFETCH(QStringList, children);
    QDir().mkpath(m_music + "/sub");
    for (const char *name : {"a.MP3", "b.wav", "c.txt", "dmp3.m4a", "e.flac", "f.ogg", "g.opus"})
        writeFile(m_music + "/" + name, 10);
    QTreeWidget tree;
    QTreeWidgetItem *node = folderNode(&tree, m_music);
    FileTreeNodeClick(&tree, node, soundFiles);
    QStringList shown;
    for (int i = 0; i < node->childCount(); ++i)
        shown << node->child(i)->text(0);
    QCOMPARE(shown, children);
    // The subfolder's position is taken from the expected list, because it differs between the two
    // rows.
    const QTreeWidgetItem *sub = node->child(int(children.indexOf("sub")));
    QCOMPARE(NodePath(sub), m_music + "/sub");
    // Folders carry no item key and the "fldr" image; files carry their full path as key and an
    // image named after their type.
    QCOMPARE(ItemKey(sub), QString());
    QCOMPARE(ItemImage(sub), QString("fldr"));
    if (soundFiles) {
        QCOMPARE(ItemKey(node->child(0)), m_music + "/a.MP3");
        QCOMPARE(ItemImage(node->child(0)), QString("mp3"));
        QCOMPARE(ItemImage(node->child(1)), QString("wav"));
    }
    // A second click closes the node, a third opens it; nothing is listed twice.
    FileTreeNodeClick(&tree, node, soundFiles);
    QVERIFY(!node->isExpanded());
    FileTreeNodeClick(&tree, node, soundFiles);
    QCOMPARE(node->childCount(), children.size());
}

void tst_ImportExport::importCopiesAndAdds()
{
    // Drops x.mp3 onto a new category "Rock" while category 1 is current: the copy must land in
    // the data folder byte for byte, and its row must be filed under Rock rather than the current
    // category.
    const qint32 rock = Fixture::addCategory("Rock", 0);
    const QByteArray bytes = writeFile(m_music + "/x.mp3", 300000);
    library().currentCategory = 1;
    frmImport window;
    QCOMPARE(window.windowTitle(), LoadText(5020));
    selectImportFile(window, m_music, "x.mp3");
    // The drop handler is called directly with the target node, standing in for a real drag.
    window.treKategorie_DragDrop(FindNode(window.treKategorie, CategoryNodeKey(rock)));
    QTRY_VERIFY(!window.copying());
    QCOMPARE(contents(m_data + "/x.mp3"), bytes);
    QCOMPARE(dataFiles(), QStringList{"x.mp3"});
    QCOMPARE(Fixture::columnValues("SELECT Kategorie FROM Files WHERE Path=?", {m_data + "/x.mp3"}),
             QVariantList{rock});
    // The animation is hidden once the copy ends, and the category tree still shows the target
    // after the refresh.
    QVERIFY(window.Animation->isHidden());
    QVERIFY(FindNode(window.treKategorie, CategoryNodeKey(rock)));

    // Again: refused, nothing changes.
    writeFile(m_music + "/x.mp3", 10);
    selectImportFile(window, m_music, "x.mp3");
    window.treKategorie_DragDrop(FindNode(window.treKategorie, CategoryNodeKey(rock)));
    QTRY_VERIFY(!window.copying());
    QCOMPARE(m_env->boxes.size(), 1);
    QCOMPARE(m_env->boxes.at(0).text, LoadText(4093));
    QCOMPARE(contents(m_data + "/x.mp3"), bytes);
    QCOMPARE(Fixture::value("SELECT COUNT(*) FROM Files").toInt(), 1);
}

void tst_ImportExport::importOntoRootDoesNothing()
{
    // Neither the root node (text 7001) nor a null target is a valid drop: no copy, no row and no
    // message.
    writeFile(m_music + "/x.mp3", 1000);
    frmImport window;
    selectImportFile(window, m_music, "x.mp3");
    window.treKategorie_DragDrop(FindNode(window.treKategorie, LoadText(7001)));
    QTRY_VERIFY(!window.copying());
    window.treKategorie_DragDrop(nullptr);
    QTRY_VERIFY(!window.copying());
    QCOMPARE(dataFiles(), QStringList());
    QCOMPARE(m_env->boxes.size(), 0);
}

void tst_ImportExport::importMissingSource()
{
    writeFile(m_music + "/x.mp3", 1000);
    frmImport window;
    selectImportFile(window, m_music, "x.mp3");
    // The source disappears between selection and drop, so the import reports it with texts 4077
    // and 4078 around the path.
    QFile::remove(m_music + "/x.mp3");
    window.treKategorie_DragDrop(FindNode(window.treKategorie, CategoryNodeKey(1)));
    QTRY_VERIFY(!window.copying());
    QCOMPARE(m_env->boxes.size(), 1);
    QCOMPARE(m_env->boxes.at(0).text, LoadText(4077) + m_music + "/x.mp3" + LoadText(4078));
    QCOMPARE(dataFiles(), QStringList());
    QCOMPARE(Fixture::value("SELECT COUNT(*) FROM Files").toInt(), 0);
}

// An import refused after the checks (no room in the data folder) leaves
// neither a file there nor a new row.
void tst_ImportExport::importRefusedLeavesNothing()
{
    // A 3 MiB file while the free-space probe reports only 1 MiB for the data folder.
    writeFile(m_music + "/x.mp3", 3 * 1024 * 1024);
    setFreeSpaceProbe([](const QString &) { return quint64(1024 * 1024); });
    // The expected message names the data folder and shows "1 MB" free and "4 MB" needed.
    const QString message = LoadText(6006) + m_data + "\".\n" + LoadText(6007) + "1 MB, " + LoadText(6008) + "4 MB.";
    const int rows = Fixture::value("SELECT COUNT(*) FROM Files").toInt();
    frmImport window;
    selectImportFile(window, m_music, "x.mp3");
    window.treKategorie_DragDrop(FindNode(window.treKategorie, CategoryNodeKey(1)));
    QTRY_VERIFY(!window.copying());
    // The probe is reset before the checks, so later code sees the real free space again.
    setFreeSpaceProbe({});
    QCOMPARE(m_env->boxes.size(), 1);
    QCOMPARE(m_env->boxes.at(0).text, message);
    QCOMPARE(dataFiles(), QStringList());
    QCOMPARE(Fixture::value("SELECT COUNT(*) FROM Files").toInt(), rows);
}

// An entry whose file has gone takes the imported copy: no second row, no
// message, the file is there again and the entry filed where it was dropped.
void tst_ImportExport::importRevivesEntryWhoseFileIsGone()
{
    const qint32 rock = Fixture::addCategory("Rock", 0);
    const QByteArray bytes = writeFile(m_music + "/x.mp3", 300000);
    const QString target = m_data + "/x.mp3";
    // A row whose path points into the data folder where no file exists yet, filed in category 1.
    const qint32 entry = Fixture::addFile({"x", target, 1});
    frmImport window;
    selectImportFile(window, m_music, "x.mp3");
    window.treKategorie_DragDrop(FindNode(window.treKategorie, CategoryNodeKey(rock)));
    QTRY_VERIFY(!window.copying());
    QCOMPARE(m_env->boxes.size(), 0);
    QCOMPARE(contents(target), bytes);
    QCOMPARE(Fixture::columnValues("SELECT Nr FROM Files"), QVariantList{entry});
    // The same single row now points at the copied file, with its category moved to the drop
    // target.
    QCOMPARE(Fixture::value("SELECT Kategorie FROM Files WHERE Nr=?", {entry}).toInt(), rock);
}

void tst_ImportExport::importCancelLeavesNothing()
{
    QFile big(m_music + "/big.wav");
    QVERIFY(big.open(QIODevice::WriteOnly));
    // resize() makes a 256 MiB file without writing its content, large enough that the copy is
    // still running right after the drop.
    QVERIFY(big.resize(256LL * 1024 * 1024));
    big.close();
    frmImport window;
    selectImportFile(window, m_music, "big.wav");
    window.treKategorie_DragDrop(FindNode(window.treKategorie, CategoryNodeKey(1)));
    // The copy runs on while the window stays live: its cancel button stops it.
    QVERIFY(window.copying() && !window.Animation->isHidden());
    // Cancelling must remove the partial copy, add no row and show no message.
    window.CancelButton->click();
    QTRY_VERIFY(!window.copying());
    QCOMPARE(dataFiles(), QStringList());
    QCOMPARE(Fixture::value("SELECT COUNT(*) FROM Files").toInt(), 0);
    QCOMPARE(m_env->boxes.size(), 0);
    QVERIFY(window.Animation->isHidden());
}

// The child runs the import with a file size limit the copy exceeds.
void tst_ImportExport::importWriteFailureLeavesNothing()
{
    writeFile(m_music + "/x.mp3", 3 * 1024 * 1024);
    // The library is closed first because it is held exclusively, and the child must open the same
    // file.
    CloseHitDatabase();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("IMPORT_CHILD_HOME", m_env->root());
    child.setProcessEnvironment(environment);
    // The child runs only childImportUnderSizeLimit from this binary; a non-zero exit prints the
    // child's output.
    child.start(QCoreApplication::applicationFilePath(), {"childImportUnderSizeLimit"});
    QVERIFY(child.waitForFinished(60000));
    QVERIFY2(child.exitCode() == 0, child.readAll().constData());
    // After the child's failed write, the library must show no new row and the data folder no
    // partial file.
    QVERIFY(OpenHitDatabase());
    QCOMPARE(dataFiles(), QStringList());
    QCOMPARE(Fixture::value("SELECT COUNT(*) FROM Files").toInt(), 0);
}

void tst_ImportExport::childImportUnderSizeLimit()
{
    const QString root = qEnvironmentVariable("IMPORT_CHILD_HOME");
    if (root.isEmpty())
        QSKIP("run by importWriteFailureLeavesNothing");
    // Points the child at the parent environment's home, so it opens the same library.
    qputenv("QUILLORA_HOME", QDir(root).filePath("home").toUtf8());
    QVERIFY(OpenHitDatabase());
    settings().dataPath = QDir(root).filePath("data");
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limits of 1 MiB, below the 3 MiB the copy must write.
    const rlimit limit{1024 * 1024, 1024 * 1024};
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    frmImport window;
    selectImportFile(window, QDir(root).filePath("music"), "x.mp3");
    window.treKategorie_DragDrop(FindNode(window.treKategorie, CategoryNodeKey(1)));
    QTRY_VERIFY(!window.copying());
    QCOMPARE(m_env->boxes.size(), 1);
    // The write failure is reported as text 6001 followed by the quoted target path.
    QCOMPARE(m_env->boxes.at(0).text, LoadText(6001) + ": \"" + QDir(root).filePath("data") + "/x.mp3\"");
}

// clang-format off
void tst_ImportExport::exportFileName_data()
{
    // Columns: the entry's title, its source path and the expected export name. The last extension
    // of the source is lowercased and appended; slashes and NUL become '-'; an empty title, "." or
    // ".." falls back to the source's base name. Names are cut to 255 UTF-8 bytes with the
    // extension kept: 251 a's plus ".mp3" is 255, and 125 two-byte 'ñ' plus ".mp3" is 254, since
    // 126 would give 256.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::newRow("last extension lower") << "01. Intro" << "/m/01. Intro.MP3" << "01. Intro.mp3";
    QTest::newRow("title differs") << "Canción" << "/m/track07.WAV" << "Canción.wav";
    QTest::newRow("slashes") << "../../x" << "/m/a.mp3" << "..-..-x.mp3";
    QTest::newRow("nul") << QString("a") + QChar(0) + "b" << "/m/a.mp3" << "a-b.mp3";
    QTest::newRow("empty") << "" << "/m/base name.mp3" << "base name.mp3";
    QTest::newRow("dot") << "." << "/m/b.mp3" << "b.mp3";
    QTest::newRow("dot dot") << ".." << "/m/b.mp3" << "b.mp3";
    QTest::newRow("no extension") << "t" << "/m/noext" << "t";
    QTest::newRow("long ascii") << QString(300, 'a') << "/m/a.mp3" << QString(251, 'a') + ".mp3";
    QTest::newRow("long two-byte") << QString(200, QChar(0xF1)) << "/m/a.mp3" << QString(125, QChar(0xF1)) + ".mp3";
}
// clang-format on

void tst_ImportExport::exportFileName()
{
    QFETCH(QString, title);
    QFETCH(QString, source);
    QFETCH(QString, name);
    const QString made = frmExport::ExportFileName(title, source);
    QCOMPARE(made, name);
    // Whatever the title, the name must fit a 255-byte file name limit in UTF-8.
    QVERIFY(made.toUtf8().size() <= 255);
}

void tst_ImportExport::exportUsesTitleInsideFolder()
{
    const QByteArray intro = writeFile(m_music + "/01. Intro.MP3", 5000);
    const QByteArray other = writeFile(m_music + "/a.mp3", 7000);
    Fixture::addFile({"01. Intro", m_music + "/01. Intro.MP3", 1});
    Fixture::addFile({"../../x", m_music + "/a.mp3", 1});
    // Exports two entries into out/deep. The files must be named by their titles, with nothing
    // landing in "out" itself or in the environment root.
    const QString target = m_env->path("out/deep");
    QDir().mkpath(target);
    frmExport window;
    QCOMPARE(window.windowTitle(), LoadText(5018));
    QTreeWidgetItem *drop = folderNode(window.treFiles, target);
    // Files in the export window's category tree are found by their full path.
    window.treKategorie->setCurrentItem(FindNode(window.treKategorie, m_music + "/01. Intro.MP3"));
    window.treFiles_DragDrop(drop);
    QTRY_VERIFY(!window.copying());
    window.treKategorie->setCurrentItem(FindNode(window.treKategorie, m_music + "/a.mp3"));
    window.treFiles_DragDrop(drop);
    QTRY_VERIFY(!window.copying());
    // Sorted by name, "..-..-x.mp3" comes first because '.' sorts before '0'.
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden), (QStringList{"..-..-x.mp3", "01. Intro.mp3"}));
    QCOMPARE(contents(target + "/01. Intro.mp3"), intro);
    QCOMPARE(contents(target + "/..-..-x.mp3"), other);
    QCOMPARE(QDir(m_env->path("out")).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(m_env->root()).entryList(QDir::Files), QStringList());
    QCOMPARE(m_env->boxes.size(), 0);
}

void tst_ImportExport::exportExistingTarget_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    // The answer given to the question about an existing target: No keeps the old file, Yes
    // replaces it.
    QTest::newRow("no keeps") << int(MsgAnswer::No) << false;
    QTest::newRow("yes replaces") << int(MsgAnswer::Yes) << true;
}

void tst_ImportExport::exportExistingTarget()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    const QByteArray source = writeFile(m_music + "/t.mp3", 4000);
    Fixture::addFile({"Tema", m_music + "/t.mp3", 1});
    const QString target = m_env->path("out");
    QDir().mkpath(target);
    const QByteArray old = writeFile(target + "/Tema.mp3", 100);
    frmExport window;
    window.treKategorie->setCurrentItem(FindNode(window.treKategorie, m_music + "/t.mp3"));
    // Queued before the drop, because the drop asks about the existing file while it runs.
    m_env->answers.enqueue(MsgAnswer(answer));
    window.treFiles_DragDrop(folderNode(window.treFiles, target));
    QTRY_VERIFY(!window.copying());
    QCOMPARE(m_env->boxes.size(), 1);
    QCOMPARE(m_env->boxes.at(0).text, LoadText(4066));
    QCOMPARE(m_env->boxes.at(0).title, LoadText(4067));
    QCOMPARE(contents(target + "/Tema.mp3"), replaced ? source : old);
    // Either way, only the target remains, with no temporary left beside it.
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList{"Tema.mp3"});
}

void tst_ImportExport::exportOntoItselfLeavesIt()
{
    // Exporting a file into its own folder under the same name must neither ask nor damage the
    // source.
    const QByteArray source = writeFile(m_music + "/Tema.mp3", 4000);
    Fixture::addFile({"Tema", m_music + "/Tema.mp3", 1});
    frmExport window;
    window.treKategorie->setCurrentItem(FindNode(window.treKategorie, m_music + "/Tema.mp3"));
    window.treFiles_DragDrop(folderNode(window.treFiles, m_music));
    QTRY_VERIFY(!window.copying());
    QCOMPARE(m_env->boxes.size(), 0);
    QCOMPARE(contents(m_music + "/Tema.mp3"), source);
}

// A copy into the folder killed on an earlier run left its temporary; the
// next export removes it, but neither a user's file of a similar name nor a
// temporary another copier is still writing.
void tst_ImportExport::exportRemovesStaleCopies()
{
    const QByteArray source = writeFile(m_music + "/t.mp3", 4000);
    Fixture::addFile({"Tema", m_music + "/t.mp3", 1});
    const QString target = m_env->path("out");
    QDir().mkpath(target);
    // Ab12Cd is a stale temporary, the ".mp3" file only resembles one, and Ef34Gh is held locked
    // by the open descriptor below.
    writeFile(target + "/.quillora-copy-Ab12Cd", 100);
    writeFile(target + "/.quillora-copy-Ab12Cd.mp3", 100);
    writeFile(target + "/.quillora-copy-Ef34Gh", 100);
    // O_CLOEXEC keeps the descriptor out of any child process, and the descriptor is closed only
    // after the export has finished.
    const int writer = ::open(QFile::encodeName(target + "/.quillora-copy-Ef34Gh").constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(LockTemporaryFile(writer));
    frmExport window;
    window.treKategorie->setCurrentItem(FindNode(window.treKategorie, m_music + "/t.mp3"));
    window.treFiles_DragDrop(folderNode(window.treFiles, target));
    QTRY_VERIFY(!window.copying());
    ::close(writer);
    QCOMPARE(contents(target + "/Tema.mp3"), source);
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{".quillora-copy-Ab12Cd.mp3", ".quillora-copy-Ef34Gh", "Tema.mp3"}));
}

void tst_ImportExport::exportMissingSource_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::newRow("gone") << false;
    // In one row the source path does not exist; in the other it is a named pipe.
    QTest::newRow("not a regular file") << true;
}

void tst_ImportExport::exportMissingSource()
{
    QFETCH(bool, fifo);
    const QString source = m_music + "/t.mp3";
    // A named pipe is not a regular file, so it must be reported like a missing source, with
    // nothing created in the target.
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
    Fixture::addFile({"Tema", source, 1});
    const QString target = m_env->path("out");
    QDir().mkpath(target);
    frmExport window;
    window.treKategorie->setCurrentItem(FindNode(window.treKategorie, source));
    window.treFiles_DragDrop(folderNode(window.treFiles, target));
    QTRY_VERIFY(!window.copying());
    QCOMPARE(m_env->boxes.size(), 1);
    QCOMPARE(m_env->boxes.at(0).text, LoadText(4077) + source + LoadText(4078));
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void tst_ImportExport::copierRefusesFifo()
{
    const QString fifo = m_music + "/pipe.mp3";
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    FileCopier copier;
    // Starting at Copied means that reading Failed proves the copied signal arrived with that
    // outcome.
    FileCopier::Outcome outcome = FileCopier::Copied;
    connect(&copier, &FileCopier::copied, this, [&outcome](FileCopier::Outcome ended) { outcome = ended; });
    // The start is accepted; the refusal of the pipe comes later, as the reported outcome.
    QVERIFY(copier.start(fifo, m_data + "/pipe.mp3", false));
    QTRY_VERIFY(!copier.busy());
    QCOMPARE(outcome, FileCopier::Failed);
    QCOMPARE(dataFiles(), QStringList());
}

// The copy reports like every long job: the file's name, rising percents up
// to 100, then finished(true) once.
void tst_ImportExport::copierIsAJob()
{
    const QString source = m_music + "/big.mp3";
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 5 MiB plus 7 bytes, so the size check below also covers the odd tail bytes.
    QVERIFY(file.write(QByteArray(5 * 1024 * 1024 + 7, 'x')) > 0);
    file.close();
    FileCopier copier;
    QSignalSpy messages(&copier, &MediaJob::infoMessage);
    QSignalSpy finished(&copier, &MediaJob::finished);
    QList<int> percents;
    connect(&copier, &MediaJob::percent, this, [&percents](int value) { percents << value; });
    QVERIFY(copier.start(source, m_data + "/big.mp3", false));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("big.mp3"));
    // At least a first 0, some value in between and a final 100, never falling, since is_sorted
    // accepts equal neighbours.
    QVERIFY(percents.size() >= 3);
    QCOMPARE(percents.first(), 0);
    QCOMPARE(percents.last(), 100);
    QVERIFY(std::is_sorted(percents.begin(), percents.end()));
    QCOMPARE(QFileInfo(m_data + "/big.mp3").size(), 5 * 1024 * 1024 + 7);
}

// A full application main, since these tests build widgets and windows.
QTEST_MAIN(tst_ImportExport)
#include "tst_importexport.moc"
