/*
 * Keeps one open job folder under tempPath and a list of finished ones awaiting removal, each
 * paired with the lock that MakeJobFolder returned. PreparationFolder hands out the open folder,
 * retiring it first when it is stale. FinishPreparationFolder moves the folder to the list, and
 * RemoveFinishedPreparationFolders deletes what it can.
 */
#include "audio/preparationfolder.h"

#include "core/debuglog.h"
#include "core/leftovercleanup.h"
#include "core/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <cerrno>

namespace {

struct JobFolder {
    QString path;
    int lock = -1;
};

JobFolder &openFolder()
{
    static JobFolder folder;
    return folder;
}

QList<JobFolder> &finishedFolders()
{
    static QList<JobFolder> folders;
    return folders;
}

} // namespace

QString PreparationFolder()
{
    JobFolder &folder = openFolder();
    // A folder of another temporary folder, or one removed behind our back,
    // takes no new files.
    if (!folder.path.isEmpty()
        && (QFileInfo(folder.path).absolutePath() != QDir(settings().tempPath).absolutePath()
            || !QFileInfo(folder.path).isDir()))
        FinishPreparationFolder();
    if (folder.path.isEmpty()) {
        // On failure the path stays empty, so the next call tries again.
        folder.path = MakeJobFolder(settings().tempPath, folder.lock);
        if (folder.path.isEmpty())
            WriteLog(QStringLiteral("!!! PreparationFolder(%1) failed - Err = %2").arg(settings().tempPath).arg(errno));
    }
    return folder.path;
}

void FinishPreparationFolder()
{
    JobFolder &folder = openFolder();
    if (!folder.path.isEmpty())
        finishedFolders().append(folder);
    // The lock travels with the folder into the list; the open slot returns to an empty path and
    // lock -1.
    folder = JobFolder();
}

void RemoveFinishedPreparationFolders()
{
    QList<JobFolder> &folders = finishedFolders();
    folders.removeIf([](const JobFolder &folder) { return RemoveJobFolder(folder.path, folder.lock); });
}
