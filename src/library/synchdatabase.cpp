#include "library/synchdatabase.h"

#include "library/librarydb.h"
#include "library/libraryservice.h"
#include "library/libraryvolumes.h"
#include "library/missingfilecheck.h"
#include "library/unreachablefiles.h"

namespace {

void report(const std::function<void(int)> &progress, int value)
{
    if (progress)
        progress(value);
}

// Removes the files and their tracks and refreshes the CD images as one
// change: a stop at any moment leaves the library before or after it.
bool removeFiles(const QList<qint32> &numbers)
{
    Transaction transaction(HitDB());
    return transaction.active() && LibraryDb::deleteFiles(numbers) && LibraryDb::refreshCDImages()
        && transaction.commit();
}

} // namespace

bool SynchLibrary(const std::function<void(int percent)> &progress)
{
    report(progress, 0); // the smallest visible start
    const qint32 count = LibraryDb::countFiles();
    if (count < 1) {
        report(progress, 1);
        return false;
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
            report(progress, value);
        }
    });
    QList<qint32> missing;
    for (qsizetype index : gone)
        missing.append(numbers[index]);
    if (!missing.isEmpty())
        removeFiles(missing);
    RememberMountsHoldingFiles(volumes);
    return !missing.isEmpty();
}

bool RefreshCDImages()
{
    Transaction transaction(HitDB());
    return transaction.active() && LibraryDb::refreshCDImages() && transaction.commit();
}

bool RemoveMissingFile(const QString &path)
{
    // A file on a volume that is not mounted now is kept.
    if (!UnreachablePlaceOf(path).isEmpty())
        return false;
    const auto nr = LibraryDb::fileNumberByPath(path);
    if (nr)
        removeFiles({*nr});
    Q_EMIT libraryService().missingFileChecked(nr.has_value());
    return false;
}
