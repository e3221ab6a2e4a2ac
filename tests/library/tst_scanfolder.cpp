/*
 * Runs ScanFolder over a temporary music folder and checks what ends up in the hit database, what
 * gets logged and shown, and how far the scan gets. init gives each test a fresh TestEnvironment,
 * opens the database, creates the empty music folder and makes category 5 current, so a test can
 * tell whether the scan left a different category current. cleanup closes the database before
 * dropping the environment. Tests build their files with the scanfixtures helpers, call ScanFolder
 * with an optional callback taking a folder and a count of added files, then read the stored rows
 * back. Write failures are forced on the database's own SQLite connection, either with a commit
 * hook or by capping its page count.
 */
#include "categoryfixture.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "core/texts.h"
#include "library/hitdatabase.h"
#include "library/librarydb.h"
#include "library/librarystate.h"
#include "library/scanjob.h"
#include "library/sqlrun.h"
#include "logcapture.h"
#include "scanfixtures.h"
#include "testenv.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <sqlite3.h>

#include <memory>

using namespace scanfixtures;

namespace {

// Commits the engine lets through before it refuses every further one.
int g_commitsLeft = 0;

// SQLite commit hook: a nonzero return turns the commit into a rollback. The post-decrement lets
// exactly g_commitsLeft commits through. With 1, the first call sees 1 and allows, and the second
// sees 0 and refuses. The counter keeps going negative, so every later commit is refused as well.
int refuseCommits(void *)
{
    return g_commitsLeft-- > 0 ? 0 : 1;
}

} // namespace

class tst_ScanFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void minimumSizes_data();
    void minimumSizes();
    void walksSubFoldersWithUpperCaseNames();
    void secondScanAddsNothing();
    void cancelKeepsWhatWasFound();
    void cancelledBeforeStartDoesNothing();
    void missingFolder();
    void reportsProgress();
    void failedWriteStopsTheScanAndSaysSo_data();
    void failedWriteStopsTheScanAndSaysSo();

private:
    // Paths of every stored file, sorted so comparisons do not depend on the order storedFiles
    // returns them in.
    QStringList storedPaths() const;

    std::unique_ptr<TestEnvironment> m_env;
    QString m_music;
};

void tst_ScanFolder::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QVERIFY(OpenHitDatabase());
    m_music = m_env->path("music");
    QVERIFY(QDir().mkpath(m_music));
    // A category other than 1, the one scanned files are stored under, so the tests can see
    // whether a scan changes or restores the current category.
    library().currentCategory = 5;
}

void tst_ScanFolder::cleanup()
{
    CloseHitDatabase();
    m_env.reset();
}

QStringList tst_ScanFolder::storedPaths() const
{
    QStringList paths;
    for (const StoredFile &row : storedFiles())
        paths.append(row.path);
    paths.sort();
    return paths;
}

void tst_ScanFolder::minimumSizes_data()
{
    QTest::addColumn<int>("minWav");
    QTest::addColumn<int>("minMP3");
    QTest::addColumn<QStringList>("expected");
    // song.wav is 10 KB, clip.mp3 3 KB, edge.wav exactly 5 KB, empty.mp3 0 bytes.
    QTest::newRow("5 and 5") << 5 << 5 << QStringList{"song.wav"};
    // A file is kept only when its size is above its type's minimum in KB. So a minimum of 0 still
    // drops the 0-byte empty.mp3, and in the row above a 5 KB minimum drops the exactly-5 KB
    // edge.wav. notes.txt is never stored, whatever its size.
    QTest::newRow("0 and 0") << 0 << 0 << QStringList{"clip.mp3", "edge.wav", "song.wav"};
    // The 3 KB clip.mp3 is not above a minimum of 3, so it goes along with empty.mp3.
    QTest::newRow("0 and 3") << 0 << 3 << QStringList{"edge.wav", "song.wav"};
    // With a minimum of 10 the 10 KB song.wav is dropped, and so is edge.wav, while the 3 KB
    // clip.mp3 passes a minimum of 2.
    QTest::newRow("10 and 2") << 10 << 2 << QStringList{"clip.mp3"};
}

