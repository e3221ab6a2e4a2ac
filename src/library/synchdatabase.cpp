#include "library/synchdatabase.h"

#include "cdimages/cdpanerefresh.h"
#include "core/pendingsteps.h"
#include "core/timeroutines.h"
#include "library/librarydb.h"
#include "library/libraryvolumes.h"
#include "library/missingfilecheck.h"
#include "library/unreachablefiles.h"
#include "mainwindow/frmmain.h"
#include "ui/library/libraryviews.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace {

void showProgress(QProgressBar *progress, int value)
{
    if (!progress)
        return;
    progress->setValue(value);
    progress->repaint();
}

// Removes the files and their tracks and refreshes the CD images as one
// change: a stop at any moment leaves the library before or after it.
bool removeFiles(const QList<qint32> &numbers)
{
    bool done = false;
    {
        Transaction transaction(HitDB());
        done = transaction.active() && LibraryDb::deleteFiles(numbers) && LibraryDb::refreshCDImages()
            && transaction.commit();
    }
    QCoreApplication::processEvents();
    return done;
}

} // namespace

void SynchDatabase(QProgressBar *progress)
{
    WaitSeconds(1);
    showProgress(progress, 0); // the smallest visible start
    const qint32 count = LibraryDb::countFiles();
    if (count < 1) {
        showProgress(progress, 1);
        return;
    }
    VolumeMap volumes = CurrentVolumeMap();
    FollowMovedVolumes(volumes);
    QList<qint32> numbers;
    numbers.reserve(count);
    MissingFileSearch search(volumes);
    LibraryDb::visitFilePaths([&](qint32 nr, const QByteArray &path) {
        numbers.append(nr);
        search.add(path);
        return true;
    });
    int shown = 0;
    const QList<qsizetype> gone = search.finish([&](qsizetype checked) {
        const int value = int(qMin<qint64>(100, qint64(checked) * 100 / qMax<qsizetype>(1, numbers.size())));
        if (value != shown) {
            shown = value;
            showProgress(progress, value);
        }
    });
    QList<qint32> missing;
    for (qsizetype index : gone)
        missing.append(numbers[index]);
    if (!missing.isEmpty())
        removeFiles(missing);
    RememberMountsHoldingFiles(volumes);
}

bool RefreshCDImages()
{
    bool done = false;
    {
        Transaction transaction(HitDB());
        done = transaction.active() && LibraryDb::refreshCDImages() && transaction.commit();
    }
    QCoreApplication::processEvents();
    return done;
}

bool RemoveMissingFile(const QString &path)
{
    // A file on a volume that is not mounted now is kept.
    if (!UnreachablePlaceOf(path).isEmpty())
        return false;
    if (const auto nr = LibraryDb::fileNumberByPath(path))
        removeFiles({*nr});
    ShowCDInFileList();
    FillCDList(MainWindow() ? MainWindow()->lstBrenner : nullptr);
    LoadHitCollection();
    return false;
}
