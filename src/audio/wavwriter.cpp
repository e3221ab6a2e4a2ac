#include "audio/wavwriter.h"

#include "core/leftovercleanup.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <sndfile.h>
#include <thread>
#include <unistd.h>

namespace {

// About 1.5 s of CD sound per block; two blocks may wait for the disk.
constexpr size_t BlockSamples = 128 * 1024;
constexpr size_t WaitingBlocks = 2;

bool syncToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

// The blocks on their way to the disk, and the thread that writes them.
class BlockQueue {
public:
    BlockQueue(SNDFILE *file, int channels, int fd)
        : m_file(file)
        , m_channels(channels)
        , m_fd(fd)
        , m_thread([this] { run(); })
    {
    }
    ~BlockQueue() { finish(); }

    // Waits while the disk is behind; false once a block has failed.
    bool push(std::vector<qint16> &&block)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_blocks.size() < WaitingBlocks || m_failed; });
        if (m_failed)
            return false;
        m_blocks.push_back(std::move(block));
        m_changed.notify_all();
        return true;
    }

    // Writes what is waiting and ends the thread; true when every block went to the file.
    bool finish()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finishing = true;
            m_changed.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
        return !m_failed;
    }

    // Drops what still waits: the file is going away.
    void abandon()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_blocks.clear();
        }
        finish();
    }

private:
    void run()
    {
        for (;;) {
            std::vector<qint16> block;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [this] { return !m_blocks.empty() || m_finishing; });
                if (m_blocks.empty())
                    return;
                block = std::move(m_blocks.front());
                m_blocks.pop_front();
                m_changed.notify_all();
            }
            const sf_count_t frames = sf_count_t(block.size()) / m_channels;
            if (sf_writef_short(m_file, block.data(), frames) != frames) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_failed = true;
                m_blocks.clear();
                m_changed.notify_all();
                return;
            }
            // The disk starts on what is written now, not on all of it at commit.
            if (m_fd >= 0)
                ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        }
    }

    SNDFILE *m_file;
    int m_channels;
    int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<qint16>> m_blocks;
    bool m_finishing = false;
    bool m_failed = false;
    std::thread m_thread; // last: starts when everything above is ready
};

WavWriter::WavWriter(const QString &target)
    : m_target(target)
{
}

WavWriter::~WavWriter()
{
    discard();
}

bool WavWriter::open(int rate, int channels)
{
    // A short hidden name, so a target name near the length limit still fits.
    QTemporaryFile reserve(QFileInfo(m_target).absolutePath() + "/.quillora-XXXXXX.part");
    reserve.setAutoRemove(false);
    if (!reserve.open())
        return false;
    reserve.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    m_temporary = reserve.fileName();
    m_lock = ::fcntl(reserve.handle(), F_DUPFD_CLOEXEC, 0);
    if (m_lock >= 0)
        LockTemporaryFile(m_lock);
    reserve.close();
    SF_INFO format{};
    format.samplerate = rate;
    format.channels = channels;
    format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    m_file = sf_open(QFile::encodeName(m_temporary).constData(), SFM_WRITE, &format);
    if (!m_file) {
        discard();
        return false;
    }
    m_channels = channels;
    m_block.reserve(BlockSamples);
    m_queue = std::make_unique<BlockQueue>(m_file, channels, m_lock);
    return true;
}

bool WavWriter::write(const qint16 *samples, size_t count)
{
    if (!m_queue)
        return false;
    while (count > 0) {
        const size_t taken = qMin(count, BlockSamples - m_block.size());
        m_block.insert(m_block.end(), samples, samples + taken);
        samples += taken;
        count -= taken;
        if (m_block.size() == BlockSamples) {
            if (!m_queue->push(std::move(m_block)))
                return false;
            m_block = std::vector<qint16>();
            m_block.reserve(BlockSamples);
        }
    }
    return true;
}

bool WavWriter::finishWriting()
{
    if (!m_queue)
        return false;
    const bool pushed = m_block.empty() || m_queue->push(std::move(m_block));
    m_block = std::vector<qint16>();
    const bool written = m_queue->finish();
    m_queue.reset();
    return pushed && written;
}

bool WavWriter::commit()
{
    if (!m_file)
        return false;
    const bool written = finishWriting();
    const bool closed = sf_close(m_file) == 0;
    m_file = nullptr;
    // The samples reach the disk before the file takes its name, so a
    // power failure never leaves a short file under the final name.
    if (written && closed && syncToDisk(m_temporary)
        && std::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) == 0) {
        m_temporary.clear();
        releaseLock();
        return true;
    }
    discard();
    return false;
}

void WavWriter::discard()
{
    if (m_queue) {
        m_queue->abandon(); // the thread ends before the file goes
        m_queue.reset();
    }
    if (m_file) {
        sf_close(m_file);
        m_file = nullptr;
    }
    if (!m_temporary.isEmpty()) {
        QFile::remove(m_temporary);
        m_temporary.clear();
    }
    releaseLock();
}

void WavWriter::releaseLock()
{
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}
