// Loading a 50,000-file category into the main window's file list and
// sorting it by a column (the entries in memory, then the whole header
// click with the list refilled), offscreen, with the program's peak memory;
// then a 1,000,000-file category listed, with that step's peak memory.
// Usage: bench_library_list <scratch folder>

#include "librarybench.h"

#include "library/categoryhits.h"
#include "library/hitcollection.h"
#include "library/hitdatabase.h"
#include "library/librarystate.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/mainwindow.h"

#include <QApplication>
#include <QTreeWidget>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = bench::scratchFolderArgument(argc, argv);
    if (folder.isEmpty())
        return 2;
    if (!bench::openFreshLibrary(folder))
        return 1;
    bench::addFiles(folder, 50000, 200, 2, false);
    bench::addFiles(folder, 1000, 10, 3, false);

    frmMain window;
    setMainWindow(&window);
    InitHits();
    window.show();
    app.processEvents();

    library().currentCategory = 2;
    QElapsedTimer clock;
    clock.start();
    LoadHitCollection();
    app.processEvents();
    const double loadSeconds = clock.nsecsElapsed() / 1e9;

    clock.restart();
    SortCategoryHits(*library().colHits, 1, 1); // by title, descending
    const double entriesSeconds = clock.nsecsElapsed() / 1e9;

    clock.restart();
    ApplyColumnClick(2, 0); // by playing time
    app.processEvents();
    const double sortSeconds = clock.nsecsElapsed() / 1e9;

    std::printf("items shown: %d\n", window.lstFiles->rowCount());
    bench::limitRow("LoadHitCollection, 50,000 files into the list", loadSeconds, "s", 0.15, 3);
    bench::limitRow("sorting those 50,000 entries by title, in memory", entriesSeconds, "s", 0.03, 3);
    bench::limitRow("header click sorting them, list refilled", sortSeconds, "s", 0.03, 3);
    bench::peakRssRow("program with that list shown", 200);

    // A million files, listed from scratch, with the peak memory of that step.
    bench::addFiles(folder, 1000000, 1000, 4, false);
    bench::resetPeakRss();
    library().currentCategory = 4;
    clock.restart();
    LoadHitCollection();
    app.processEvents();
    bench::limitRow("LoadHitCollection, 1,000,000 files into the list", clock.nsecsElapsed() / 1e9, "s", 2.0, 3);
    bench::limitRow("that listing, peak RSS", bench::peakRssMbSinceReset(), "MB", 400, 0);
    setMainWindow(nullptr);
    CloseHitDatabase();
    return 0;
}
