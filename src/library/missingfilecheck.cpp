#include "library/missingfilecheck.h"

#include <QThread>

#include <algorithm>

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

MissingFileSearch::MissingFileSearch()
{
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
    publish();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_allAdded = true;
    }
    m_wake.notify_all();
    work(&checked);
    stopHelpers();
    checked(m_added);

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
    MissingFileCheck check; // its folder cache is per thread
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // The caller's thread never waits: it only takes what is left.
        if (!checked)
            m_wake.wait(lock, [this] { return !m_ready.empty() || m_allAdded; });
        if (m_ready.empty())
            return;
        ChunkPtr chunk = std::move(m_ready.front());
        m_ready.pop_front();
        lock.unlock();
        chunk->missing.resize(chunk->paths.size());
        for (size_t i = 0; i < chunk->paths.size(); ++i)
            chunk->missing[i] = check.isMissing(chunk->paths[i]) ? 1 : 0;
        lock.lock();
        m_checked += qsizetype(chunk->paths.size());
        m_done.push_back(std::move(chunk));
        if (checked) {
            const qsizetype sum = m_checked;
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
