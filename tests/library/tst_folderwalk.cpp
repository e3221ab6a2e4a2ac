/*
 * Runs WalkFolder over folders built in a temporary environment and records everything the walk
 * reports through a WalkSink: each folder entered, each file found with its check, and each
 * skipped line. The tests fix the order (WAV, then MP3 within a folder, then sub-folders depth
 * first) and which names count under which minimum size. They also check that linked folders are
 * not followed while linked files are, that FIFOs, sockets and names that are not UTF-8 are passed
 * over, that known files are not timed, that the walk stops when the sink asks, and that it stays
 * on its starting file system.
 */
#include "library/folderwalk.h"
#include "scanfixtures.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QtTest>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace scanfixtures;

namespace {

// Records what the walk hands on.
class RecordingSink : public WalkSink {
public:
    QStringList folders;
    QStringList files;
    QList<SoundFileCheck> checks;
    QStringList skippedLines;
    // -1 means the walk is never asked to stop. With 3, stopRequested turns true once three files
    // have been recorded.
    int stopAfterFiles = -1;

    bool stopRequested() override { return stopAfterFiles >= 0 && files.size() >= stopAfterFiles; }
    void enterFolder(const QString &folder) override { folders.append(folder); }
    // The whole check is kept so tests can read its outcome, size, timeMeasured and stored fields.
    void found(SoundFileCheck file) override
    {
        files.append(file.path);
        checks.append(file);
    }
    void skipped(const QString &logLine) override { skippedLines.append(logLine); }
};

} // namespace

class tst_FolderWalk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_env.reset(); }
    void orderWavThenMp3ThenFoldersDepthFirst();
    void encodedKindsGoWithMp3();
    void manyFilesKeepListingOrder();
    void linkedFolderNotFollowed();
    void linkedFileAddedUnderItsOwnPath();
    void fifoAndSocketNeverOpened();
    void nameNotUtf8Skipped();
    void knownFilesAreNotMeasured();
    void stopsWhenAsked();
    void staysOnItsFileSystem();

private:
    std::unique_ptr<TestEnvironment> m_env;
    QString m_root;
};

void tst_FolderWalk::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_root = m_env->path("walk");
    QVERIFY(QDir().mkpath(m_root));
}

void tst_FolderWalk::orderWavThenMp3ThenFoldersDepthFirst()
{
    QVERIFY(QDir().mkpath(m_root + "/a/aa"));
    QVERIFY(QDir().mkpath(m_root + "/b"));
    for (const char *name : {"/x.mp3", "/y.wav", "/a/aa/deep.wav", "/a/m.mp3", "/b/w.wav"})
        QVERIFY(makeFile(m_root + name, 100));
    RecordingSink sink;
    WalkFolder(m_root, WalkRules(), sink);
    // Sub-folders follow the system's listing order, so only the shape is fixed.
    QCOMPARE(sink.files.mid(0, 2), (QStringList{m_root + "/y.wav", m_root + "/x.mp3"}));
    QCOMPARE(sink.files.size(), 5);
    const int a = int(sink.files.indexOf(m_root + "/a/m.mp3"));
    const int deep = int(sink.files.indexOf(m_root + "/a/aa/deep.wav"));
    const int b = int(sink.files.indexOf(m_root + "/b/w.wav"));
    // A folder's own files come before its sub-folders, so deep.wav directly follows m.mp3. Folder
    // b may come before a (index 2) or after a's two files (index 4).
    QVERIFY(a >= 2 && deep == a + 1);
    QVERIFY(b == 2 || b == 4);
    // Folders are reported with a trailing slash.
    QCOMPARE(sink.folders.first(), m_root + "/");
    QVERIFY(sink.folders.contains(m_root + "/a/aa/"));
}

// FLAC, Ogg and Opus files are found among the MP3 files, under the MP3
// minimum; other names are not sound files.
void tst_FolderWalk::encodedKindsGoWithMp3()
{
    // At 300 bytes these are above the MP3 minimum of 200 but below the WAV minimum of 500, so
    // g.wav is left out by size. f.m4a and the name "flac" without a dot are left out by kind,
    // while upper-case .OGG counts.
    for (const char *name : {"/a.flac", "/b.OGG", "/c.oga", "/d.opus", "/e.mp3", "/f.m4a", "/g.wav", "/flac"})
        QVERIFY(makeFile(m_root + name, 300));
    // A file of exactly 200 bytes is not found, so a file must exceed minMp3Bytes.
    QVERIFY(makeFile(m_root + "/small.flac", 200));
    WalkRules rules;
    rules.minMp3Bytes = 200;
    rules.minWavBytes = 500;
    RecordingSink sink;
    WalkFolder(m_root, rules, sink);
    QStringList found = sink.files;
    found.sort();
    QCOMPARE(
        found,
        (QStringList{m_root + "/a.flac", m_root + "/b.OGG", m_root + "/c.oga", m_root + "/d.opus", m_root + "/e.mp3"}));
}

void tst_FolderWalk::manyFilesKeepListingOrder()
{
    // With 150 files of one kind, the walk's order must equal the raw readdir order; the walk does
    // no sorting within a kind.
    for (int i = 0; i < 150; ++i)
        QVERIFY(makeFile(m_root + QStringLiteral("/t%1.mp3").arg(i), 100));
    QStringList listed;
    DIR *dir = ::opendir(QFile::encodeName(m_root).constData());
    QVERIFY(dir);
    while (const dirent *entry = ::readdir(dir)) {
        // Skips "." and ".."; no other dot names exist here.
        if (entry->d_name[0] != '.')
            listed.append(m_root + "/" + QString::fromUtf8(entry->d_name));
    }
    ::closedir(dir);
    RecordingSink sink;
    WalkFolder(m_root, WalkRules(), sink);
    QCOMPARE(sink.files, listed);
}

