/*
 * Tests AddSoundFile and IsInLibrary on real files in a fresh test folder. The tests cover the row
 * a file gets (title, type flag, category, size, empty texts), the cases it refuses with their log
 * lines, exact path matching, and paths spelled differently ending as one clean row. Every test
 * starts with an empty library and a log capture, both taken down in cleanup.
 */
#include "library/addsoundfile.h"
#include "library/hitdatabase.h"
#include "library/librarystate.h"
#include "logcapture.h"
#include "scanfixtures.h"
#include "testenv.h"

#include <QDir>
#include <QtTest>

#include <memory>

using namespace scanfixtures;

class tst_AddSoundFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void addsRow_data();
    void addsRow();
    void sizeIsTheFileSize();
    void pathAlreadyInLibrary();
    void pathLength_data();
    void pathLength();
    void missingFile();
    void isInLibraryMatchesExactly();
    void pathsAreStoredClean_data();
    void pathsAreStoredClean();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<LogCapture> m_log;
    QString m_music;
};

// The environment comes first, since the log file and the music folder live inside it. Category 1
// is restored because some tests change it.
void tst_AddSoundFile::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_log = std::make_unique<LogCapture>(m_env->path("debug.log"));
    QVERIFY(OpenHitDatabase());
    m_music = m_env->path("music");
    QVERIFY(QDir().mkpath(m_music));
    library().currentCategory = 1;
}

// Undone in reverse: the library is closed and the log released before the test folder goes away.
void tst_AddSoundFile::cleanup()
{
    CloseHitDatabase();
    m_log.reset();
    m_env.reset();
}

// clang-format off
void tst_AddSoundFile::addsRow_data()
{
    // The rows fix the title and the type flag: -1 for mp3, flac, ogg, oga and opus in any case,
    // and 0 for wav and other extensions. The bare name mp3 also counts as MP3, and names of four
    // characters or fewer keep their full title.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("typeMP3");
    QTest::newRow("wav") << "Canción.wav" << "Canción" << 0;
    QTest::newRow("mp3") << "Track 01.mp3" << "Track 01" << -1;
    QTest::newRow("upper-case MP3") << "LOUD.MP3" << "LOUD" << -1;
    QTest::newRow("five characters") << "a.mp3" << "a" << -1;
    QTest::newRow("four characters keep all") << ".wav" << ".wav" << 0;
    QTest::newRow("three characters") << "mp3" << "mp3" << -1;
    QTest::newRow("other extension") << "notes.txt" << "notes" << 0;
    QTest::newRow("quotes, percent, underscore") << "it's 100%_\"x\".mp3" << "it's 100%_\"x\"" << -1;
    QTest::newRow("newline") << "two\nlines.wav" << "two\nlines" << 0;
    QTest::newRow("flac") << "Live 1.flac" << "Live 1" << -1;
    QTest::newRow("ogg") << "b.ogg" << "b" << -1;
    QTest::newRow("oga") << "c.oga" << "c" << -1;
    QTest::newRow("upper-case OPUS") << "D.OPUS" << "D" << -1;
}
// clang-format on

void tst_AddSoundFile::addsRow()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(int, typeMP3);
    const QString path = m_music + QLatin1Char('/') + name;
    QVERIFY(makeFile(path, 5000));
    // A category other than the default shows that the row takes the current category and that
    // adding leaves it as it was.
    library().currentCategory = 7;
    QVERIFY(AddSoundFile(path));
    QCOMPARE(library().currentCategory, 7);
    const QList<StoredFile> rows = storedFiles();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].title, title);
    QCOMPARE(rows[0].path, path);
    QCOMPARE(rows[0].typeMP3, typeMP3);
    QCOMPARE(rows[0].kategorie, 7);
    QCOMPARE(rows[0].interpret, QString(""));
    QCOMPARE(rows[0].info, QString(""));
    QCOMPARE(rows[0].size, 5000);
    // Empty is not enough: the texts must also be non-null, so the row holds '' rather than NULL.
    QVERIFY(!rows[0].interpret.isNull());
    QVERIFY(!rows[0].info.isNull());
    QVERIFY(IsInLibrary(path));
}

void tst_AddSoundFile::sizeIsTheFileSize()
{
    const QString path = m_music + "/tone.wav";
    QVERIFY(makeWav(path, 10 * 1024 + 44));
    QVERIFY(AddSoundFile(path));
    QCOMPARE(storedFiles().value(0).size, 10 * 1024 + 44);
}

