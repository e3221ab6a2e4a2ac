#include "library/sqlrun.h"

#include "library/textcollation.h"

#include <QSqlError>

namespace SqlRun {

QSqlQuery prepared(const QString &statement)
{
    QSqlQuery query(HitDB());
    query.setForwardOnly(true);
    query.prepare(statement);
    return query;
}

bool run(QSqlQuery &query, int &lastError)
{
    if (query.exec())
        return true;
    bool ok = false;
    lastError = query.lastError().nativeErrorCode().toInt(&ok);
    if (!ok || lastError == 0)
        lastError = -1;
    return false;
}

bool runWith(const QString &statement, std::initializer_list<QVariant> values, int &lastError)
{
    QSqlQuery query = prepared(statement);
    int i = 0;
    for (const QVariant &value : values)
        query.bindValue(i++, value);
    return run(query, lastError);
}

QString collated(const char *field)
{
    return QStringLiteral("%1 COLLATE %2").arg(QLatin1String(field), QLatin1String(LibraryCollation));
}

FileRow fileRow(const QSqlQuery &query)
{
    return {query.value(0).toInt(),        query.value(1).toString(), query.value(2).toString(),
            query.value(3).toInt() != 0,   query.value(4).toInt(),    query.value(5).toString(),
            query.value(6).toInt(),        query.value(7).toInt(),    query.value(8).toString()};
}

LinkRow linkRow(const QSqlQuery &query)
{
    return {query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toInt(), query.value(4).toString(), query.value(5).toString()};
}

CategoryRow categoryRow(const QSqlQuery &query)
{
    return {query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt(), query.value(3).toString()};
}

} // namespace SqlRun