void tst_ScanFolder::minimumSizes()
{
    QFETCH(int, minWav);
    QFETCH(int, minMP3);
    QFETCH(QStringList, expected);
    QVERIFY(makeWav(m_music + "/song.wav", 10 * 1024));
    QVERIFY(makeMp3(m_music + "/clip.mp3", 3 * 1024));
    QVERIFY(makeWav(m_music + "/edge.wav", 5 * 1024));
    QVERIFY(makeFile(m_music + "/empty.mp3", 0));
    QVERIFY(makeFile(m_music + "/notes.txt", 50000));
    settings().minWav = minWav;
    settings().minMP3 = minMP3;
    // Trailing slash here; walksSubFoldersWithUpperCaseNames covers the folder without one.
    ScanFolder(m_music + "/");
    QStringList paths;
    for (const QString &name : expected)
        paths.append(m_music + "/" + name);
    QCOMPARE(storedPaths(), paths);
    // Every file goes into category 1 whatever the current category is, with its file name minus
    // the last extension as its title.
    for (const StoredFile &row : storedFiles()) {
        QCOMPARE(row.kategorie, 1);
        QCOMPARE(row.title, QFileInfo(row.path).completeBaseName());
    }
    // A scan that runs to its end leaves the current category as it found it (5); a cancelled one
    // leaves 1, see cancelKeepsWhatWasFound.
    QCOMPARE(library().currentCategory, 5);
}

void tst_ScanFolder::walksSubFoldersWithUpperCaseNames()
{
    QVERIFY(QDir().mkpath(m_music + "/A/B"));
    // A folder whose name ends in .MP3 is walked into, not stored as a file.
    QVERIFY(QDir().mkpath(m_music + "/C.MP3"));
    // Extensions match whatever their case: .MP3 and .WaV are both picked up.
    QVERIFY(makeMp3(m_music + "/A/B/DEEP.MP3", 20000));
    QVERIFY(makeWav(m_music + "/A/Top.WaV", 20000));
    QVERIFY(makeMp3(m_music + "/C.MP3/inner.mp3", 20000));
    ScanFolder(m_music); // without the trailing "/" as well
    QCOMPARE(storedPaths(),
             (QStringList{m_music + "/A/B/DEEP.MP3", m_music + "/A/Top.WaV", m_music + "/C.MP3/inner.mp3"}));
    for (const StoredFile &row : storedFiles())
        QCOMPARE(row.typeMP3, row.path.endsWith("WaV") ? 0 : -1);
}

void tst_ScanFolder::secondScanAddsNothing()
{
    QVERIFY(makeWav(m_music + "/one.wav", 20000));
    QVERIFY(makeMp3(m_music + "/two.mp3", 20000));
    ScanFolder(m_music);
    const QList<StoredFile> first = storedFiles();
    QCOMPARE(first.size(), 2);
    LogCapture log(m_env->path("debug.log"));
    ScanFolder(m_music);
    // The second scan logs one line per file already known and stores nothing new.
    QCOMPARE(log.lines(),
             (QStringList{"AddSoundFile (\"" + m_music + "/one.wav\"): File exists in DB already",
                          "AddSoundFile (\"" + m_music + "/two.mp3\"): File exists in DB already"}));
    const QList<StoredFile> second = storedFiles();
    QCOMPARE(second.size(), 2);
    // Rows are compared by index, relying on storedFiles returning them in the same order both
    // times; numbers and paths must not change.
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(second[i].nr, first[i].nr);
        QCOMPARE(second[i].path, first[i].path);
    }
}

void tst_ScanFolder::cancelKeepsWhatWasFound()
{
    // 1200 files of 100 bytes in 12 folders of 100 each, so a cancel raised at the first report
    // that added anything leaves only a part of them stored.
    constexpr int Files = 1200;
    for (int folder = 0; folder < 12; ++folder) {
        const QString path = m_music + QStringLiteral("/f%1").arg(folder);
        QVERIFY(QDir().mkpath(path));
        for (int i = 0; i < Files / 12; ++i)
            QVERIFY(makeFile(path + QStringLiteral("/t%1.mp3").arg(i), 100));
    }
    int reports = 0;
    // The callback raises CancelFlag once a report shows added files, and the scan must stop right
    // there. So only one report is seen, and the kept count lies strictly between 0 and 1200.
    ScanFolder(m_music, [&reports](const QString &, qint64 added) {
        ++reports;
        if (added > 0)
            appState().CancelFlag = true;
    });
    QVERIFY(appState().CancelFlag);
    const int kept = countFiles();
    QVERIFY2(kept > 0 && kept < Files, qPrintable(QString::number(kept)));
    QCOMPARE(reports, 1);
    for (const StoredFile &row : storedFiles())
        QCOMPARE(row.kategorie, 1);
    QCOMPARE(library().currentCategory, 1); // the stopped scan leaves category 1 current
}

