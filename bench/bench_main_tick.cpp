// The main timer tick with 100 and with 1,000,000 selected file list items:
// the tick reads cached counts, so both should cost the same.
// Usage: bench_main_tick <work folder>
#include "core/messagebox.h"
#include "figures.h"
#include "library/hitdatabase.h"
#include "library/librarydb.h"
#include "library/librarystate.h"
#include "ui/library/categorytree.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

namespace {

// A new category row is inserted and its id read back; the files then go in under a single
// transaction, each with its own title and path and a size and time of 1.
qint32 fillCategory(int files)
{
    QSqlQuery category(HitDB());
    category.exec(QStringLiteral("INSERT INTO Kategories (Name, Parent, \"Size\", \"Date\", Info, Icon)"
                                 " VALUES ('Bench', 0, 0, '01/01/2024', '', '')"));
    const qint32 nr = category.lastInsertId().toInt();
    Transaction transaction(HitDB());
    QSqlQuery insert(HitDB());
    insert.prepare(QStringLiteral("INSERT INTO Files (Title, Path, TypeMP3, Kategorie, Interpret, \"Size\","
                                  " \"Time\", Info) VALUES (?, ?, -1, ?, '', 1, 1, '')"));
    for (int i = 0; i < files; ++i) {
        insert.bindValue(0, QStringLiteral("t%1").arg(i));
        insert.bindValue(1, QStringLiteral("/bench/t%1.mp3").arg(i));
        insert.bindValue(2, nr);
        insert.exec();
    }
    transaction.commit();
    return nr;
}

double tickMicroseconds(frmMain &main, qint32 category)
{
    library().currentCategory = category;
    LoadHitCollection();
    // Every item of the loaded category is selected and the file list made the active pane, so the
    // tick works on that selection.
    main.lstFiles->selectAll();
    main.ActivePane = main.lstFiles;
    // After warming up, 400 ticks are timed and averaged: total nanoseconds / 1000 / 400 gives
    // microseconds per tick.
    main.MainTimer_Timer(); // the first tick after a change recounts once
    constexpr int ticks = 400;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < ticks; ++i)
        main.MainTimer_Timer();
    return double(clock.nsecsElapsed()) / 1000.0 / ticks;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_main_tick <work folder>\n");
        return 2;
    }
    // The work folder is made the program's home and any old MP3.mdb removed, so OpenHitDatabase
    // starts from an empty library.
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    qputenv("QUILLORA_HOME", argv[1]);
    QFile::remove(QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("MP3.mdb")));
    // The bench files do not exist: no missing-file message or removal.
    library().MissingFileWarned = true;
    // Every message box is answered Ok at once, so no dialog waits for input offscreen.
    setMessageBoxResponder([](const MessageBoxCall &) { return MsgAnswer::Ok; });
    if (!OpenHitDatabase()) {
        std::fprintf(stderr, "cannot create the library in %s\n", argv[1]);
        return 1;
    }
    const qint32 small = fillCategory(100);
    const qint32 large = fillCategory(1000000);
    frmMain main;
    setMainWindow(&main);
    // The window's own timer is stopped so only the explicit calls below tick during the
    // measurement.
    main.MainTimer->stop();
    const double few = tickMicroseconds(main, small);
    const double many = tickMicroseconds(main, large);
    // The tick at a million selected items may cost at most twice the tick at 100.
    bench::ratioRow("main timer tick, 1,000,000 selected items", many, "the tick at 100 items", few, 2.0, "µs");
    setMainWindow(nullptr);
    CloseHitDatabase();
    return 0;
}
