#include "categoryfixture.h"

#include "core/pendingsteps.h"
#include "library/librarydb.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>

namespace {

QSqlQuery run(const QString &statement, std::initializer_list<QVariant> values)
{
    QSqlQuery query(HitDB());
    query.prepare(statement);
    int i = 0;
    for (const QVariant &value : values)
        query.bindValue(i++, value);
    query.exec();
    return query;
}

qint32 insert(const QString &statement, std::initializer_list<QVariant> values)
{
    return run(statement, values).lastInsertId().toInt();
}

} // namespace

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
    file.open(QIODevice::WriteOnly);
    return path;
}

void closeLibrary()
{
    CloseHitDatabase();
}

qint32 addCategory(const QString &name, qint32 parent)
{
    return insert(QStringLiteral("INSERT INTO Kategories (Name, Parent, \"Size\", \"Date\", Info, Icon)"
                                 " VALUES (?, ?, 0, '01/01/2024', '', '')"),
                  {name, parent});
}

qint32 addFile(const QString &title, const QString &path, qint32 category, qint32 timeMs)
{
    return insert(QStringLiteral("INSERT INTO Files (Title, Path, TypeMP3, Kategorie, Interpret, \"Size\", \"Time\","
                                 " Info) VALUES (?, ?, ?, ?, '', 1000, ?, '')"),
                  {title, path, path.endsWith(QLatin1String("mp3")) ? -1 : 0, category, timeMs});
}

qint32 addLink(const QString &name, const QString &url, qint32 category)
{
    return insert(QStringLiteral("INSERT INTO Links (Name, URL, Kategorie, LastAccess, Info)"
                                 " VALUES (?, ?, ?, '01/01/2024', '')"),
                  {name, url, category});
}

qint32 addImage(const QString &name)
{
    return insert(QStringLiteral("INSERT INTO CDProf (Name, \"Time\", Burned, Info) VALUES (?, 0, 0, '')"), {name});
}

void addTrack(qint32 cdNr, qint32 fileNr, qint32 pos)
{
    run(QStringLiteral("INSERT INTO CDFiles (CDNr, FileNr, Pos, Normalize) VALUES (?, ?, ?, 0)"),
        {cdNr, fileNr, pos});
}

void addFavorite(const QString &key)
{
    run(QStringLiteral("INSERT INTO Favoriten (\"Key\", \"Type\", Target) VALUES (?, 1, 'x')"), {key});
}

QVariant value(const QString &statement, std::initializer_list<QVariant> values)
{
    QSqlQuery query = run(statement, values);
    return query.next() ? query.value(0) : QVariant();
}

QString column(const QString &statement, std::initializer_list<QVariant> values)
{
    QSqlQuery query = run(statement, values);
    QStringList texts;
    while (query.next())
        texts.append(query.value(0).toString());
    return texts.join(QLatin1Char(','));
}

} // namespace Fixture
