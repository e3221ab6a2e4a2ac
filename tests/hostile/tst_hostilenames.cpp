// Library files with names that break careless code: quotes, SQL wildcards,
// backslashes, line breaks, tabs, leading dashes, a leading ":" (Qt's
// resource prefix), names of 255 bytes and names that are not UTF-8. Every command works on the file it names and
// touches nothing else.
#include "audiofixtures.h"
#include "burnfixtures.h"
#include "logcapture.h"
#include "scanfixtures.h"
#include "testenv.h"

#include "audio/playback.h"
#include "audio/playerstate.h"
#include "burning/burnjob.h"
#include "burning/cdaudio.h"
#include "burning/imagerecorder.h"
#include "cdimages/cdimagestate.h"
#include "library/hitcollection.h"
#include "library/hitdatabase.h"
#include "library/librarydb.h"
#include "library/librarystate.h"
#include "library/scanjob.h"
#include "listrows.h"
#include "ui/cdimages/addtocd.h"
#include "ui/core/itemkeys.h"
#include "ui/core/viewselection.h"
#include "ui/library/categoryactions.h"
#include "ui/library/categorytree.h"
#include "ui/library/exportwindow.h"
#include "ui/library/filelistview.h"
#include "ui/library/filetree.h"
#include "ui/library/libraryviews.h"
#include "ui/library/searchresultlist.h"
#include "ui/library/searchwindow.h"
#include "ui/mainwindow/mainwindow.h"

#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QtTest>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace audiofixtures;
using namespace scanfixtures;

namespace {

using FileMap = QMap<QString, QByteArray>; // relative path -> contents

// The user's files below the test folder; the program's own folders
// (library, settings, temporary files) are left out.
FileMap userFiles(const QString &root)
{
    FileMap files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (relative.startsWith("home/") || relative.startsWith("config/") || relative.startsWith("tmp/"))
            continue;
        QFile file(path);
        files.insert(relative, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

QByteArray paddedToSectors(QByteArray data)
{
    if (const qsizetype rest = data.size() % CdSectorBytes)
        data.append(QByteArray(CdSectorBytes - rest, '\0'));
    return data;
}

QVector<qint16> tone(int frames)
{
    QVector<qint16> samples;
    for (int i = 0; i < frames; ++i)
        samples << qint16(8000 * std::sin(i * 0.05)) << qint16(-8000 * std::sin(i * 0.07));
    return samples;
}

} // namespace

class tst_HostileNames : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<frmMain> m_main;
    QString m_music;

private Q_SLOTS:
    void initTestCase() { QVERIFY(burnfixtures::startEngines()); }

    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        QVERIFY(OpenHitDatabase());
        m_music = m_env->path("music");
        QVERIFY(QDir().mkpath(m_music));
        burnfixtures::burnToImages(m_env->path("data"), m_env->path("tmp"));
        library().currentCategory = 1;
    }

    void cleanup()
    {
        setMainWindow(nullptr);
        m_main.reset();
        CloseHitDatabase();
        m_env.reset();
    }

    // clang-format off
    void everyCommandOnTheNamedFile_data()
    {
        QTest::addColumn<QString>("name");  // of the file, without ".wav"
        QTest::addColumn<QString>("key");   // a search text that finds only it
        QTest::addColumn<QString>("decoy"); // a neighbour a careless search would also find
        QTest::newRow("quotes") << "it's \"quoted\"" << "'s \"q" << "its quoted";
        QTest::newRow("percent") << "100% sure" << "100%" << "1000 sure";
        QTest::newRow("underscore") << "snake_case" << "e_c" << "snakeXcase";
        QTest::newRow("backslash") << "back\\slash" << "k\\s" << "backslash";
        QTest::newRow("newline") << "new\nline" << "line" << "newer";
        QTest::newRow("tab") << "tab\there" << "here" << "tab";
        QTest::newRow("leading dashes") << "-rf --help" << "-rf" << "rf help";
        QTest::newRow("resource prefix") << ":memory:" << ":mem" << "memory";
        QTest::newRow("255 bytes") << QString(125, QChar(0xF1)) + "a" << QString(QChar(0xF1)) + "a" << QString(QChar(0xF1));
    }
    // clang-format on

