/*
 * Builds test files of exact sizes (a WAV, a cut MP3, zeros) and reads the Files table back with
 * plain SQL through HitDB(). Scan tests can then compare the stored rows and counts with the files
 * they made.
 */
#include "scanfixtures.h"

#include "audiofixtures.h"
#include "library/librarydb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace scanfixtures {

QList<StoredFile> storedFiles()
{
    QList<StoredFile> rows;
    QSqlQuery query(HitDB());
    // The selected columns must stay in StoredFile's field order, because the brace initializer
    // below fills the fields by position. A failed query gives an empty list.
    if (!query.exec(QStringLiteral("SELECT Nr, Title, Path, TypeMP3, Kategorie, Interpret, \"Size\", \"Time\","
                                   " Info FROM Files ORDER BY Nr")))
        return rows;
    while (query.next()) {
        rows.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                     query.value(3).toInt(), query.value(4).toInt(), query.value(5).toString(),
                     query.value(6).toLongLong(), query.value(7).toInt(), query.value(8).toString()});
    }
    return rows;
}

qint32 countFiles()
{
    QSqlQuery query(HitDB());
    // -1 marks a failed query, which keeps it apart from an empty table's 0.
    return query.exec(QStringLiteral("SELECT count(*) FROM Files")) && query.next() ? query.value(0).toInt() : -1;
}

bool makeWav(const QString &path, qint64 bytes)
{
    // Stereo 16-bit frames take 4 bytes each after a 44-byte header. For 1002 bytes: (1002-44)/4 =
    // 239 frames, 956 data bytes, 1000 in all, plus 2 padding bytes below.
    const qint64 frames = qMax<qint64>(0, (bytes - 44) / 4);
    QVector<qint16> samples(frames * 2);
    for (qint64 i = 0; i < samples.size(); ++i)
        samples[i] = qint16((i * 37) % 2000 - 1000);
    QByteArray wav = audiofixtures::pcm16Wav(samples, 2, 44100);
    // A size that is no whole frame gets trailing bytes after the data.
    wav.append(QByteArray(int(qMax<qint64>(0, bytes - wav.size())), '\0'));
    return audiofixtures::writeFile(path, wav);
}

bool makeMp3(const QString &path, qint64 bytes)
{
    QFile source(audiofixtures::fixture(QStringLiteral("cbr128.mp3")));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // read() returns at most what the file holds, so a larger size copies the whole fixture.
    return audiofixtures::writeFile(path, source.read(bytes));
}

bool makeFile(const QString &path, qint64 bytes)
{
    return audiofixtures::writeFile(path, QByteArray(int(bytes), '\0'));
}

} // namespace scanfixtures
