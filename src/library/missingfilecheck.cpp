/*
 * Decides whether library files are gone and checks many of them in parallel. MissingFileCheck
 * first tries the file with one stat, then judges by its folder and volume, caching each folder's
 * verdict; unreachablePlace names what blocks a file instead. MissingFileSearch gathers paths into
 * chunks of 1024 on the caller's thread and queues each full chunk for up to three helper threads.
 * In finish the caller drains the rest, joins the helpers and turns the per-chunk flags, sorted by
 * first number, into the numbers of the missing paths. Each thread runs its own MissingFileCheck,
 * so no folder cache is shared between threads.
 */
#include "library/missingfilecheck.h"

#include <QThread>

#include <algorithm>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

bool RegularFileReadable(const char *path)
{
    struct stat info;
    // A failing stat, or anything but a regular file (a folder, a device), counts as not readable.
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Readable by everyone, or ours and readable by us: no second call.
    if ((info.st_mode & S_IROTH) || (info.st_uid == ::geteuid() && (info.st_mode & S_IRUSR)))
        return true;
    // Other cases, such as group permission, are left to access().
    return ::access(path, R_OK) == 0;
}

namespace {

enum class FolderState { Readable, Absent, Unreadable };

FolderState folderState(const char *folder)
{
    struct stat info;
    if (::stat(folder, &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FolderState::Absent : FolderState::Unreadable;
    if (!S_ISDIR(info.st_mode))
        return FolderState::Absent; // a file where the folder was
    // A folder must allow both listing and entering to count as readable.
    return ::access(folder, R_OK | X_OK) == 0 ? FolderState::Readable : FolderState::Unreadable;
}

} // namespace

MissingFileCheck::MissingFileCheck(const VolumeMap &volumes)
    : m_volumes(volumes)
{
}

bool MissingFileCheck::isMissing(const QByteArray &path)
{
    if (RegularFileReadable(path.constData()))
        return false;
    const QByteArrayView folder = FolderOfPath(path);
    if (folder.isEmpty())
        return false; // not an absolute path: nothing to decide by
    return folderSaysGone(folder.toByteArray());
}

bool MissingFileCheck::folderSaysGone(const QByteArray &folder)
{
    // Each folder is decided once per check object, so a thousand missing files in one folder cost
    // one folder lookup.
    const auto known = m_folders.constFind(folder);
    if (known != m_folders.constEnd())
        return known.value();
    // Gone only when the volume is mounted and the folder is readable or absent; an unmounted
    // volume or an unreadable folder keeps the file.
    const bool gone = !m_volumes.unmounted(folder) && folderState(folder.constData()) != FolderState::Unreadable;
    m_folders.insert(folder, gone);
    return gone;
}

QByteArray MissingFileCheck::unreachablePlace(QByteArrayView path) const
{
    const QByteArrayView folder = FolderOfPath(path);
    // A path without a folder is returned whole as the place.
    if (folder.isEmpty())
        return path.toByteArray();
    QByteArray mountPoint;
    if (m_volumes.unmounted(folder, &mountPoint))
        return mountPoint;
    const QByteArray bytes = folder.toByteArray();
    // A readable or absent folder yields an empty result.
    return folderState(bytes.constData()) == FolderState::Unreadable ? bytes : QByteArray();
}

MissingFileSearch::MissingFileSearch(const VolumeMap &volumes)
    : m_volumes(volumes)
{
    // One helper fewer than the ideal thread count, because the caller joins in, and at most 3: 8
    // cores give 3, 2 give 1, and 1 gives 0, so the caller checks everything in finish.
    const int helperCount = qBound(0, QThread::idealThreadCount() - 1, 3);
    for (int i = 0; i < helperCount; ++i)
        m_helpers.emplace_back([this] { work(nullptr); });
}

MissingFileSearch::~MissingFileSearch()
{
    stopHelpers();
}

void MissingFileSearch::add(const QByteArray &path)
{
    if (!m_filling)
        m_filling = std::make_shared<Chunk>(Chunk{m_added, {}, {}});
    m_filling->paths.push_back(path);
    ++m_added;
    if (qsizetype(m_filling->paths.size()) == ChunkSize)
        publish();
}

QList<qsizetype> MissingFileSearch::finish(const std::function<void(qsizetype)> &checked)
{
    // The last, partly filled chunk is queued first; with 2500 paths it holds 452.
    publish();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_allAdded = true;
    }
    m_wake.notify_all();
    work(&checked);
    stopHelpers();
    checked(m_added);

    // Helpers finish chunks out of order, so sorting by first restores add order. A flag at index
    // 3 of the chunk starting at 2048 gives 2051.
    std::sort(m_done.begin(), m_done.end(), [](const ChunkPtr &a, const ChunkPtr &b) { return a->first < b->first; });
    QList<qsizetype> missing;
    for (const ChunkPtr &chunk : std::as_const(m_done)) {
        for (size_t i = 0; i < chunk->missing.size(); ++i) {
            if (chunk->missing[i])
                missing.append(chunk->first + qsizetype(i));
        }
    }
    return missing;
}

void MissingFileSearch::publish()
{
    if (!m_filling)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ready.push_back(std::move(m_filling));
    }
    m_filling.reset();
    m_wake.notify_one();
}

void MissingFileSearch::work(const std::function<void(qsizetype)> *checked)
{
    MissingFileCheck check(m_volumes); // its folder cache is per thread
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // The caller's thread never waits: it only takes what is left.
        if (!checked)
            m_wake.wait(lock, [this] { return !m_ready.empty() || m_allAdded; });
        // Returns only once nothing is queued, so helpers drain every chunk before they stop.
        if (m_ready.empty())
            return;
        ChunkPtr chunk = std::move(m_ready.front());
        m_ready.pop_front();
        // The lock is released while checking, so other threads can take chunks meanwhile.
        lock.unlock();
        chunk->missing.resize(chunk->paths.size());
        for (size_t i = 0; i < chunk->paths.size(); ++i)
            chunk->missing[i] = check.isMissing(chunk->paths[i]) ? 1 : 0;
        lock.lock();
        m_checked += qsizetype(chunk->paths.size());
        m_done.push_back(std::move(chunk));
        if (checked) {
            const qsizetype sum = m_checked;
            // The progress callback runs without the lock, so it does not hold up the helpers.
            lock.unlock();
            (*checked)(sum);
            lock.lock();
        }
    }
}

void MissingFileSearch::stopHelpers()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_allAdded = true;
    }
    m_wake.notify_all();
    for (std::thread &helper : m_helpers)
        helper.join();
    m_helpers.clear();
}
