/*
 * Appends one timestamped line to the burner trace file, opening and closing it for each line.
 */
#include "burning/burnertrace.h"

#include "core/debuglog.h"

#include <QDateTime>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void WriteBurnerTrace(const QString &line)
{
    const QByteArray path = QFile::encodeName(BurnerLogPath());
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // Someone else's file of that name is left alone.
    struct stat status;
    // The descriptor is checked rather than the path, so the file tested is the one that was
    // opened.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        ::close(fd);
        return;
    }
    const QByteArray text =
        (QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QLatin1String(": ") + line + QLatin1Char('\n'))
            .toUtf8();
    qint64 done = 0;
    // Repeats short writes until the line is out; an error or a zero-byte write drops the rest.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
}
