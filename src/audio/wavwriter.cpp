#include "audio/wavwriter.h"

#include "core/leftovercleanup.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

namespace {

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
    return true;
}

bool WavWriter::write(const qint16 *samples, size_t count)
{
    const sf_count_t frames = sf_count_t(count) / m_channels;
    return m_file && sf_writef_short(m_file, samples, frames) == frames;
}

bool WavWriter::commit()
{
    if (!m_file)
        return false;
    const bool closed = sf_close(m_file) == 0;
    m_file = nullptr;
    // The samples reach the disk before the file takes its name, so a
    // power failure never leaves a short file under the final name.
    if (closed && syncToDisk(m_temporary) && std::rename(QFile::encodeName(m_temporary).constData(),
                              QFile::encodeName(m_target).constData()) == 0) {
        m_temporary.clear();
        releaseLock();
        return true;
    }
    discard();
    return false;
}

void WavWriter::discard()
{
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
