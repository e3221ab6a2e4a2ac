#include "audio/soundfile.h"

#include "audio/riffwalk.h"

#include <QFile>

SNDFILE *OpenSoundFile(const QString &path, SF_INFO &info, QString *why)
{
    info = SF_INFO{};
    if (!RiffChunksSound(path)) {
        if (why)
            *why = QStringLiteral("not a WAV file whose chunks fit inside it");
        return nullptr;
    }
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file && why)
        *why = QString::fromLocal8Bit(sf_strerror(nullptr));
    return file;
}