    // Scan, search, play, add to the current CD, burn to an image, export
    // and delete, each checked against the files on disk.
    void everyCommandOnTheNamedFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QString, decoy);
        const QString path = m_music + "/" + name + ".wav";
        const QVector<qint16> samples = tone(1000);
        const QByteArray wav = pcm16Wav(samples, 2, 44100);
        QVERIFY(QFile::encodeName(name + ".wav").size() <= 255);
        QVERIFY(writeFile(path, wav));
        QVERIFY(writeFile(m_music + "/" + decoy + ".wav", pcm16Wav(tone(500), 2, 44100)));
        FileMap expected = userFiles(m_env->root());

        // Scan: one row per file, under its exact path.
        ScanFolder(m_music);
        QCOMPARE(countFiles(), 2);
        qint32 nr = 0;
        for (const StoredFile &row : storedFiles()) {
            if (row.path == path) {
                nr = row.nr;
                QCOMPARE(row.title, name);
                QCOMPARE(row.time, 23);
            }
        }
        QVERIFY2(nr > 0, "the scan did not store the file's path");
        QCOMPARE(userFiles(m_env->root()), expected);

        // Search: the key is taken literally.
        {
            frmSerch search;
            search.show();
            search.Option1[0]->click();
            search.txtParameter->setText(key);
            search.cmdSearch->click();
            QCOMPARE(search.lstFiles->model()->rowCount(), 1);
            QCOMPARE(search.lstFiles->model()->index(0, frmSerch::PathCol).data().toString(), path);
        }

        // Play: what is heard is the file's sound.
        const QString heard = m_env->path("tmp/heard.wav");
        qputenv("QUILLORA_AUDIO", QFile::encodeName("wav:" + heard));
        sndPlay(path, QString());
        QVERIFY(QTest::qWaitFor([] { return player().playComplete; }, 20000));
        qputenv("QUILLORA_AUDIO", "test");
        QVector<qint16> played;
        QVERIFY(readSamples(heard, played));
        QCOMPARE(played.size(), samples.size());
        QCOMPARE(m_env->boxes.size(), 0);

        // Add to the current CD from the file list's selection.
        m_main = std::make_unique<frmMain>();
        setMainWindow(m_main.get());
        m_main->LoadControls();
        m_main->treKategorie->setCurrentItem(FindNode(m_main->treKategorie, CategoryNodeKey(1)));
        LoadHitCollection();
        SelectRowsWithText(m_main->lstFiles, {name});
        library().colHits->SynchronizeSelection(ViewSelection(m_main->lstFiles));
        QCOMPARE(AddToCD("lstFiles", CDImageNodeKey(CurrentCDNr)), 1);
        QSqlQuery tracks(HitDB());
        QVERIFY(tracks.exec("SELECT FileNr FROM CDFiles WHERE CDNr = " + QString::number(CurrentCDNr)));
        QVERIFY(tracks.next());
        QCOMPARE(tracks.value(0).toInt(), nr);
        QVERIFY(!tracks.next());

        // Burn to an image named after the file: one BIN and one CUE.
        QWidget list;
        QVERIFY(burnfixtures::runBurn({{path, name, name, 23, false}}, name, &list));
        const QString image = safeImageName(name);
        const QString data = m_env->path("data/");
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList({image + ".bin", image + ".cue"}));
        const QByteArray pcm = wav.mid(44);
        QFile bin(data + image + ".bin");
        QVERIFY(bin.open(QIODevice::ReadOnly));
        QCOMPARE(bin.readAll(), paddedToSectors(pcm));
        QFile cue(data + image + ".cue");
        QVERIFY(cue.open(QIODevice::ReadOnly));
        const QByteArray sheet = cue.readAll();
        QCOMPARE(sheet, ImageRecorder::cueSheet(image + ".bin", name, {{0, name, name}}));
        QCOMPARE(sheet.count('\n'), 7);
        expected.insert("data/" + image + ".bin", paddedToSectors(pcm));
        expected.insert("data/" + image + ".cue", sheet);
        QCOMPARE(userFiles(m_env->root()), expected);

        // Export into a folder under a name made from the title.
        const QString out = m_env->path("out");
        QVERIFY(QDir().mkpath(out));
        {
            frmExport window;
            auto *drop = new QTreeWidgetItem(window.treFiles, QStringList{out});
            drop->setData(0, NodePathRole, out);
            drop->setData(0, ItemImageRole, QStringLiteral("hd"));
            window.treKategorie->setCurrentItem(FindNode(window.treKategorie, path));
            QVERIFY(window.treKategorie->currentItem());
            window.treFiles_DragDrop(drop);
            QTRY_VERIFY(!window.copying());
        }
        expected.insert("out/" + frmExport::ExportFileName(name, path), wav);
        QCOMPARE(userFiles(m_env->root()), expected);

        // Delete from the library and the disk: only this file goes.
        LoadHitCollection();
        SelectRowsWithText(m_main->lstFiles, {name});
        QVERIFY(DeleteSelection(m_main->lstFiles, true));
        expected.remove("music/" + name + ".wav");
        QCOMPARE(userFiles(m_env->root()), expected);
        QCOMPARE(countFiles(), 1);
    }

    void skippedNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("logLine"); // with %1 for the music folder
        QTest::newRow("not UTF-8") << QByteArray("caf\xe9.wav")
                                   << "ScanFolder: name is not UTF-8, skipped: %1/caf%E9.wav";
        QTest::newRow("path too long") << QByteArray(251, 'x') + ".wav"
                                       << "AddSoundFile-Error: Too Large SourcePath: %1/" + QString(251, 'x') + ".wav";
    }

    // Names no library row can hold are passed over with a log line; the
    // file stays as it was and the rest of the folder is added.
    void skippedNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, logLine);
        const QByteArray path = QFile::encodeName(m_music) + "/" + name;
        const QByteArray wav = pcm16Wav(tone(100), 2, 44100);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, wav.constData(), size_t(wav.size())), ssize_t(wav.size()));
        ::close(fd);
        QVERIFY(writeFile(m_music + "/plain.wav", wav));
        {
            LogCapture log(m_env->path("debug.log"));
            ScanFolder(m_music);
            QVERIFY2(log.lines().contains(logLine.arg(m_music)), qPrintable(log.lines().join('\n')));
        }
        QCOMPARE(countFiles(), 1);
        QCOMPARE(storedFiles().first().path, m_music + "/plain.wav");
        struct stat info { };
        QCOMPARE(::stat(path.constData(), &info), 0);
        QCOMPARE(qint64(info.st_size), qint64(wav.size()));
        // Qt cannot always name it to remove it with the temporary folder.
        QCOMPARE(::unlink(path.constData()), 0);
    }
};

QTEST_MAIN(tst_HostileNames)
#include "tst_hostilenames.moc"
