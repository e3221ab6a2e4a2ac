#include "library/filecopier.h"

#include "core/leftovercleanup.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t ChunkBytes = 1 << 20;
constexpr mode_t NewFileMode = 0644;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Closing reports the last write errors of some file systems.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// The temporary name becomes the target. Without replace the target must
// not exist: a hard link fails when it does; file systems without links
// fall back to a rename that refuses an existing target.
bool publish(const QByteArray &temp, const QByteArray &target, bool replace, bool &existed)
{
    existed = false;
    if (replace)
        return ::rename(temp.constData(), target.constData()) == 0;
    if (::link(temp.constData(), target.constData()) == 0) {
        ::unlink(temp.constData());
        return true;
    }
    if (errno == EEXIST) {
        existed = true;
        return false;
    }
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    existed = errno == EEXIST;
    return false;
}

} // namespace

FileCopier::FileCopier(QObject *parent)
    : MediaJob(parent)
{
    qRegisterMetaType<FileCopier::Outcome>();
}

FileCopier::~FileCopier()
{
    cancel();
    join();
}

void FileCopier::join()
{
    if (m_worker.joinable())
        m_worker.join();
}

FileCopier::Outcome FileCopier::copyFile(const QString &source, const QString &target, bool replace,
                                         const std::atomic_bool &cancelled, QString &error,
                                         const std::function<void(int percent)> &progress)
{
    // Opened without blocking and checked on the descriptor: a FIFO or a
    // device is refused, never waited on.
    Descriptor in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (in.get() < 0 || ::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = in.get() < 0 ? systemError(errno) : QStringLiteral("not a regular file");
        return Failed;
    }
    const QString folder = QFileInfo(target).absolutePath();
    QByteArray temp = QFile::encodeName(folder + QStringLiteral("/.quillora-copy-XXXXXX"));
    Descriptor out(::mkostemp(temp.data(), O_CLOEXEC));
    if (out.get() < 0) {
        error = systemError(errno);
        return Failed;
    }
    ::fchmod(out.get(), NewFileMode);
    // Held until the copy has its name, past the close that reports errors,
    // so a clean-up in another copy of the program passes the file by.
    const Descriptor lock(::fcntl(out.get(), F_DUPFD_CLOEXEC, 0));
    if (lock.get() >= 0)
        LockTemporaryFile(lock.get());
    QByteArray buffer(qsizetype(ChunkBytes), Qt::Uninitialized);
    Outcome outcome = Copied;
    const qint64 total = info.st_size;
    qint64 done = 0;
    int shown = -1;
    for (;;) {
        if (cancelled) {
            outcome = Cancelled;
            break;
        }
        const ssize_t got = ::read(in.get(), buffer.data(), ChunkBytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0)
            break;
        if (got < 0 || !writeAll(out.get(), buffer.constData(), got)) {
            error = systemError(errno);
            outcome = Failed;
            break;
        }
        done += got;
        const int percent = total > 0 ? int(qMin<qint64>(done * 100 / total, 100)) : 100;
        if (progress && percent != shown) {
            shown = percent;
            progress(percent);
        }
    }
    // The copy reaches the disk before it takes its name: after a power
    // failure the library never lists an empty file.
    if (outcome == Copied && ::fdatasync(out.get()) != 0) {
        error = systemError(errno);
        outcome = Failed;
    }
    if (outcome == Copied && !out.close()) {
        error = systemError(errno);
        outcome = Failed;
    }
    bool existed = false;
    if (outcome == Copied && !publish(temp, QFile::encodeName(target), replace, existed)) {
        error = existed ? QStringLiteral("target exists") : systemError(errno);
        outcome = existed ? TargetExists : Failed;
    }
    if (outcome != Copied)
        ::unlink(temp.constData());
    return outcome;
}

bool FileCopier::start(const QString &source, const QString &target, bool replace)
{
    if (m_busy)
        return false;
    stayAwakeUntilFinished();
    join();
    m_busy = true;
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    std::shared_ptr<std::atomic_bool> cancelled = m_cancelled;
    // The copier outlives the worker (its destructor joins), and Qt drops
    // the queued result if the copier is gone before it is delivered.
    Q_EMIT infoMessage(QFileInfo(source).fileName());
    Q_EMIT percent(0);
    m_worker = std::thread([this, cancelled, source, target, replace] {
        QString error;
        const Outcome outcome = copyFile(source, target, replace, *cancelled, error, [this](int value) {
            QMetaObject::invokeMethod(
                this, [this, value] { Q_EMIT percent(value); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            this,
            [this, outcome, error] {
                m_busy = false;
                Q_EMIT copied(outcome, error);
                Q_EMIT finished(outcome == Copied);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void FileCopier::cancel()
{
    if (m_cancelled)
        *m_cancelled = true;
}
