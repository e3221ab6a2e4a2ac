// The CD image store on a large library against the sqlite3 shell running
// the same work as plain SQL.
//
//   bench_cdimages FOLDER WAV [FILES]
//
// FOLDER becomes the application folder. When it holds no MP3.mdb yet, a
// library is generated: FILES (100000) files in 200 categories, all pointing
// at the CD-format WAV, one category of 3000 files, 250 CD images of 20
// tracks and one of 99. Then it times, in one run (median of 7):
//   FillCDList   the 99-track image into a list      vs  sqlite3 selecting its rows
//   AddToCD      the 3000-file category to a new image vs sqlite3 inserting them
// The add checks all 3000 files and stores the 99 a CD holds (the sqlite3
// reference inserts those 99). Each figure is printed beside the reference
// as a ratio, with the goal (100 ms), and the query plans show that the
// statements use indexes.

#include "audio/preparation.h"
#include "cdimages/cdimagesdb.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/cdpanerefresh.h"
#include "cdimages/imagekeys.h"
#include "core/messagebox.h"
#include "figures.h"
#include "library/hitdatabase.h"
#include "library/hitsoundcollection.h"
#include "library/librarydb.h"
#include "ui/cdimages/addtocd.h"
#include "ui/cdimages/cdcombo.h"
#include "ui/cdimages/cdfullwindow.h"
#include "ui/cdimages/cdpanelists.h"
#include "ui/core/modalwindow.h"
#include "ui/library/categorytree.h"
#include "ui/mainwindow/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTextStream>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Categories = 200;
constexpr int BigCategoryFiles = 3000;
constexpr int Images = 250;
constexpr int ImageTracks = 20;
constexpr int LongImageTracks = 99;
constexpr int Runs = 7;
constexpr double GoalMs = 100;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

bool exec(QSqlQuery &query)
{
    if (query.exec())
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(query.lastQuery()));
    return false;
}

// Category 2 is the big one; the long image is the last.
bool generate(const QString &wav, int files)
{
    QSqlDatabase db = HitDB();
    db.transaction();
    QSqlQuery category(db);
    category.prepare(
        "INSERT INTO Kategories (Name, Parent, \"Size\", \"Date\", Info, Icon) VALUES (?, 0, 0, '', '', '')");
    QList<qint32> categories;
    for (int i = 0; i < Categories; ++i) {
        category.bindValue(0, QStringLiteral("Bench %1").arg(i, 3, 10, QLatin1Char('0')));
        if (!exec(category))
            return false;
        categories.append(category.lastInsertId().toInt());
    }
    QSqlQuery file(db);
    file.prepare("INSERT INTO Files (Title, Path, TypeMP3, Kategorie, Interpret, \"Size\", \"Time\", Info)"
                 " VALUES (?, ?, 0, ?, 'Bench', 1000000, ?, '')");
    for (int i = 0; i < files; ++i) {
        const qint32 target = i < BigCategoryFiles ? categories.first() : categories.at(1 + i % (Categories - 1));
        file.bindValue(0, QStringLiteral("Track %1").arg((i * 7919) % files, 6, 10, QLatin1Char('0')));
        file.bindValue(1, wav);
        file.bindValue(2, target);
        file.bindValue(3, 150000 + i % 120000);
        if (!exec(file))
            return false;
    }
    QSqlQuery image(db);
    image.prepare("INSERT INTO CDProf (Name, \"Time\", Burned, Info) VALUES (?, 0, 0, '')");
    QSqlQuery track(db);
    track.prepare("INSERT INTO CDFiles (CDNr, FileNr, Pos, Normalize) VALUES (?, ?, ?, 0)");
    for (int i = 0; i <= Images; ++i) {
        image.bindValue(0, QStringLiteral("Imagen %1").arg(i));
        if (!exec(image))
            return false;
        const qint32 nr = image.lastInsertId().toInt();
        const int count = i == Images ? LongImageTracks : ImageTracks;
        for (int t = 1; t <= count; ++t) {
            track.bindValue(0, nr);
            track.bindValue(1, 1 + (i * 397 + t * 31) % files);
            track.bindValue(2, t);
            if (!exec(track))
                return false;
        }
    }
    QSqlQuery times(db);
    times.prepare("UPDATE CDProf SET \"Time\" = (SELECT coalesce(sum(f.\"Time\"), 0) FROM CDFiles c"
                  " JOIN Files f ON f.Nr = c.FileNr WHERE c.CDNr = CDProf.Nr)");
    return exec(times) && db.commit();
}

qint32 scalar(const QString &statement)
{
    QSqlQuery query(HitDB());
    return query.exec(statement) && query.next() ? query.value(0).toInt() : 0;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The sqlite3 shell, started once per run like our own call is made once.
double shellMs(const QString &database, const QString &sql)
{
    QList<double> runs;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), {database, sql});
        shell.waitForFinished(-1);
        runs.append(timer.nsecsElapsed() / 1e6);
        if (shell.exitCode() != 0)
            std::fprintf(stderr, "sqlite3: %s\n", shell.readAllStandardError().constData());
    }
    return median(runs);
}

void report(const char *what, double ours, double reference)
{
    out().flush();
    bench::figureRow(what, bench::number(ours, 1) + " ms", "sqlite3 shell " + bench::number(reference, 1) + " ms",
                     bench::number(ours / reference, 2) + QStringLiteral("×"), QStringLiteral("< %1 ms").arg(GoalMs),
                     ours < GoalMs);
}

