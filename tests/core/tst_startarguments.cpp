/*
 * Tests SplitStartArguments, which divides command-line arguments into one switch string and a
 * list of files resolved against a given folder. initTestCase creates three empty files in a
 * temporary folder so relative names can be recognised as existing files; each data row gives the
 * arguments, the expected switch text and the expected files.
 */
#include "core/startarguments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_StartArguments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // "test" is both a file here and a switch word, for the row where the switch wins.
        for (const char *name : {"Canción 1.mp3", "test", "Con espacio.flac"}) {
            QFile file(m_folder.filePath(QString::fromUtf8(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    void split_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QStringList>("files"); // relative to the folder when not absolute

        QTest::newRow("switches only") << QStringList{"debug", "bs", "4", "lang", "en"} << "debug bs 4 lang en"
                                       << QStringList{};
        // A file URL becomes its local path with its percent escapes decoded.
        QTest::newRow("absolute path and URL") << QStringList{"/música/Río.ogg", "file:///m%C3%BAsica/A%20B.opus"} << ""
                                               << QStringList{"/música/Río.ogg", "/música/A B.opus"};
        QTest::newRow("relative names of existing files")
            << QStringList{"Canción 1.mp3", "noburner", "Con espacio.flac"} << "noburner"
            << QStringList{"Canción 1.mp3", "Con espacio.flac"};
        QTest::newRow("a switch word wins over a file of that name") << QStringList{"test"} << "test" << QStringList{};
        // The word after bs or pp is taken as that switch's value, even when it names an existing
        // file.
        QTest::newRow("a value is never a file")
            << QStringList{"bs", "Canción 1.mp3", "pp", "./x.mp3"} << "bs Canción 1.mp3 pp ./x.mp3" << QStringList{};
        // A name with a folder part stays a file although it does not exist, while a bare unknown
        // word goes to the switches.
        QTest::newRow("missing file with a folder is still asked for")
            << QStringList{"sub/no.mp3", "desconocido"} << "desconocido" << QStringList{"sub/no.mp3"};
        QTest::newRow("dots cleaned") << QStringList{"/a/./b/../c.wav"} << "" << QStringList{"/a/c.wav"};
        QTest::newRow("remote URL kept as it came")
            << QStringList{"https://example.org/a.mp3"} << "" << QStringList{"https://example.org/a.mp3"};
    }
    void split()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, switches);
        QFETCH(QStringList, files);
        const QDir folder(m_folder.path());
        // Expected relative names are made absolute and cleaned here because the temporary folder
        // is only known at run time; URLs are left as they are.
        for (QString &file : files) {
            if (!file.contains("://"))
                file = QDir::cleanPath(folder.absoluteFilePath(file));
        }
        const StartArguments split = SplitStartArguments(arguments, m_folder.path());
        QCOMPARE(split.switches, switches);
        QCOMPARE(split.files, files);
    }

private:
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(tst_StartArguments)
#include "tst_startarguments.moc"