void tst_FolderWalk::linkedFolderNotFollowed()
{
    QVERIFY(QDir().mkpath(m_root + "/real"));
    QVERIFY(makeFile(m_root + "/real/song.mp3", 100));
    QVERIFY(QFile::link(m_root, m_root + "/real/loop"));       // a loop
    QVERIFY(QFile::link(m_root + "/real", m_root + "/again")); // the same music twice
    RecordingSink sink;
    WalkFolder(m_root, WalkRules(), sink);
    QCOMPARE(sink.files, QStringList{m_root + "/real/song.mp3"});
    // Neither link was entered as a folder.
    QCOMPARE(sink.folders, (QStringList{m_root + "/", m_root + "/real/"}));
}

void tst_FolderWalk::linkedFileAddedUnderItsOwnPath()
{
    QVERIFY(makeFile(m_env->path("elsewhere.bin"), 100));
    QVERIFY(QFile::link(m_env->path("elsewhere.bin"), m_root + "/linked.mp3"));
    // The dangling link is not reported at all.
    QVERIFY(QFile::link(m_env->path("missing.bin"), m_root + "/dangling.mp3"));
    RecordingSink sink;
    WalkFolder(m_root, WalkRules(), sink);
    QCOMPARE(sink.files, QStringList{m_root + "/linked.mp3"});
    QCOMPARE(sink.checks.value(0).outcome, SoundFileCheck::Ready);
    // The size reported is that of the link's target.
    QCOMPARE(sink.checks.value(0).size, 100);
}

void tst_FolderWalk::fifoAndSocketNeverOpened()
{
    QVERIFY(::mkfifo(QFile::encodeName(m_root + "/x.mp3").constData(), 0644) == 0);
    QLocalServer server;
    // A listening socket named like a WAV file.
    QVERIFY(server.listen(m_root + "/sock.wav"));
    QVERIFY(makeFile(m_root + "/real.wav", 100));
    RecordingSink sink;
    WalkFolder(m_root, WalkRules(), sink); // a FIFO opened for reading would block here
    QCOMPARE(sink.files, QStringList{m_root + "/real.wav"});
}

void tst_FolderWalk::nameNotUtf8Skipped()
{
    const QByteArray bad = QFile::encodeName(m_root) + "/caf\xe9.mp3";
    FILE *file = ::fopen(bad.constData(), "w");
    QVERIFY(file);
    ::fputs("data", file);
    ::fclose(file);
    QVERIFY(::mkdir((QFile::encodeName(m_root) + "/dir\xff").constData(), 0755) == 0);
    QVERIFY(makeFile(m_root + "/good.mp3", 100));
    RecordingSink sink;
    WalkFolder(m_root, WalkRules(), sink);
    QCOMPARE(sink.files, QStringList{m_root + "/good.mp3"});
    QCOMPARE(sink.folders, QStringList{m_root + "/"});
    QStringList lines = sink.skippedLines;
    lines.sort();
    // The byte that is not UTF-8 appears percent-encoded in each log line.
    QCOMPARE(lines,
             (QStringList{"ScanFolder: name is not UTF-8, skipped: " + m_root + "/caf%E9.mp3",
                          "ScanFolder: name is not UTF-8, skipped: " + m_root + "/dir%FF"}));
    // Qt cannot name these to remove them with the temporary folder.
    QVERIFY(::unlink(bad.constData()) == 0);
    QVERIFY(::rmdir((QFile::encodeName(m_root) + "/dir\xff").constData()) == 0);
}

void tst_FolderWalk::knownFilesAreNotMeasured()
{
    QVERIFY(makeFile(m_root + "/old.mp3", 100));
    QVERIFY(makeFile(m_root + "/new.mp3", 100));
    WalkRules rules;
    // Known paths are held as encoded bytes and must match the walk's own path exactly.
    rules.known.insert(QFile::encodeName(m_root + "/old.mp3"));
    RecordingSink sink;
    // A trailing slash on the root must still yield paths that match the known entry.
    WalkFolder(m_root + "/", rules, sink);
    QCOMPARE(sink.checks.size(), 2);
    for (const SoundFileCheck &check : sink.checks) {
        QCOMPARE(check.timeMeasured, check.path.endsWith("new.mp3"));
        QCOMPARE(check.stored,
                 check.path.endsWith("old.mp3") ? SoundFileCheck::InLibrary : SoundFileCheck::NotInLibrary);
    }
}

void tst_FolderWalk::stopsWhenAsked()
{
    for (int i = 0; i < 20; ++i)
        QVERIFY(makeFile(m_root + QStringLiteral("/t%1.wav").arg(i), 100));
    RecordingSink sink;
    // Only 3 of the 20 files are handed on.
    sink.stopAfterFiles = 3;
    WalkFolder(m_root, WalkRules(), sink);
    QCOMPARE(sink.files.size(), 3);
}

void tst_FolderWalk::staysOnItsFileSystem()
{
    // /dev holds other mounts (devpts, a tmpfs) on most systems.
    struct stat dev;
    struct stat pts;
    // The test needs /dev/pts on a different device from /dev; otherwise there is nothing to
    // cross.
    if (::stat("/dev", &dev) != 0 || ::stat("/dev/pts", &pts) != 0 || dev.st_dev == pts.st_dev)
        QSKIP("no separate mount below /dev here");
    RecordingSink sink;
    WalkFolder(QStringLiteral("/dev"), WalkRules(), sink);
    QVERIFY(!sink.folders.isEmpty());
    QVERIFY(!sink.folders.contains("/dev/pts/"));
}

QTEST_GUILESS_MAIN(tst_FolderWalk)
#include "tst_folderwalk.moc"
