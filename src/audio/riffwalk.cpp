#include "audio/riffwalk.h"

#include <QFile>
#include <QtEndian>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far more chunks than any sound file has (a list of 2,500 cue labels is
// the most libsndfile reads), and far fewer than a crafted file would need
// to keep a reader busy.
constexpr int MaxChunks = 4096;
// LIST and INFO bodies are read whole; real ones hold a few kilobytes.
constexpr quint32 MaxListBytes = 1024 * 1024;

struct Walk {
    bool bigEndian = false;
    int chunks = 0;

    quint32 size(const char *field) const
    {
        return bigEndian ? qFromBigEndian<quint32>(field) : qFromLittleEndian<quint32>(field);
    }
    bool counted() { return ++chunks <= MaxChunks; }
};

bool readAt(int fd, qint64 offset, char *data, qint64 length)
{
    return ::pread(fd, data, size_t(length), off_t(offset)) == ssize_t(length);
}

bool isId(const char *id, const char *name)
{
    return std::memcmp(id, name, 4) == 0;
}

bool isZeroId(const char *id)
{
    return isId(id, "\0\0\0\0");
}

bool isPrintableId(const char *id)
{
    for (int i = 0; i < 4; ++i) {
        if (id[i] < ' ' || id[i] > '~')
            return false;
    }
    return true;
}

// The body of a LIST or INFO chunk as libsndfile reads it: the markers
// "INFO" and "adtl" stand alone, a zero marker ends the list, every other
// marker has a size and its sub-chunk lies inside the list (the last one may
// lack its pad byte). libsndfile leaves the list at a "data" marker and reads
// "exif" by other rules: a list holding either is refused.
bool listSound(const QByteArray &body, Walk &walk)
{
    const qint64 length = body.size();
    qint64 at = 0;
    while (at < length) {
        if (!walk.counted() || length - at < 4)
            return false;
        const char *id = body.constData() + at;
        if (isZeroId(id))
            return true;
        if (isId(id, "INFO") || isId(id, "adtl")) {
            at += 4;
            continue;
        }
        if (isId(id, "data") || isId(id, "exif") || length - at < 8)
            return false;
        const quint32 size = walk.size(id + 4);
        const qint64 end = at + 8 + qint64(size);
        if (end > length)
            return false;
        at = qMin(end + (size & 1), length);
    }
    return true;
}

} // namespace

bool RiffChunksSound(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool sound = RiffChunksSound(fd);
    ::close(fd);
    return sound;
}

bool RiffChunksSound(int fd)
{
    struct stat status { };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const qint64 fileSize = qint64(status.st_size);
    char header[12];
    if (!readAt(fd, 0, header, 12) || !isId(header + 8, "WAVE"))
        return false;
    Walk walk;
    if (isId(header, "RIFX"))
        walk.bigEndian = true;
    else if (!isId(header, "RIFF"))
        return false;
    const quint32 riffSize = walk.size(header + 4);

    // Fewer than 8 bytes after the last chunk are padding, which libsndfile
    // ignores too.
    qint64 at = 12;
    while (fileSize - at >= 8) {
        char chunk[8];
        if (!walk.counted() || !readAt(fd, at, chunk, 8))
            return false;
        if (isZeroId(chunk))
            return true; // zeros after the sound: libsndfile stops here too
        if (!isPrintableId(chunk))
            return false;
        const quint32 size = walk.size(chunk + 4);
        const qint64 body = at + 8;
        const qint64 end = body + qint64(size);
        if (isId(chunk, "data")) {
            // The rest of the file is sound: a cut-off data chunk, or a file
            // whose writer never came back to fill in the sizes.
            if (end >= fileSize || (size == 0 && riffSize == 8))
                return true;
        } else if (end > fileSize) {
            return false;
        }
        if (isId(chunk, "LIST") || isId(chunk, "INFO")) {
            if (size < 4 || size > MaxListBytes)
                return false;
            QByteArray list(qsizetype(size), Qt::Uninitialized);
            if (!readAt(fd, body, list.data(), size) || !listSound(list, walk))
                return false;
        }
        at = end + (size & 1);
    }
    return true;
}
