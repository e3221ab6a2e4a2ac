#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

// Sound files built in code for the audio tests.
namespace audiofixtures {

QString fixture(const QString &name); // a file of tests/fixtures

// One RIFF chunk: id, little-endian size, data, pad byte when the size is odd.
QByteArray chunk(const QByteArray &id, const QByteArray &data);
// A "fmt " chunk body. Extensible when subFormat is non-zero (1 = PCM, 3 = float).
QByteArray fmtBody(quint16 formatTag, quint16 channels, quint32 rate, quint16 bits, quint16 subFormat = 0);
// "RIFF" + size + "WAVE" + the chunks.
QByteArray riff(const QByteArray &chunks);
// A plain 16-bit PCM WAV of the given samples (interleaved).
QByteArray pcm16Wav(const QVector<qint16> &samples, quint16 channels, quint32 rate);
// A stereo square wave of the given level (period 100 frames) at 44.1 kHz, as a WAV file.
QByteArray squareWav(int frames, qint16 level);
// A chunk header claiming any size, and the bytes that follow it.
QByteArray claimedChunk(const QByteArray &id, quint32 claimedSize, const QByteArray &body);
// 117 bytes on which libsndfile 1.2's sf_open spins for minutes: the size of
// the sub-chunk of a LIST/INFO chunk wraps libsndfile's 32-bit count.
QByteArray spinningWav();

bool writeFile(const QString &path, const QByteArray &bytes);

// The 16-bit samples of an audio file as raw bytes, as a disc image holds them.
QByteArray cdSamples(const QString &path);
// Reads a sound file as interleaved 16-bit samples through libsndfile.
bool readSamples(const QString &path, QVector<qint16> &samples, int *channels = nullptr, int *rate = nullptr);

} // namespace audiofixtures
