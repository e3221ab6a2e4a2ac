#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

// Helpers for the tests of adding and scanning files.
namespace scanfixtures {

// A stored Files row, read back with plain SQL.
struct StoredFile {
    qint32 nr = 0;
    QString title;
    QString path;
    qint32 typeMP3 = 0;
    qint32 kategorie = 0;
    QString interpret;
    qint64 size = 0;
    qint32 time = 0;
    QString info;
};

QList<StoredFile> storedFiles(); // in Nr order
qint32 countFiles();

// A PCM WAV (44.1 kHz, 16-bit, stereo) of exactly `bytes` bytes (at least 44).
bool makeWav(const QString &path, qint64 bytes);
// A copy of a fixture MP3 cut to `bytes` bytes (the whole file when larger).
bool makeMp3(const QString &path, qint64 bytes);
// A file of `bytes` zero bytes.
bool makeFile(const QString &path, qint64 bytes);

} // namespace scanfixtures