void tst_ScanFolder::cancelledBeforeStartDoesNothing()
{
    QVERIFY(makeWav(m_music + "/one.wav", 20000));
    // Raised before the call: nothing is stored and the category stays 5.
    appState().CancelFlag = true;
    ScanFolder(m_music);
    QCOMPARE(countFiles(), 0);
    QCOMPARE(library().currentCategory, 5);
}

void tst_ScanFolder::missingFolder()
{
    // A folder that does not exist stores nothing and leaves the category at 5.
    ScanFolder(m_env->path("nowhere/"));
    QCOMPARE(countFiles(), 0);
    QCOMPARE(library().currentCategory, 5);
}

void tst_ScanFolder::reportsProgress()
{
    QVERIFY(QDir().mkpath(m_music + "/sub"));
    QVERIFY(makeWav(m_music + "/sub/one.wav", 20000));
    QString lastFolder;
    qint64 lastAdded = -1;
    // Each report overwrites the last values; the final one names the folder just scanned, with a
    // trailing slash, and the one file added.
    ScanFolder(m_music, [&](const QString &folder, qint64 added) {
        lastFolder = folder;
        lastAdded = added;
    });
    QCOMPARE(lastAdded, 1);
    QCOMPARE(lastFolder, m_music + "/sub/");
}

void tst_ScanFolder::failedWriteStopsTheScanAndSaysSo_data()
{
    QTest::addColumn<int>("commitsLeft"); // -1: the disk is full instead
    // 0 refuses the very first commit; 1 lets one commit through and refuses the next.
    QTest::newRow("first commit refused") << 0;
    QTest::newRow("second commit refused") << 1;
    QTest::newRow("disk full") << -1;
}

// A batch that cannot be written (a full disk) ends the scan with a message
// and a log line; what was stored before stays, and no batch is stored in part.
void tst_ScanFolder::failedWriteStopsTheScanAndSaysSo()
{
    QFETCH(int, commitsLeft);
    // 900 files with long names, so the scan needs more than one commit and, for the disk-full
    // row, more room than the database has.
    constexpr int Files = 900;
    for (int i = 0; i < Files; ++i)
        QVERIFY(makeFile(m_music + QStringLiteral("/pista %1 con un nombre largo de verdad.mp3").arg(i), 10));
    sqlite3 *handle = SqlRun::nativeHandle(HitDB());
    if (commitsLeft >= 0) {
        g_commitsLeft = commitsLeft;
        sqlite3_commit_hook(handle, refuseCommits, nullptr);
    } else {
        // Caps the database at the pages it already has, so the first write that needs a new page
        // fails.
        const int pages = Fixture::value("PRAGMA page_count").toInt();
        QVERIFY(Fixture::run(QStringLiteral("PRAGMA max_page_count=%1").arg(pages)).isActive());
    }
    LogCapture log(m_env->path("debug.log"));
    qint64 reported = 0;
    ScanFolder(m_music, [&reported](const QString &, qint64 added) { reported = added; });
    // The hook is taken off before the checks below, so later commits on this connection go
    // through.
    sqlite3_commit_hook(handle, nullptr, nullptr);

    // One critical message box only, however many batches were still left.
    QCOMPARE(m_env->boxes.size(), 1);
    QVERIFY2(m_env->boxes.first().text.startsWith(LoadText(8004)), qPrintable(m_env->boxes.first().text));
    QCOMPARE(int(m_env->boxes.first().icon), int(MsgIcon::Critical));
    // Exactly one log line starts with "!!! ": it names the scanned folder and ends with a
    // positive error code.
    const QStringList failures = log.lines().filter(QRegularExpression("^!!! "));
    QCOMPARE(failures.size(), 1);
    QVERIFY2(QRegularExpression("^!!! ScanFolder\\(" + QRegularExpression::escape(m_music)
                                + "\\) failed - Err = [1-9][0-9]*$")
                 .match(failures.first())
                 .hasMatch(),
             qPrintable(failures.first()));
    QVERIFY(appState().CancelFlag); // the scans of further folders do not start
    const int kept = countFiles();
    // The stored count equals the last reported count, so a failed batch leaves no rows behind and
    // the report is never ahead of the database.
    QCOMPARE(kept, int(reported));
    // Refusing the first commit keeps nothing, refusing the second keeps some but not all, and a
    // full disk keeps fewer than all.
    if (commitsLeft == 0)
        QCOMPARE(kept, 0);
    else if (commitsLeft > 0)
        QVERIFY2(kept > 0 && kept < Files, qPrintable(QString::number(kept)));
    else
        QVERIFY2(kept < Files, qPrintable(QString::number(kept)));
}

QTEST_GUILESS_MAIN(tst_ScanFolder)
#include "tst_scanfolder.moc"
