#include "audio/soundfile.h"

#include "audio/riffwalk.h"
#include "core/soundkinds.h"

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
    // FLAC and Ogg files are not RIFF files: libsndfile reads them only as
    // what their names say they are, so no RIFF file slips past the walk.
    const bool encoded = IsSndfileEncoded(path);
    if (!encoded && !RiffChunksSound(fd)) {
        ::close(fd);
        if (why)
            *why = QStringLiteral("not a WAV file whose chunks fit inside it");
        return nullptr;
    }
    // libsndfile reads the file the walk has passed, and closes it.
    SNDFILE *file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (!file) {
        if (why)
            *why = QString::fromLocal8Bit(sf_strerror(nullptr));
        return nullptr;
    }
    const int container = info.format & SF_FORMAT_TYPEMASK;
    if (encoded && container != SF_FORMAT_FLAC && container != SF_FORMAT_OGG) {
        sf_close(file);
        if (why)
            *why = QStringLiteral("neither a FLAC nor an Ogg file");
        return nullptr;
    }
    return file;
}
