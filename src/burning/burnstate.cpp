/*
 * Holds the single burn job state for the whole process, along with the list of temporary files
 * the job prepared. The job state lives in a function-local static, so every caller shares the
 * same instance. Temporary files are registered as they appear and deleted together once no burn
 * runs; only a fully emptied list lets the preparation folders go too.
 */
#include "burning/burnstate.h"

#include "audio/preparationfolder.h"
#include "core/debuglog.h"
#include "core/fileroutines.h"

#include <cmath>

BurnJobState &burnJob()
{
    static BurnJobState state;
    return state;
}

void BurnJobState::sizeTracks(int count)
{
    // Drops the old contents and puts back the unused entry 0, so track n sits at index n: a count
    // of 3 gives four entries, indices 0 to 3.
    TrackTitles = QStringList(QString());
    TrackTimes = QList<qint32>{0};
    for (int i = 0; i < count; ++i) {
        TrackTitles.append(QString());
        TrackTimes.append(0);
    }
}

int workPercent(qint64 doneTimes100, qint64 total)
{
    if (total <= 0)
        return 0;
    // Example: 1234 units done (passed as 123400) of 5000 gives 24.68, rounded to 25.
    return int(std::llround(double(doneTimes100) / double(total)));
}

void DeleteTempFiles()
{
    static bool deleting = false;
    BurnJobState &job = burnJob();
    // RemoveFile waits processing events, so a timer could call in again.
    if (deleting || job.BurnInProgress)
        return;
    deleting = true;
    if (!job.TempFiles.isEmpty()) {
        WriteLog(QStringLiteral("DeleteTempFiles"));
        bool allGone = true;
        // Iterates a copy because RemoveFile processes events, so addTempFile or dropTempFile may
        // change the list during the loop.
        const QStringList files = job.TempFiles;
        for (const QString &file : files) {
            if (!RemoveFile(file))
                allGone = false;
        }
        // If any file stays, every name is kept so that the next call tries them all again.
        if (allGone) {
            for (const QString &file : files)
                job.TempFiles.removeAll(file);
        }
    }
    // The folders the files were prepared in, and what a failed step left there.
    if (job.TempFiles.isEmpty())
        RemoveFinishedPreparationFolders();
    deleting = false;
}

void addTempFile(const QString &path)
{
    // Empty paths and paths already listed are ignored, so each file appears once.
    if (!path.isEmpty() && !burnJob().TempFiles.contains(path))
        burnJob().TempFiles.append(path);
}

void dropTempFile(const QString &path)
{
    burnJob().TempFiles.removeAll(path);
}
