// The comparison pass over a library of 100,000 files in 200 folders with
// 250 CD images of 20 tracks, 1% of the files missing, beside a plain loop
// that stats the same paths. Usage: bench_library_synch <scratch folder>

#include "library/hitdatabase.h"
#include "librarybench.h"
#include "ui/library/synchviews.h"

#include <QApplication>
#include <QProgressBar>
#include <sys/stat.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = bench::scratchFolderArgument(argc, argv);
    if (folder.isEmpty())
        return 2;
    QDir(QDir(folder).filePath("music")).removeRecursively();
    if (!bench::openFreshLibrary(folder))
        return 1;
    const int files = 100000;
    const QStringList paths = bench::addFiles(folder, files, 200, 1, true);
    bench::addCDImages(250, 20, files);
    for (int i = 0; i < files; i += 100)
        QFile::remove(paths[i]);

    // Reference: one stat per path, the least any check must do.
    QList<QByteArray> encoded;
    encoded.reserve(paths.size());
    for (const QString &path : paths)
        encoded << QFile::encodeName(path);
    QElapsedTimer clock;
    clock.start();
    int present = 0;
    struct stat info;
    for (const QByteArray &path : encoded)
        present += ::stat(path.constData(), &info) == 0 ? 1 : 0;
    const double statSeconds = clock.nsecsElapsed() / 1e9;

    QProgressBar progress;
    progress.show();
    clock.restart();
    SynchDatabase(&progress);
    const double synchSeconds = clock.nsecsElapsed() / 1e9 - 1.0; // its deliberate one-second wait

    QSqlQuery count(HitDB());
    count.exec("SELECT count(*) FROM Files");
    count.next();
    std::printf("files left %d of %d (present %d)\n", count.value(0).toInt(), files, present);
    bench::ratioRow("SynchDatabase, 100,000 files (its 1 s wait left out)", synchSeconds, "stat loop", statSeconds,
                    1.5);
    CloseHitDatabase();
    return 0;
}