void tst_AddSoundFile::pathAlreadyInLibrary()
{
    const QString path = m_music + "/same.mp3";
    QVERIFY(makeMp3(path, 100000));
    QVERIFY(AddSoundFile(path));
    const StoredFile before = storedFiles().value(0);
    // Changing the category before the second add proves the existing row is left untouched rather
    // than moved.
    library().currentCategory = 3;
    QVERIFY(!AddSoundFile(path));
    const QList<StoredFile> rows = storedFiles();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].kategorie, before.kategorie);
    QCOMPARE(rows[0].nr, before.nr);
    QCOMPARE(m_log->lines().last(), "AddSoundFile (\"" + path + "\"): File exists in DB already");
}

void tst_AddSoundFile::pathLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("added");
    QTest::newRow("255") << 255 << true;
    QTest::newRow("256") << 256 << false;
}

void tst_AddSoundFile::pathLength()
{
    QFETCH(int, length);
    QFETCH(bool, added);
    // A folder of its own so the name fits the file system's 255-byte limit.
    const QString folder = m_music + "/" + QString(100, QLatin1Char('d'));
    QVERIFY(QDir().mkpath(folder));
    // The file name gets what the folder and its slash leave of length. The check keeps it longer
    // than the .wav extension and under the 255-byte file name limit.
    const qsizetype nameLength = length - folder.size() - 1;
    QVERIFY(nameLength > 4 && nameLength < 255);
    // nameLength - 4 letters plus ".wav" make the path exactly length characters, so 255 is
    // accepted and 256 is refused with a log line.
    const QString path = folder + "/" + QString(nameLength - 4, QLatin1Char('n')) + ".wav";
    QCOMPARE(path.size(), length);
    QVERIFY(makeWav(path, 1000));
    QCOMPARE(AddSoundFile(path), added);
    QCOMPARE(countFiles(), added ? 1 : 0);
    if (added)
        QCOMPARE(storedFiles().value(0).path, path);
    else
        QCOMPARE(m_log->lines().last(), "AddSoundFile-Error: Too Large SourcePath: " + path);
}

void tst_AddSoundFile::missingFile()
{
    const QString path = m_music + "/gone.mp3";
    QVERIFY(!AddSoundFile(path));
    QCOMPARE(countFiles(), 0);
    QCOMPARE(m_log->lines().last(), "AddSoundFile (\"" + path + "\"): Not FileExist(SourcePath)");
}

void tst_AddSoundFile::isInLibraryMatchesExactly()
{
    // The underscore, percent and quote would be wildcards or quoting in SQL. The misses below
    // show the match is literal, case-sensitive and not a prefix match.
    const QString path = m_music + "/a_b%'c.mp3";
    QVERIFY(makeMp3(path, 5000));
    QVERIFY(AddSoundFile(path));
    QVERIFY(IsInLibrary(path));
    QVERIFY(!IsInLibrary(m_music + "/axb%'c.mp3"));
    QVERIFY(!IsInLibrary(m_music + "/a_b%'c.MP3"));
    QVERIFY(!IsInLibrary(m_music + "/a_b"));
}

// However a way into the library spells the path, one file is one row.
void tst_AddSoundFile::pathsAreStoredClean_data()
{
    QTest::addColumn<QString>("spelled"); // %1 is the music folder
    QTest::newRow("doubled slash") << "%1//song.mp3";
    QTest::newRow("leading doubled slash") << "/%1/song.mp3";
    QTest::newRow("dot") << "%1/./song.mp3";
    QTest::newRow("dot-dot") << "%1/sub/../song.mp3";
}

void tst_AddSoundFile::pathsAreStoredClean()
{
    QFETCH(QString, spelled);
    const QString clean = m_music + "/song.mp3";
    const QString path = spelled.arg(m_music);
    QVERIFY(makeMp3(clean, 5000));
    // The sub folder is made for every row, so the dot-dot spelling passes through a folder that
    // exists.
    QVERIFY(QDir().mkpath(m_music + "/sub"));
    QVERIFY(AddSoundFile(path));
    QCOMPARE(storedFiles().value(0).path, clean);
    QVERIFY(IsInLibrary(clean));
    QVERIFY(IsInLibrary(path));
    // Adding the clean spelling afterwards must be refused as a duplicate of the stored row.
    QVERIFY(!AddSoundFile(clean));
    QCOMPARE(countFiles(), 1);
}

QTEST_GUILESS_MAIN(tst_AddSoundFile)
#include "tst_addsoundfile.moc"
