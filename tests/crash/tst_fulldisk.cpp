// A full disk during conversion, normalizing, import and image writing.
// Each operation runs in a child process whose file size limit (SIGXFSZ
// ignored) makes its big write fail the way a full disk does; afterwards the
// operation's message was shown, no partial file carries a final name and
// the library is as before. A table of the outcomes is printed at the end.
#include "audiofixtures.h"
#include "burnfixtures.h"
#include "categoryfixture.h"
#include "scanfixtures.h"
#include "testenv.h"

#include "audio/mediaengines.h"
#include "audio/playback.h"
#include "burning/burnjob.h"
#include "burning/recordingengine.h"
#include "core/settings.h"
#include "core/texts.h"
#include "library/hitcollection.h"
#include "library/hitdatabase.h"
#include "library/librarydb.h"
#include "library/librarystate.h"
#include "ui/audio/mp3towavwindow.h"
#include "ui/library/categorytree.h"
#include "ui/library/filetree.h"
#include "ui/library/importwindow.h"
#include "ui/mainwindow/mainwindow.h"

#include <QDirIterator>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

constexpr rlim_t SizeLimit = 512 * 1024;
// 2 MiB against the 512 KiB limit set on the line above, so copying or converting the source has
// to pass the limit about a quarter of the way through.
constexpr qint64 SourceBytes = 2 * 1024 * 1024; // well above the limit
// Lines on the child's stdout that start with this prefix carry one message box each, with
// newlines escaped as a literal backslash-n so that each box stays on one line for the parent to
// split.
const char *const BoxPrefix = "message box: ";

// Every row of the six tables, so a test can tell whether anything changed.
QString libraryRows()
{
    QString dump;
    // Rows are read in rowid order and every value is turned into a string, so two dumps are equal
    // only when every table has the same rows in the same order.
    for (const char *table : {"CDFiles", "CDProf", "Favoriten", "Files", "Kategories", "Links"}) {
        QSqlQuery query(HitDB());
        query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
        while (query.next()) {
            dump += QLatin1String(table);
            for (int i = 0; i < query.record().count(); ++i)
                dump += QLatin1Char('|') + query.value(i).toString();
            dump += QLatin1Char('\n');
        }
    }
    return dump;
}

// Sound and image files with ordinary (final) names below folder.
QStringList finalFiles(const QString &folder)
{
    QStringList found;
    // Only these extensions are counted, so a file under another name or extension is not listed.
    QDirIterator it(folder, {"*.wav", "*.bin", "*.cue", "*.mp3"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next().mid(folder.size() + 1));
    // Sorted so that the lists from before and after a run can be compared whatever order the
    // directory yields.
    found.sort();
    return found;
}

struct Row {
    QString operation;
    QString message;
    int partialFiles = 0;
    bool libraryUnchanged = false;
};
// Filled only in the parent process by fullDisk. The child runs just childUnderSizeLimit, so its
// own copy stays empty and its cleanupTestCase prints nothing.
QList<Row> g_table;

} // namespace

class tst_FullDisk : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;

    QString data() const { return m_env->path("data"); }
    QString temp() const { return m_env->path("tmp"); }
    QString source() const { return m_env->path("input/source.wav"); }

    // The library a run starts from: a category, the source WAV in it and
    // on a stored image, the converted MP3 beside them.
    void prepareLibrary()
    {
        QDir().mkpath(data());
        QDir().mkpath(m_env->path("input"));
        QVERIFY(scanfixtures::makeWav(source(), SourceBytes));
        QVERIFY(Fixture::openLibrary());
        const qint32 category = Fixture::addCategory("Conciertos", 0);
        const qint32 wav = Fixture::addFile("Fuente", source(), category, 11000);
        Fixture::addFile("Largo", audiofixtures::fixture("long12.mp3"), category, 12000);
        const qint32 image = Fixture::addImage("Disco");
        Fixture::addTrack(image, wav, 1);
        // Closed again so that the library is not held open while the child works on it. fullDisk
        // reopens it only to take a dump.
        Fixture::closeLibrary();
    }

