/*
 * Walks a folder tree on its own thread and hands found files and skipped names to the taking
 * thread through a queue of at most 4096 items. push blocks the walk while the queue is full, and
 * take frees room and wakes it. stop and the destructor release a blocked push; the destructor
 * also joins the thread.
 */
#include "library/scanworker.h"

namespace {
constexpr size_t QueueLimit = 4096;
}

ScanWorker::ScanWorker(const QString &root, WalkRules rules)
    : m_rules(std::move(rules))
{
    m_thread = std::thread([this, root] {
        WalkFolder(root, m_rules, *this);
        // Set after WalkFolder returns, so walkEnded can be true while items still wait in the
        // queue.
        m_ended = true;
    });
}

ScanWorker::~ScanWorker()
{
    stop();
    m_thread.join();
}

void ScanWorker::stop()
{
    m_stop = true;
    // Taking the mutex before notifying means a push that has just tested the flag is already
    // waiting, so the wake-up is not missed.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_roomFree.notify_all();
}

bool ScanWorker::take(Item &item)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_items.empty())
        return false;
    item = std::move(m_items.front());
    m_items.pop_front();
    m_roomFree.notify_one();
    return true;
}

qsizetype ScanWorker::queued() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return qsizetype(m_items.size());
}

bool ScanWorker::walkEnded() const
{
    return m_ended;
}

QString ScanWorker::currentFolder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_folder;
}

bool ScanWorker::stopRequested()
{
    return m_stop;
}

void ScanWorker::enterFolder(const QString &folder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_folder = folder;
}

void ScanWorker::found(SoundFileCheck file)
{
    push({true, std::move(file), QString()});
}

void ScanWorker::skipped(const QString &logLine)
{
    push({false, SoundFileCheck(), logLine});
}

void ScanWorker::push(Item item)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_roomFree.wait(lock, [this] { return m_stop || m_items.size() < QueueLimit; });
    // After a stop the item is dropped instead of queued.
    if (!m_stop)
        m_items.push_back(std::move(item));
}
