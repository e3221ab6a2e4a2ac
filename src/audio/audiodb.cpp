/*
 * Reads one file's path by its number from the library database; it gives nothing when the
 * database is closed, the query fails or no row matches.
 */
#include "audio/audiodb.h"

#include "library/librarydb.h"

#include <QSqlQuery>
#include <QVariant>

std::optional<QString> filePathByNumber(qint32 nr)
{
    QSqlDatabase db = HitDB();
    if (!db.isOpen())
        return std::nullopt;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT Path FROM Files WHERE Nr = ?"));
    query.addBindValue(nr);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toString();
}
