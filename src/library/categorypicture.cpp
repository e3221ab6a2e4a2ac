#include "library/categorypicture.h"

#include "library/librarydb.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 MaxPicturePixels = 4096LL * 4096LL;

// The file's bytes when it is a regular file within the size cap. Opened
// without blocking and checked on the open descriptor, so nothing swapped
// in after a check is read.
bool readRegularFile(const QString &path, QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MaxPictureBytes;
    if (ok) {
        QFile file;
        ok = file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
        if (ok)
            bytes = file.read(MaxPictureBytes + 1);
        ok = ok && bytes.size() <= MaxPictureBytes;
    }
    ::close(fd);
    return ok;
}

} // namespace

QImage LoadCategoryPicture(const QString &path)
{
    if (path.isEmpty() || path.size() > TextFieldSize)
        return QImage();
    QByteArray bytes;
    if (!readRegularFile(path, bytes))
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > MaxPicturePixels)
        return QImage();
    return reader.read();
}
