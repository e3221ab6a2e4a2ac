#include "library/sqlrun.h"

#include "library/librarydb.h"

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

} // namespace SqlRun