void plan(const QString &statement)
{
    QSqlQuery query(HitDB());
    query.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + QString(statement).replace(QLatin1Char('?'), QLatin1Char('1')));
    while (query.next())
        out() << "    " << query.value(3).toString() << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_cdimages FOLDER WAV [FILES]\n");
        return 2;
    }
    const QString folder = QDir(args.at(1)).absolutePath();
    const QString wav = QFileInfo(args.at(2)).absoluteFilePath();
    const int files = args.size() > 3 ? args.at(3).toInt() : 100000;
    QDir().mkpath(folder);
    qputenv("QUILLORA_HOME", folder.toUtf8());
    const QString database = QDir(folder).filePath("MP3.mdb");
    const bool fresh = !QFileInfo::exists(database);
    if (!OpenHitDatabase()) {
        std::fprintf(stderr, "could not open the library in %s\n", qPrintable(folder));
        return 1;
    }
    if (fresh && !generate(wav, files))
        return 1;
    const qint32 longImage = scalar("SELECT max(Nr) FROM CDProf");
    const qint32 bigCategory = scalar("SELECT Kategorie FROM Files GROUP BY Kategorie ORDER BY count(*) DESC LIMIT 1");
    out() << "library " << database << ": " << scalar("SELECT count(*) FROM Files") << " files, "
          << scalar("SELECT count(*) FROM CDProf") << " images; image " << longImage << " holds "
          << scalar(QStringLiteral("SELECT count(*) FROM CDFiles WHERE CDNr=%1").arg(longImage)) << " tracks, category "
          << bigCategory << " "
          << scalar(QStringLiteral("SELECT count(*) FROM Files WHERE Kategorie=%1").arg(bigCategory)) << " files\n";
    out() << "query plans:\n";
    plan(CDImagesDb::tracksStatement());
    plan(QStringLiteral("SELECT Nr FROM Files WHERE Kategorie=? ORDER BY Title"));
    plan(QStringLiteral("SELECT count(*), max(Pos) FROM CDFiles WHERE CDNr=?"));

    frmMain main;
    setMainWindow(&main);
    // The CD-full window opens (and fills its list) but is closed at once;
    // the message that the tracks beyond 99 were refused is answered.
    setModalResponder([](QWidget *) { return 0; });
    setMessageBoxResponder([](const MessageBoxCall &) { return MsgAnswer::Ok; });
    InitCDImages();

    // FillCDList of the long image.
    cdImageState().currentCD = QStringLiteral("CD:") + QString::number(longImage);
    LoadCDCombo();
    QList<double> fills;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        FillCDList(main.lstBrenner);
        fills.append(timer.nsecsElapsed() / 1e6);
    }
    const int shown = main.lstBrenner->rowCount();

    // AddToCD of the big category into a new, empty image each run.
    main.LoadControls();
    main.treKategorie->setCurrentItem(FindNode(main.treKategorie, CategoryNodeKey(bigCategory)));
    QList<double> adds;
    qint32 added = 0;
    for (int i = 0; i < Runs; ++i) {
        const std::optional<qint32> target = CDImagesDb::insertImage(QStringLiteral("bench add"), false, QString());
        QElapsedTimer timer;
        timer.start();
        added = AddToCD(QStringLiteral("treKategorie"), CDComboKey(*target));
        adds.append(timer.nsecsElapsed() / 1e6);
        CDImagesDb::deleteTracks(*target);
        CDImagesDb::deleteImageRow(*target);
    }
    // Where the add's time goes: the suitability check of each file and the
    // CD-full window on the long image.
    QList<qint32> numbers;
    QSqlQuery category(HitDB());
    category.exec(QStringLiteral("SELECT Nr FROM Files WHERE Kategorie=%1").arg(bigCategory));
    while (category.next())
        numbers.append(category.value(0).toInt());
    QElapsedTimer part;
    part.start();
    for (qint32 nr : numbers)
        TrackSuitable(nr);
    const double checks = part.nsecsElapsed() / 1e6;
    const std::optional<qint32> full = CDImagesDb::insertImage(QStringLiteral("bench full"), false, QString());
    {
        QSqlQuery fill(HitDB());
        fill.exec(QStringLiteral("INSERT INTO CDFiles SELECT %1, Nr, row_number() OVER (ORDER BY Nr), 0 FROM Files"
                                 " WHERE Kategorie=%2")
                      .arg(*full)
                      .arg(bigCategory));
    }
    part.restart();
    {
        frmCDVoll window(*full, &main);
    }
    const double window = part.nsecsElapsed() / 1e6;
    CDImagesDb::deleteTracks(*full);
    CDImagesDb::deleteImageRow(*full);
    setMainWindow(nullptr);
    CloseHitDatabase();

    const QString fillSql = QStringLiteral("SELECT f.* FROM CDFiles c JOIN Files f ON f.Nr = c.FileNr"
                                           " WHERE c.CDNr = %1 ORDER BY c.Pos;")
                                .arg(longImage);
    const QString addSql =
        QStringLiteral("BEGIN; INSERT INTO CDProf (Name) VALUES ('ref');"
                       " INSERT INTO CDFiles SELECT last_insert_rowid(), Nr, row_number() OVER"
                       " (ORDER BY Title), 0 FROM Files WHERE Kategorie = %1 ORDER BY Title LIMIT 99;"
                       " ROLLBACK;")
            .arg(bigCategory);
    out() << "FillCDList: " << shown << " rows; AddToCD: " << added << " tracks\n";
    report("FillCDList, a 99-track image", median(fills), shellMs(database, fillSql));
    report("AddToCD, a 3,000-file category", median(adds), shellMs(database, addSql));
    out() << "  of which: " << QString::number(checks, 'f', 1) << " ms checking " << numbers.size() << " files, "
          << QString::number(window, 'f', 1) << " ms opening the CD-full window\n";
    return 0;
}
