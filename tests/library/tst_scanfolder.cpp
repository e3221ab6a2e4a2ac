#include "core/appstate.h"
#include "core/pendingsteps.h"
#include "core/settings.h"
#include "library/librarystate.h"
#include "library/scanfolder.h"
#include "logcapture.h"
#include "scanfixtures.h"
#include "testenv.h"

#include <QDir>
#include <QSet>
#include <QtTest>

#include <memory>

using namespace scanfixtures;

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

private:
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
    QTest::newRow("0 and 0") << 0 << 0 << QStringList{"clip.mp3", "edge.wav", "song.wav"};
    QTest::newRow("0 and 3") << 0 << 3 << QStringList{"edge.wav", "song.wav"};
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
    ScanFolder(m_music + "/");
    QStringList paths;
    for (const QString &name : expected)
        paths.append(m_music + "/" + name);
    QCOMPARE(storedPaths(), paths);
    for (const StoredFile &row : storedFiles()) {
        QCOMPARE(row.kategorie, 1);
        QCOMPARE(row.title, QFileInfo(row.path).completeBaseName());
    }
    QCOMPARE(library().currentCategory, 5);
}

void tst_ScanFolder::walksSubFoldersWithUpperCaseNames()
{
    QVERIFY(QDir().mkpath(m_music + "/A/B"));
    QVERIFY(QDir().mkpath(m_music + "/C.MP3"));
    QVERIFY(makeMp3(m_music + "/A/B/DEEP.MP3", 20000));
    QVERIFY(makeWav(m_music + "/A/Top.WaV", 20000));
    QVERIFY(makeMp3(m_music + "/C.MP3/inner.mp3", 20000));
    ScanFolder(m_music); // without the trailing "/" as well
    QCOMPARE(storedPaths(), (QStringList{m_music + "/A/B/DEEP.MP3", m_music + "/A/Top.WaV",
                                         m_music + "/C.MP3/inner.mp3"}));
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
    QCOMPARE(log.lines(), (QStringList{"AddSoundFile (\"" + m_music + "/one.wav\"): File exists in DB already",
                                       "AddSoundFile (\"" + m_music + "/two.mp3\"): File exists in DB already"}));
    const QList<StoredFile> second = storedFiles();
    QCOMPARE(second.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(second[i].nr, first[i].nr);
        QCOMPARE(second[i].path, first[i].path);
    }
}

void tst_ScanFolder::cancelKeepsWhatWasFound()
{
    constexpr int Files = 1200;
    for (int folder = 0; folder < 12; ++folder) {
        const QString path = m_music + QStringLiteral("/f%1").arg(folder);
        QVERIFY(QDir().mkpath(path));
        for (int i = 0; i < Files / 12; ++i)
            QVERIFY(makeFile(path + QStringLiteral("/t%1.mp3").arg(i), 100));
    }
    int reports = 0;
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
    appState().CancelFlag = true;
    ScanFolder(m_music);
    QCOMPARE(countFiles(), 0);
    QCOMPARE(library().currentCategory, 5);
}

void tst_ScanFolder::missingFolder()
{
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
    ScanFolder(m_music, [&](const QString &folder, qint64 added) {
        lastFolder = folder;
        lastAdded = added;
    });
    QCOMPARE(lastAdded, 1);
    QCOMPARE(lastFolder, m_music + "/sub/");
}

QTEST_MAIN(tst_ScanFolder)
#include "tst_scanfolder.moc"
