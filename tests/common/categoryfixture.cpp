/*
 * Fills the open library with test rows through plain SQL on the HitDB connection. Each add
 * function binds its values into one INSERT and returns the new row number. All statements go
 * through run, which prepares, binds by position and executes. value, columnValues and column read
 * results back. openLibrary must succeed before any of these, and closeLibrary ends the session.
 */
#include "categoryfixture.h"

#include "library/hitdatabase.h"
#include "library/librarydb.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QStringList>

namespace Fixture {

bool openLibrary()
{
    return OpenHitDatabase();
}

QString makeFile(const QString &folder, const QString &name)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    // Opening for writing creates the file or empties an existing one; the path is returned
    // whether or not this succeeded.
    file.open(QIODevice::WriteOnly);
    return path;
}

void closeLibrary()
{
    CloseHitDatabase();
}

qint32 addCategory(const QString &name, qint32 parent, const QString &icon)
{
    return insert(QStringLiteral("INSERT INTO Kategories (Name, Parent, \"Size\", \"Date\", Info, Icon)"
                                 " VALUES (?, ?, 0, '01/01/2024', '', ?)"),
                  {name, parent, icon});
}

qint32 addFile(const FileRow &row)
{
    // Values follow the column order, not FileRow's field order; the mp3 flag is stored as -1 for
    // true, 0 for false.
    return insert(QStringLiteral("INSERT INTO Files (Title, Path, TypeMP3, Kategorie, Interpret, \"Size\", \"Time\","
                                 " Info) VALUES (?, ?, ?, ?, ?, ?, ?, '')"),
                  {row.title, row.path, row.mp3 ? -1 : 0, row.category, row.interpret, row.size, row.timeMs});
}

qint32 addFile(const QString &title, const QString &path, qint32 category, qint32 timeMs)
{
    // Aggregate order fills category, mp3, timeMs, then size 1000; the ending test is
    // case-sensitive, so "a.MP3" is not counted as mp3.
    return addFile(FileRow{title, path, category, path.endsWith(QLatin1String("mp3")), timeMs, 1000});
}

qint32 addLink(const QString &name, const QString &url, qint32 category, const QString &lastAccess)
{
    return insert(QStringLiteral("INSERT INTO Links (Name, URL, Kategorie, LastAccess, Info) VALUES (?, ?, ?, ?, '')"),
                  {name, url, category, lastAccess});
}

qint32 addImage(const QString &name, bool burned)
{
    return insert(QStringLiteral("INSERT INTO CDProf (Name, \"Time\", Burned, \"Date\", Info)"
                                 " VALUES (?, 0, ?, '01/01/2024', '')"),
                  {name, burned ? -1 : 0});
}

void addTrack(qint32 cdNr, qint32 fileNr, qint32 pos)
{
    run(QStringLiteral("INSERT INTO CDFiles (CDNr, FileNr, Pos, Normalize) VALUES (?, ?, ?, 0)"), {cdNr, fileNr, pos});
}

void addFavorite(const QString &key)
{
    // Type is always 1 and Target 'x', so only the key varies.
    run(QStringLiteral("INSERT INTO Favoriten (\"Key\", \"Type\", Target) VALUES (?, 1, 'x')"), {key});
}

QSqlQuery run(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(HitDB());
    query.prepare(statement);
    // Values bind to the ? placeholders by position, so the list must match their order.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    // A failure only warns; the query is still returned, so insert then reads no id and gives 0.
    if (!query.exec())
        qWarning("fixture SQL failed: %s", qPrintable(query.lastError().text()));
    return query;
}

qint32 insert(const QString &statement, const QVariantList &values)
{
    return run(statement, values).lastInsertId().toInt();
}

QVariant value(const QString &statement, const QVariantList &values)
{
    QSqlQuery query = run(statement, values);
    // An empty result gives an invalid QVariant.
    return query.next() ? query.value(0) : QVariant();
}

QVariantList columnValues(const QString &statement, const QVariantList &values)
{
    QVariantList result;
    QSqlQuery query = run(statement, values);
    while (query.next())
        result.append(query.value(0));
    return result;
}

QString column(const QString &statement, const QVariantList &values)
{
    QStringList texts;
    for (const QVariant &entry : columnValues(statement, values))
        texts.append(entry.toString());
    // Values are joined unescaped, so one row "a,b" and two rows "a" and "b" give the same text;
    // no rows give "".
    return texts.join(QLatin1Char(','));
}

} // namespace Fixture
