/*
 * Runs the search, property and import windows' queries through one shared SqlRun::Statements,
 * whose last error lastError reports. Only fixed column lists, conditions and orders are spliced
 * into the SQL text; every user value is bound. Reads return empty or nothing on failure, and
 * writes succeed only when a row changed.
 */
#include "library/librarywindowsdb.h"

#include "core/timeroutines.h"
#include "library/sqlrun.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

SqlRun::Statements g_sql;

using SqlRun::collated;
using SqlRun::prepared;

// The column order is fixed for SqlRun::fileRow; searchFiles reads the category name as column 9,
// after these nine.
const char *const FileFields =
    "f.Nr, f.Title, f.Path, f.TypeMP3, f.Kategorie, f.Interpret, f.\"Size\", f.\"Time\", f.Info";

bool changedOne(QSqlQuery &query)
{
    // A statement that runs but matches no row counts as a failure.
    return g_sql.run(query) && query.numRowsAffected() > 0;
}

} // namespace

namespace LibraryWindowsDb {

int lastError()
{
    return g_sql.lastError();
}

QString ContainsPattern(const QString &key)
{
    QString pattern;
    pattern.reserve(key.size() + 2);
    pattern += QLatin1Char('%');
    for (const QChar c : key) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    pattern += QLatin1Char('%');
    return pattern;
}

bool searchFiles(SearchField field, const QString &key, qint32 timeLimit,
                 const std::function<void(const SearchHit &)> &visit)
{
    QString condition;
    QString order;
    switch (field) {
    case SearchField::Title:
        condition = QStringLiteral("f.Title LIKE ? ESCAPE '\\'");
        order = collated("f.Title");
        break;
    case SearchField::Interpret:
        condition = QStringLiteral("f.Interpret LIKE ? ESCAPE '\\'");
        order = collated("f.Interpret");
        break;
    case SearchField::Time:
        condition = QStringLiteral("f.\"Time\" < ?");
        order = QStringLiteral("f.\"Time\" DESC");
        break;
    }
    // The LEFT JOIN keeps files whose category row is gone; their category name reads back empty.
    QSqlQuery query = prepared(QStringLiteral("SELECT %1, k.Name FROM Files f LEFT JOIN Kategories k"
                                              " ON k.Nr = f.Kategorie WHERE %2 ORDER BY %3")
                                   .arg(QLatin1String(FileFields), condition, order));
    // Each condition has exactly one placeholder, so index 0 takes either the limit or the
    // pattern.
    if (field == SearchField::Time)
        query.bindValue(0, timeLimit);
    else
        query.bindValue(0, ContainsPattern(key));
    if (!g_sql.run(query))
        return false;
    // One SearchHit is reused for every row, so visit must copy whatever it keeps.
    SearchHit hit;
    while (query.next()) {
        hit.file = SqlRun::fileRow(query);
        hit.categoryName = query.value(9).toString();
        visit(hit);
    }
    // An error while stepping through the rows is recorded as -1 and reported as false after the
    // rows already visited.
    if (query.lastError().isValid()) {
        g_sql.setLastError(-1);
        return false;
    }
    return true;
}

qint32 TimeSearchLimit(const QString &key)
{
    constexpr qint32 MarginMs = 1000;
    // The 1000 ms margin lets a file up to a second longer than the typed time pass the <
    // comparison.
    return TimeTextToMs(key) + MarginMs;
}

std::optional<FileRow> fileByPath(const QString &path)
{
    QSqlQuery query = prepared(
        QStringLiteral("SELECT %1 FROM Files f WHERE f.Path = ? ORDER BY f.Nr LIMIT 1").arg(QLatin1String(FileFields)));
    query.bindValue(0, path);
    if (!g_sql.run(query) || !query.next())
        return std::nullopt;
    return SqlRun::fileRow(query);
}

std::optional<LinkRow> linkByName(const QString &name)
{
    QSqlQuery query = prepared(QStringLiteral("SELECT Nr, Name, URL, Kategorie, LastAccess, Info FROM Links"
                                              " WHERE %1 = ? ORDER BY Nr LIMIT 1")
                                   .arg(collated("Name")));
    query.bindValue(0, name);
    if (!g_sql.run(query) || !query.next())
        return std::nullopt;
    return SqlRun::linkRow(query);
}

QList<CategoryRow> subCategories(qint32 parent)
{
    QList<CategoryRow> rows;
    QSqlQuery query = prepared(QStringLiteral("SELECT Nr, Name, Parent, Icon FROM Kategories WHERE Parent = ?"
                                              " AND Nr <> Parent ORDER BY Nr"));
    query.bindValue(0, parent);
    if (!g_sql.run(query))
        return rows;
    while (query.next())
        rows.append(SqlRun::categoryRow(query));
    return rows;
}

std::optional<QString> categoryDate(qint32 nr)
{
    QSqlQuery query = prepared(QStringLiteral("SELECT \"Date\" FROM Kategories WHERE Nr = ?"));
    query.bindValue(0, nr);
    if (!g_sql.run(query) || !query.next())
        return std::nullopt;
    return query.value(0).toString();
}

QList<CDImageRow> imagesHoldingFile(qint32 fileNr)
{
    QList<CDImageRow> rows;
    QSqlQuery query = prepared(QStringLiteral("SELECT p.Nr, p.Name, p.Burned FROM CDFiles c JOIN CDProf p"
                                              " ON c.CDNr = p.Nr WHERE c.FileNr = ? ORDER BY p.Nr, c.Pos"));
    query.bindValue(0, fileNr);
    if (!g_sql.run(query))
        return rows;
    while (query.next())
        rows.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt() != 0});
    return rows;
}

bool setFileInterpret(qint32 fileNr, const QString &interpret)
{
    QSqlQuery query = prepared(QStringLiteral("UPDATE Files SET Interpret = ? WHERE Nr = ?"));
    // fieldText cuts the text to the field size before binding.
    query.bindValue(0, fieldText(interpret));
    query.bindValue(1, fileNr);
    return changedOne(query);
}

bool setCategoryIcon(qint32 nr, const QString &icon)
{
    QSqlQuery query = prepared(QStringLiteral("UPDATE Kategories SET Icon = ? WHERE Nr = ?"));
    query.bindValue(0, fieldText(icon));
    query.bindValue(1, nr);
    return changedOne(query);
}

} // namespace LibraryWindowsDb