private Q_SLOTS:
    // A new environment for each data row, so every operation starts from the library that
    // prepareLibrary builds.
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void fullDisk_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("message"); // the start of the one message shown
        QTest::newRow("conversion") << "conversion" << LoadText(5342);
        QTest::newRow("normalizing") << "normalizing" << LoadText(5333);
        QTest::newRow("import") << "import" << LoadText(6001);
        // The key "image" is not matched by name in the child; it falls to the burn branch with
        // normalizing switched off.
        QTest::newRow("image writing") << "image" << LoadText(4022);
    }

    void fullDisk()
    {
        QFETCH(QString, operation);
        QFETCH(QString, message);
        prepareLibrary();
        QVERIFY(Fixture::openLibrary());
        const QString before = libraryRows();
        Fixture::closeLibrary();
        // Files that exist before the run are recorded so that only files the child left behind
        // count as partial.
        const QStringList filesBefore = finalFiles(m_env->root());

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("FULLDISK_ROOT", m_env->root());
        environment.insert("FULLDISK_OPERATION", operation);
        child.setProcessEnvironment(environment);
        // Runs this same test binary with only the child slot selected. The root and the operation
        // reach it through the environment set above.
        child.start(QCoreApplication::applicationFilePath(), {"childUnderSizeLimit"});
        // Allows 120 s, which covers the child's own waits of at most 60 s.
        QVERIFY(child.waitForFinished(120000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        // A QVERIFY or QCOMPARE that fails in the child gives a nonzero exit code; its output is
        // then shown as the failure message.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));

        QStringList boxes;
        for (const QString &line : output.split('\n')) {
            if (line.startsWith(QLatin1String(BoxPrefix)))
                boxes.append(line.mid(int(qstrlen(BoxPrefix))).replace(QLatin1String("\\n"), QLatin1String("\n")));
        }
        QVERIFY(Fixture::openLibrary());
        const bool unchanged = libraryRows() == before;
        Fixture::closeLibrary();
        QStringList partial = finalFiles(m_env->root());
        for (const QString &known : filesBefore)
            partial.removeOne(known);
        // The row is recorded before the checks, so that an operation that fails still shows up in
        // the printed table.
        g_table.append(
            {operation, boxes.join(QLatin1String(" / ")).replace('\n', ' '), int(partial.size()), unchanged});

        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(message), qPrintable(boxes.first()));
        QCOMPARE(partial, QStringList());
        QVERIFY(unchanged);
    }

    // The operation itself, run by fullDisk in a child process.
    void childUnderSizeLimit()
    {
        const QString root = qEnvironmentVariable("FULLDISK_ROOT");
        // When the test list runs normally the variable is not set, so the slot body only runs
        // when fullDisk starts it.
        if (root.isEmpty())
            QSKIP("run by fullDisk");
        const QString operation = qEnvironmentVariable("FULLDISK_OPERATION");
        const std::pair<const char *, const char *> folders[] = {
            {"QUILLORA_HOME", "home"}, {"XDG_CONFIG_HOME", "config"}, {"HOME", "userhome"}, {"TMPDIR", "tmp"}};
        // Points the home, config and temp folders into the test root, so that anything the child
        // writes lands where finalFiles looks and is held to the size limit.
        for (const auto &folder : folders)
            qputenv(folder.first, QDir(root).filePath(folder.second).toUtf8());
        // Each box is printed instead of shown and answered Ok, so that no dialog blocks the
        // child. The flush gets the line to the parent even if the process ends soon after.
        setMessageBoxResponder([](const MessageBoxCall &call) {
            std::printf("%s%s\n", BoxPrefix, qPrintable(QString(call.text).replace('\n', QLatin1String("\\n"))));
            std::fflush(stdout);
            return MsgAnswer::Ok;
        });
        Settings &s = settings();
        s.dataPath = QDir(root).filePath("data");
        s.tempPath = QDir(root).filePath("tmp");
        s.PreConvertAll = true;
        s.TreiberIndex = 10;
        QVERIFY(OpenHitDatabase());
        LoadEngines();
        QCOMPARE(Burner()->init(), qint16(0));
        // Selects the last device that Burner() reports, after init returned 0.
        s.BrennerIndex = qint16(Burner()->DeviceCount() - 1);
        frmMain main;
        setMainWindow(&main);
        InitSound();
        const QString wav = QDir(root).filePath("input/source.wav");

        // Without this, growing a file past RLIMIT_FSIZE kills the process with SIGXFSZ. Ignored,
        // the write fails with an error instead, as it does on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{SizeLimit, SizeLimit};
        // Set only after the setup, so that opening the database and building the windows are not
        // limited. From here on, any write that would grow a file past 512 KiB fails.
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        if (operation == QLatin1String("conversion")) {
            // A new collection that holds only the MP3, marked as selected, is what the conversion
            // window works on. The window hides itself when it finishes.
            library().colHits = std::make_shared<HitCollection>();
            library()
                .colHits->Sounds
                .Add(2, "Largo", audiofixtures::fixture("long12.mp3"), 1, QString(), true, QString(), 12000, 1,
                     QString(), false)
                ->setSelected(true);
            frmMp32Wav window(&main);
            window.show();
            QVERIFY(QTest::qWaitFor([&window] { return !window.isVisible(); }, 60000));
        } else if (operation == QLatin1String("import")) {
            frmImport window(&main);
            auto *folder = new QTreeWidgetItem(window.treFiles, QStringList{"input"});
            folder->setData(0, NodePathRole, QDir(root).filePath("input"));
            // The input folder is expected to list just source.wav, which then becomes the current
            // item.
            ExpandFolderNode(window.treFiles, folder, true);
            QCOMPARE(folder->childCount(), 1);
            window.treFiles->setCurrentItem(folder->child(0));
            const qint32 category = Fixture::value("SELECT Nr FROM Kategories WHERE Name='Conciertos'").toInt();
            // Drops the current file onto the "Conciertos" node, as a drag would, then waits until
            // the copy has ended.
            window.treKategorie_DragDrop(FindNode(window.treKategorie, CategoryNodeKey(category)));
            QTRY_VERIFY_WITH_TIMEOUT(!window.copying(), 60000);
        } else {
            QWidget list;
            // Normalizing and image writing run the same burn of the source WAV; only the
            // per-track normalize flag differs.
            const bool normalize = operation == QLatin1String("normalizing");
            QVERIFY(burnfixtures::runBurn({{wav, "Fuente", "", 11000, normalize}}, "Disco", &list,
                                          Fixture::value("SELECT Nr FROM CDProf WHERE Name='Disco'").toInt()));
        }
        // The main window is released before frmMain goes out of scope.
        setMainWindow(nullptr);
        CloseHitDatabase();
    }

    void cleanupTestCase()
    {
        // Nothing was recorded, so neither a header nor a table is printed.
        if (g_table.isEmpty())
            return;
        std::printf("\nFull disk (file size limit %lu KB):\n%-12s %-8s %-10s %s\n",
                    static_cast<unsigned long>(SizeLimit / 1024), "operation", "partial", "library", "message");
        for (const Row &row : g_table)
            std::printf("%-12s %-8d %-10s %s\n", qPrintable(row.operation), row.partialFiles,
                        row.libraryUnchanged ? "unchanged" : "CHANGED", qPrintable(row.message));
        std::fflush(stdout);
    }
};

QTEST_MAIN(tst_FullDisk)
#include "tst_fulldisk.moc"
