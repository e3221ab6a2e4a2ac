/*
 * Runs the SQL for the Kategories, Files, Links, Favoriten and CDFiles tables through one shared
 * SqlRun::Statements object, whose lastError gives the last failure. Each function prepares its
 * statement and binds values by position. A failing statement gives nullopt, an empty list or
 * false. Name, URL and date texts go through fieldText before binding. Categories form a tree
 * through their Parent column, and the subtree functions walk it with one recursive query.
 */
#include "library/categorydb.h"

#include "library/sqlrun.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

SqlRun::Statements g_sql;

using SqlRun::collated;
using SqlRun::prepared;

// A failing statement and an empty result both give nullopt; otherwise the result is the first
// column of the first row.
std::optional<qint32> firstNumber(QSqlQuery &query)
{
    if (!g_sql.run(query) || !query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

// The first column of every row (none when the statement fails).
QList<qint32> allNumbers(QSqlQuery &query)
{
    QList<qint32> numbers;
    if (!g_sql.run(query))
        return numbers;
    while (query.next())
        numbers.append(query.value(0).toInt());
    return numbers;
}

// The subtree as a recursive query; UNION stops at a damaged parent cycle.
const char *const SubtreeQuery = "WITH RECURSIVE sub(Nr) AS (SELECT ? UNION SELECT k.Nr FROM Kategories k"
                                 " JOIN sub ON k.Parent = sub.Nr WHERE k.Nr > 1) ";

} // namespace

namespace CategoryDb {

int lastError()
{
    return g_sql.lastError();
}

std::optional<CategoryRow> category(qint32 nr)
{
    QSqlQuery query = prepared(QStringLiteral("SELECT Nr, Name, Parent, Icon FROM Kategories WHERE Nr=?"));
    query.bindValue(0, nr);
    if (!g_sql.run(query) || !query.next())
        return std::nullopt;
    return SqlRun::categoryRow(query);
}

std::optional<qint32> childByName(qint32 parent, const QString &name, qint32 exceptNr)
{
    // The name is compared through SqlRun::collated, and exceptNr leaves one category out. When
    // several names match, ORDER BY Nr LIMIT 1 returns the lowest number.
    QSqlQuery query = prepared(QStringLiteral("SELECT Nr FROM Kategories WHERE %1 = ? AND Parent=? AND Nr<>?"
                                              " ORDER BY Nr LIMIT 1")
                                   .arg(collated("Name")));
    query.bindValue(0, fieldText(name));
    query.bindValue(1, parent);
    query.bindValue(2, exceptNr);
    return firstNumber(query);
}

QList<qint32> children(qint32 parent)
{
    QSqlQuery query = prepared(QStringLiteral("SELECT Nr FROM Kategories WHERE Parent=? ORDER BY Nr"));
    query.bindValue(0, parent);
    return allNumbers(query);
}

bool isInSubtree(qint32 node, qint32 root)
{
    // Binding 0 is the root that seeds the walk and binding 1 is the node sought, so a node equal
    // to the root also counts as inside.
    QSqlQuery query = prepared(QLatin1String(SubtreeQuery) + QStringLiteral("SELECT 1 FROM sub WHERE Nr=?"));
    query.bindValue(0, root);
    query.bindValue(1, node);
    return g_sql.run(query) && query.next();
}

QList<qint32> subtree(qint32 root)
{
    QSqlQuery query = prepared(QLatin1String(SubtreeQuery) + QStringLiteral("SELECT Nr FROM sub"));
    query.bindValue(0, root);
    return allNumbers(query);
}

bool setParent(qint32 nr, qint32 parent)
{
    return g_sql.runWith(QStringLiteral("UPDATE Kategories SET Parent=? WHERE Nr=?"), {parent, nr});
}

bool rename(qint32 nr, const QString &name)
{
    return g_sql.runWith(QStringLiteral("UPDATE Kategories SET Name=? WHERE Nr=?"), {fieldText(name), nr});
}

std::optional<qint32> insert(const QString &name, qint32 parent, const QString &date)
{
    QSqlQuery query = prepared(QStringLiteral("INSERT INTO Kategories (Name, Parent, \"Size\", \"Date\", Info, Icon)"
                                              " VALUES (?, ?, 0, ?, '', '')"));
    query.bindValue(0, fieldText(name));
    query.bindValue(1, parent);
    query.bindValue(2, fieldText(date, DateFieldSize));
    if (!g_sql.run(query))
        return std::nullopt;
    // The new row's number comes from lastInsertId, with Size 0 and empty Info and Icon.
    return query.lastInsertId().toInt();
}

bool mergeInto(qint32 from, qint32 to)
{
    // Files and links are re-filed before the category row is deleted. A failing step stops the
    // chain and returns false.
    return g_sql.runWith(QStringLiteral("UPDATE Files SET Kategorie=? WHERE Kategorie=?"), {to, from})
        && g_sql.runWith(QStringLiteral("UPDATE Links SET Kategorie=? WHERE Kategorie=?"), {to, from})
        && g_sql.runWith(QStringLiteral("DELETE FROM Kategories WHERE Nr=?"), {from});
}

bool deleteCategories(const QList<qint32> &numbers)
{
    // The four statements are prepared once and rebound for each number.
    QSqlQuery favourites = prepared(
        QStringLiteral("DELETE FROM Favoriten WHERE \"Key\" IN (SELECT 'lnk' || Nr FROM Links WHERE Kategorie=?)"));
    QSqlQuery links = prepared(QStringLiteral("DELETE FROM Links WHERE Kategorie=?"));
    QSqlQuery files = prepared(QStringLiteral("UPDATE Files SET Kategorie=1 WHERE Kategorie=?"));
    QSqlQuery row = prepared(QStringLiteral("DELETE FROM Kategories WHERE Nr=?"));
    for (qint32 nr : numbers) {
        // Numbers of 1 and below are skipped, so category 1 is kept even when listed.
        if (nr <= 1)
            continue;
        // Favourites are deleted before links, because their subquery finds keys through the Links
        // rows of this category. A key is "lnk" plus the link number, so link 42 gives "lnk42".
        for (QSqlQuery *query : {&row, &files, &favourites, &links}) {
            query->bindValue(0, nr);
            if (!g_sql.run(*query))
                return false;
        }
    }
    return true;
}

std::optional<qint32> fileCategory(qint32 fileNr)
{
    QSqlQuery query = prepared(QStringLiteral("SELECT Kategorie FROM Files WHERE Nr=?"));
    query.bindValue(0, fileNr);
    return firstNumber(query);
}

std::optional<qint32> linkCategory(qint32 linkNr)
{
    QSqlQuery query = prepared(QStringLiteral("SELECT Kategorie FROM Links WHERE Nr=?"));
    query.bindValue(0, linkNr);
    return firstNumber(query);
}

bool setFileCategory(qint32 fileNr, qint32 category)
{
    return g_sql.runWith(QStringLiteral("UPDATE Files SET Kategorie=? WHERE Nr=?"), {category, fileNr});
}

bool setLinkCategory(qint32 linkNr, qint32 category)
{
    return g_sql.runWith(QStringLiteral("UPDATE Links SET Kategorie=? WHERE Nr=?"), {category, linkNr});
}

std::optional<qint32> linkByUrl(const QString &url)
{
    QSqlQuery query = prepared(QStringLiteral("SELECT Nr FROM Links WHERE URL=? ORDER BY Nr LIMIT 1"));
    query.bindValue(0, fieldText(url));
    return firstNumber(query);
}

std::optional<qint32> insertLink(const QString &name, const QString &url, qint32 category, const QString &date)
{
    QSqlQuery query = prepared(QStringLiteral("INSERT INTO Links (Name, URL, Kategorie, LastAccess, Info)"
                                              " VALUES (?, ?, ?, ?, '')"));
    query.bindValue(0, fieldText(name));
    query.bindValue(1, fieldText(url));
    query.bindValue(2, category);
    query.bindValue(3, fieldText(date, DateFieldSize));
    if (!g_sql.run(query))
        return std::nullopt;
    return query.lastInsertId().toInt();
}

bool deleteLink(qint32 nr)
{
    // The favourite key follows the same "lnk" plus number form as in deleteCategories.
    return g_sql.runWith(QStringLiteral("DELETE FROM Links WHERE Nr=?"), {nr})
        && g_sql.runWith(QStringLiteral("DELETE FROM Favoriten WHERE \"Key\"=?"), {QStringLiteral("lnk%1").arg(nr)});
}

// Each CD number is added to touchedImages only once, after whatever the caller passed in, in the
// order first seen. A failure returns false partway through, with the list partly filled.
bool deleteFiles(const QList<qint32> &numbers, QList<qint32> &touchedImages)
{
    // Prepared once for the whole selection.
    QSqlQuery images = prepared(QStringLiteral("SELECT DISTINCT CDNr FROM CDFiles WHERE FileNr=?"));
    QSqlQuery tracks = prepared(QStringLiteral("DELETE FROM CDFiles WHERE FileNr=?"));
    QSqlQuery file = prepared(QStringLiteral("DELETE FROM Files WHERE Nr=?"));
    for (qint32 nr : numbers) {
        images.bindValue(0, nr);
        if (!g_sql.run(images))
            return false;
        while (images.next()) {
            const qint32 cd = images.value(0).toInt();
            if (!touchedImages.contains(cd))
                touchedImages.append(cd);
        }
        tracks.bindValue(0, nr);
        file.bindValue(0, nr);
        // A file's track rows are deleted before the file row itself.
        if (!g_sql.run(tracks) || !g_sql.run(file))
            return false;
    }
    return true;
}

bool deleteTrackAt(qint32 cdNr, qint32 pos)
{
    // Only the track at that position on that CD is removed; the file row is kept.
    return g_sql.runWith(QStringLiteral("DELETE FROM CDFiles WHERE CDNr=? AND Pos=?"), {cdNr, pos});
}

} // namespace CategoryDb
