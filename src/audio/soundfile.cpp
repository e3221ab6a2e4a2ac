#include "audio/soundfile.h"

#include "audio/riffwalk.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

SNDFILE *OpenSoundFile(const QString &path, SF_INFO &info, QString *why)
{
    info = SF_INFO{};
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (why)
            *why = QStringLiteral("cannot be opened");
        return nullptr;
    }
    if (!RiffChunksSound(fd)) {
        ::close(fd);
        if (why)
            *why = QStringLiteral("not a WAV file whose chunks fit inside it");
        return nullptr;
    }
    // libsndfile reads the file the walk has passed, and closes it.
    SNDFILE *file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (!file && why)
        *why = QString::fromLocal8Bit(sf_strerror(nullptr));
    return file;
}
