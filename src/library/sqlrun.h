#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>

// Running prepared statements on the library: forward-only queries on HitDB,
// and the native error number of a failing one kept in the caller's variable.
namespace SqlRun {

QSqlQuery prepared(const QString &statement);
bool run(QSqlQuery &query, int &lastError);
bool runWith(const QString &statement, std::initializer_list<QVariant> values, int &lastError);

} // namespace SqlRun
