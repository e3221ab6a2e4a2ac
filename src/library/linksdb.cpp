/*
 * Reads and writes favourites, links and file titles through one shared SqlRun::Statements, whose
 * last error lastError reports. Favourites written here always have Type 3, the only type
 * favoriteTargets reads back. Renames by text act on the lowest-numbered match only.
 */
#include "library/linksdb.h"

#include "library/sqlrun.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

SqlRun::Statements g_sql;

using SqlRun::collated;
using SqlRun::prepared;

} // namespace

namespace LinksDb {

int lastError()
{
    return g_sql.lastError();
}

QList<QString> favoriteTargets()
{
    QList<QString> targets;
    QSqlQuery query = prepared(QStringLiteral("SELECT Target FROM Favoriten WHERE \"Type\"=3 ORDER BY Nr"));
    if (!g_sql.run(query))
        return targets;
    while (query.next())
        targets.append(query.value(0).toString());
    return targets;
}

bool hasFavorite(const QString &key)
{
    QSqlQuery query = prepared(QStringLiteral("SELECT 1 FROM Favoriten WHERE %1 = ? LIMIT 1").arg(collated("\"Key\"")));
    query.bindValue(0, key);
    return g_sql.run(query) && query.next();
}

bool hasAnyFavorite()
{
    QSqlQuery query = prepared(QStringLiteral("SELECT 1 FROM Favoriten LIMIT 1"));
    return g_sql.run(query) && query.next();
}

bool addFavorite(const QString &key, const QString &target)
{
    // The key is bound as given, and the target is cut to 255 characters.
    return g_sql.runWith(QStringLiteral("INSERT INTO Favoriten (\"Key\", \"Type\", Target) VALUES (?, 3, ?)"),
                         {key, target.left(255)});
}

bool removeFavorite(const QString &key)
{
    // Every row whose key matches under collated is deleted, not just the first.
    return g_sql.runWith(QStringLiteral("DELETE FROM Favoriten WHERE %1 = ?").arg(collated("\"Key\"")), {key});
}

bool removeAllFavorites()
{
    // The binding list is empty, and the statement clears the whole table.
    return g_sql.runWith(QStringLiteral("DELETE FROM Favoriten"), {});
}

std::optional<qint32> linkNrByName(const QString &name)
{
    QSqlQuery query =
        prepared(QStringLiteral("SELECT Nr FROM Links WHERE %1 = ? ORDER BY Nr LIMIT 1").arg(collated("Name")));
    query.bindValue(0, name);
    if (!g_sql.run(query) || !query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

std::optional<QString> linkUrl(qint32 nr)
{
    QSqlQuery query = prepared(QStringLiteral("SELECT URL FROM Links WHERE Nr=?"));
    query.bindValue(0, nr);
    if (!g_sql.run(query) || !query.next())
        return std::nullopt;
    return query.value(0).toString();
}

bool setLastAccess(qint32 nr, const QString &date)
{
    // The date is cut to DateFieldSize, the width of the stored date.
    return g_sql.runWith(QStringLiteral("UPDATE Links SET LastAccess=? WHERE Nr=?"),
                         {fieldText(date, DateFieldSize), nr});
}

bool renameFileTitle(const QString &path, const QString &title)
{
    // The subquery picks the lowest-numbered row with exactly this path, so only one file is
    // renamed even when the path appears twice; no match changes no row.
    return g_sql.runWith(
        QStringLiteral("UPDATE Files SET Title=? WHERE Nr=(SELECT Nr FROM Files WHERE Path=? ORDER BY Nr LIMIT 1)"),
        {fieldText(title), path});
}

bool renameLink(const QString &oldName, const QString &newName)
{
    // Only the lowest-numbered link whose name matches oldName under collated is renamed.
    return g_sql.runWith(
        QStringLiteral("UPDATE Links SET Name=? WHERE Nr=(SELECT Nr FROM Links WHERE %1 = ? ORDER BY Nr LIMIT 1)")
            .arg(collated("Name")),
        {fieldText(newName), oldName});
}

bool renameFavoriteTarget(const QString &oldTarget, const QString &newTarget)
{
    // The old target is matched under collated; the new one is cut by fieldText to 255 characters.
    return g_sql.runWith(QStringLiteral("UPDATE Favoriten SET Target=? WHERE Nr=(SELECT Nr FROM Favoriten WHERE %1 = ?"
                                        " ORDER BY Nr LIMIT 1)")
                             .arg(collated("Target")),
                         {fieldText(newTarget), oldTarget});
}

} // namespace LinksDb
