#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <sndfile.h>
#include <vector>

// Writes a WAV file of a ramp pattern; returns the raw little-endian sample
// bytes written, so tests can compare what ends up on a disc image.
inline QByteArray makeWav(const QString &path, qint64 frames, int format = SF_FORMAT_PCM_16, int rate = 44100,
                          int channels = 2, int seed = 1)
{
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | format;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return {};
    std::vector<short> samples(size_t(frames * channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = short((i * 37 + size_t(seed) * 1009) % 65536 - 32768);
    sf_writef_short(file, samples.data(), frames);
    sf_close(file);
    QByteArray raw;
    raw.resize(qsizetype(samples.size() * 2));
    for (size_t i = 0; i < samples.size(); ++i)
        qToLittleEndian<qint16>(samples[i], raw.data() + i * 2);
    return raw;
}
