#include "library/missingfilecheck.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

bool RegularFileReadable(const char *path)
{
    struct stat info;
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Readable by everyone, or ours and readable by us: no second call.
    if ((info.st_mode & S_IROTH) || (info.st_uid == ::geteuid() && (info.st_mode & S_IRUSR)))
        return true;
    return ::access(path, R_OK) == 0;
}

bool MissingFileCheck::isMissing(const QByteArray &path)
{
    if (RegularFileReadable(path.constData()))
        return false;
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return false; // not an absolute path: nothing to decide by
    return folderReadable(slash == 0 ? QByteArray("/") : path.left(slash));
}

bool MissingFileCheck::folderReadable(const QByteArray &folder)
{
    const auto known = m_folders.constFind(folder);
    if (known != m_folders.constEnd())
        return known.value();
    struct stat info;
    const bool readable = ::stat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && ::access(folder.constData(), R_OK | X_OK) == 0;
    m_folders.insert(folder, readable);
    return readable;
}

QList<qsizetype> FindMissingFiles(const QList<QByteArray> &paths, const std::function<void(qsizetype)> &checked)
{
    constexpr qsizetype ChunkSize = 1024;
    const qsizetype chunks = (paths.size() + ChunkSize - 1) / ChunkSize;
    std::atomic<qsizetype> nextChunk{0};
    std::atomic<qsizetype> done{0};
    std::vector<char> missing(size_t(paths.size()), 0);
    auto work = [&](bool reporting) {
        MissingFileCheck check; // its folder cache is per thread
        for (qsizetype chunk = nextChunk++; chunk < chunks; chunk = nextChunk++) {
            const qsizetype end = qMin(paths.size(), (chunk + 1) * ChunkSize);
            for (qsizetype i = chunk * ChunkSize; i < end; ++i)
                missing[size_t(i)] = check.isMissing(paths[i]) ? 1 : 0;
            const qsizetype sum = done += end - chunk * ChunkSize;
            if (reporting)
                checked(sum);
        }
    };
    const int helperCount = qBound(0, QThread::idealThreadCount() - 1, 3);
    QList<QFuture<void>> helpers;
    for (int i = 0; i < helperCount && i + 1 < chunks; ++i)
        helpers.append(QtConcurrent::run(work, false));
    work(true);
    for (QFuture<void> &helper : helpers)
        helper.waitForFinished();
    checked(paths.size());

    QList<qsizetype> result;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (missing[size_t(i)])
            result.append(i);
    }
    return result;
}
