/*
 * Tests the start-up cleanup that deletes temporary files and job folders left by a killed run.
 * Each test lays out real files, folders, symbolic links and locked files, runs
 * RemoveLeftoverFiles or RemoveLeftoverCopies, then compares the sorted folder listings, file
 * contents and log lines. The rows pin down which names, kinds and lock states are removed, and
 * that user files, link targets and subfolders are left alone. A hidden cue sheet is also checked:
 * it is either put in place beside its bin or dropped when it cannot be.
 */
#include "core/leftovercleanup.h"
#include "logcapture.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Returns false instead of verifying, so callers wrap it in QVERIFY and a failed write stops
    // the test at the call.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString &folder)
{
    // Hidden entries are listed too and sorted by name, so listings compare directly against
    // sorted lists.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray cueNaming(const QByteArray &bin)
{
    // A one-track cue sheet whose FILE line names the given bin.
    return "TITLE \"Disco\"\nFILE \"" + bin
        + "\" BINARY\n  TRACK 01 AUDIO\n    PREGAP 00:02:00\n    INDEX 01 00:00:00\n";
}

} // namespace

class LeftoverCleanupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // clang-format off
    void onlyOurTemporaries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // file, folder, symlink, held (a writer holds its lock)
        QTest::addColumn<bool>("removed");
        // The removed rows are regular, unlocked, hidden files with the program's prefix and a
        // six-character random part; dropping the dot, adding a suffix, shortening or spoiling the
        // random part, or using another prefix keeps the file.
        QTest::newRow("wav writer") << ".quillora-a1B2c3.part" << "file" << true;
        QTest::newRow("copier") << ".quillora-copy-Zz9yY8" << "file" << true;
        QTest::newRow("image bin") << ".quillora-image.bin.Qw3rTy" << "file" << true;
        QTest::newRow("image cue without its bin") << ".quillora-image.cue.Qw3rTy" << "file" << true;
        QTest::newRow("not hidden") << "quillora-a1B2c3.part" << "file" << false;
        QTest::newRow("other suffix") << ".quillora-a1B2c3.part.wav" << "file" << false;
        QTest::newRow("short random part") << ".quillora-a1B2c.part" << "file" << false;
        QTest::newRow("not a random part") << ".quillora-copy-notes!" << "file" << false;
        QTest::newRow("another program's hidden bin") << ".image.bin.Qw3rTy" << "file" << false;
        // A folder, a link or a file whose lock a writer holds is kept even with a matching name.
        QTest::newRow("folder") << ".quillora-a1B2c3.part" << "folder" << false;
        QTest::newRow("symlink") << ".quillora-copy-Zz9yY8" << "symlink" << false;
        QTest::newRow("being written") << ".quillora-a1B2c3.part" << "held" << false;
    }
    // clang-format on

    void onlyOurTemporaries()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        TestEnvironment env;
        LogCapture log(env.path("debug.log"));
        const QString data = env.path("data");
        const QString temp = env.path("tmp");
        const QString elsewhere = env.path("elsewhere");
        for (const QString &folder : {data, temp, elsewhere})
            QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(elsewhere + "/target.wav", "RIFF"));
        QList<int> writers;
        for (const QString &folder : {data, temp}) {
            // The same entry goes into both the data and temporary folders, so each must be
            // cleaned.
            const QString path = folder + '/' + name;
            if (kind == "folder")
                QVERIFY(QDir().mkpath(path));
            else if (kind == "symlink")
                QVERIFY(QFile::link(elsewhere + "/target.wav", path));
            else
                QVERIFY(writeFile(path, "half"));
            if (kind == "held") {
                // A raw descriptor is locked as a writer would lock it; it stays open until after
                // the cleanup.
                writers.append(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC));
                QVERIFY(LockTemporaryFile(writers.last()));
            }
        }
        QVERIFY(QDir().mkpath(temp + "/MP3-Downloads"));
        // A copy in a subfolder of temp must survive, so the cleanup does not descend into
        // subfolders.
        QVERIFY(writeFile(temp + "/MP3-Downloads/" + name, "download"));

        RemoveLeftoverFiles(data, temp);

        for (const int writer : writers)
            ::close(writer);
        const QStringList left = removed ? QStringList() : QStringList{name};
        QCOMPARE(entries(data), left);
        QStringList leftInTemp = left + QStringList{"MP3-Downloads"};
        leftInTemp.sort();
        QCOMPARE(entries(temp), leftInTemp);
        QCOMPARE(entries(temp + "/MP3-Downloads"), QStringList{name});
        // The symbolic link's target keeps its content, so removing a link never touches what it
        // points to.
        QCOMPARE(contents(elsewhere + "/target.wav"), QByteArray("RIFF"));
        const QStringList expectedLog = removed ? QStringList{"RemoveLeftoverFiles: removed " + data + '/' + name,
                                                              "RemoveLeftoverFiles: removed " + temp + '/' + name}
                                                : QStringList();
        QCOMPARE(log.lines(), expectedLog);
    }

    void cueSheetJoinsItsBin_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QByteArray>("named");
        QTest::addColumn<QStringList>("left");
        // A placed bin lets the hidden sheet take the name Disco.cue beside it.
        QTest::newRow("bin placed") << QStringList{"Disco.bin"} << QByteArray("Disco.bin")
                                    << QStringList{"Disco.bin", "Disco.cue"};
        // Both the still hidden bin and the sheet are removed.
        QTest::newRow("bin still hidden")
            << QStringList{".quillora-image.bin.Ab12Cd"} << QByteArray("Disco.bin") << QStringList();
        // An existing Disco.cue is kept and the hidden sheet is removed.
        QTest::newRow("sheet name taken") << QStringList{"Disco.bin", "Disco.cue"} << QByteArray("Disco.bin")
                                          << QStringList{"Disco.bin", "Disco.cue"};
        // A bin named outside the folder is not joined, even though ../Disco.bin exists, so the
        // sheet goes.
        QTest::newRow("bin outside the folder")
            << QStringList{"Disco.bin"} << QByteArray("../Disco.bin") << QStringList{"Disco.bin"};
    }

    void cueSheetJoinsItsBin()
    {
        QFETCH(QStringList, present);
        QFETCH(QByteArray, named);
        QFETCH(QStringList, left);
        TestEnvironment env;
        const QString data = env.path("data");
        QVERIFY(QDir().mkpath(data));
        for (const QString &name : present)
            QVERIFY(writeFile(data + '/' + name, "existing"));
        // This file makes the last row test a name leaving the folder, not a missing bin.
        QVERIFY(writeFile(data + "/../Disco.bin", "outside"));
        const QByteArray sheet = cueNaming(named);
        QVERIFY(writeFile(data + "/.quillora-image.cue.Zx98Yw", sheet));

        RemoveLeftoverFiles(data, env.path("tmp"));

        QCOMPARE(entries(data), left);
        // Content is checked only for a sheet newly placed, which must be the hidden sheet
        // unchanged.
        if (!present.contains("Disco.cue") && left.contains("Disco.cue"))
            QCOMPARE(contents(data + "/Disco.cue"), sheet);
        for (const QString &name : present) {
            if (left.contains(name))
                QCOMPARE(contents(data + '/' + name), QByteArray("existing"));
        }
    }

    // A killed burn's folder of prepared tracks goes at the next start with
    // its files (a link in it goes, what it points to stays); nothing else
    // of that look is touched.
    // clang-format off
    void jobFolders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // folder, held (a running job's), symlink, file
        QTest::addColumn<bool>("removed");
        QTest::newRow("killed job's folder") << ".quillora-job-Ab12Cd" << "folder" << true;
        // The name is empty here because MakeJobFolder chooses it.
        QTest::newRow("running job's folder") << "" << "held" << false;
        QTest::newRow("link to a folder") << ".quillora-job-Ab12Cd" << "symlink" << false;
        QTest::newRow("a file of that name") << ".quillora-job-Ab12Cd" << "file" << false;
        QTest::newRow("not hidden") << "quillora-job-Ab12Cd" << "folder" << false;
        QTest::newRow("short random part") << ".quillora-job-Ab12C" << "folder" << false;
    }
    // clang-format on

    void jobFolders()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        TestEnvironment env;
        // The temporary folder argument is the user's own folder here, so only job folders may go
        // from it.
        const QString temp = env.path("music"); // the user's own folder
        const QString elsewhere = env.path("elsewhere");
        QVERIFY(QDir().mkpath(temp) && QDir().mkpath(elsewhere));
        LogCapture log(env.path("debug.log"));
        QVERIFY(writeFile(elsewhere + "/Intro2.wav", "user's"));
        QVERIFY(writeFile(temp + "/Song11.wav", "user's too"));
        int lock = -1;
        if (kind == "held") {
            // MakeJobFolder returns the new folder's path and sets lock to an open descriptor held
            // for the running job.
            name = QFileInfo(MakeJobFolder(temp, lock)).fileName();
            QVERIFY(lock >= 0);
        } else if (kind == "symlink") {
            QVERIFY(QFile::link(elsewhere, temp + '/' + name));
        } else if (kind == "file") {
            QVERIFY(writeFile(temp + '/' + name, "x"));
        } else {
            QVERIFY(QDir().mkpath(temp + '/' + name));
        }
        const QString folder = temp + '/' + name;
        if (kind == "folder" || kind == "held") {
            QVERIFY(writeFile(folder + "/Song11n.wav", "prepared"));
            // A link inside the job folder points to a user file: removing the folder must delete
            // the link, not the file.
            QVERIFY(QFile::link(elsewhere + "/Intro2.wav", folder + "/Intro2.wav"));
        }

        RemoveLeftoverFiles(env.path("data"), temp);

        QStringList left{"Song11.wav"};
        if (!removed)
            left.append(name);
        left.sort();
        QCOMPARE(entries(temp), left);
        QCOMPARE(contents(temp + "/Song11.wav"), QByteArray("user's too"));
        QCOMPARE(entries(elsewhere), QStringList{"Intro2.wav"});
        QCOMPARE(contents(elsewhere + "/Intro2.wav"), QByteArray("user's"));
        QCOMPARE(log.lines(), removed ? QStringList{"RemoveLeftoverFiles: removed " + folder} : QStringList());
        if (kind == "held") {
            // The running job's folder and its entries are left as they were.
            QCOMPARE(entries(folder), (QStringList{"Intro2.wav", "Song11n.wav"}));
            // RemoveJobFolder with the job's own lock removes the folder and the link inside,
            // leaving the target.
            QVERIFY(RemoveJobFolder(folder, lock));
            QVERIFY(!QFileInfo::exists(folder));
            QCOMPARE(contents(elsewhere + "/Intro2.wav"), QByteArray("user's"));
        }
    }

    void staleCopiesOnly()
    {
        TestEnvironment env;
        const QString folder = env.path("export");
        QVERIFY(QDir().mkpath(folder));
        for (const char *name : {".quillora-copy-Ab12Cd", ".quillora-a1B2c3.part", "Tema.mp3"})
            QVERIFY(writeFile(folder + '/' + name, "x"));
        // Copy temporaries go, while a .part temporary and the user's file stay.
        RemoveLeftoverCopies(folder);
        QCOMPARE(entries(folder), (QStringList{".quillora-a1B2c3.part", "Tema.mp3"}));
    }
};

QTEST_GUILESS_MAIN(LeftoverCleanupTest)
#include "tst_leftovercleanup.moc"
