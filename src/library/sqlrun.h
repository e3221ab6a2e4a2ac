#pragma once

#include "library/librarydb.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>

// Running prepared statements on the library: forward-only queries on
// HitDB, and the native error number of a failing one kept in the caller's
// variable.
namespace SqlRun {

QSqlQuery prepared(const QString &statement);
bool run(QSqlQuery &query, int &lastError);
bool runWith(const QString &statement, std::initializer_list<QVariant> values, int &lastError);

// The statements of one data-access module, keeping the error number of
// the last one that failed for the module's lastError().
class Statements {
public:
    bool run(QSqlQuery &query) { return SqlRun::run(query, m_lastError); }
    bool runWith(const QString &statement, std::initializer_list<QVariant> values)
    {
        return SqlRun::runWith(statement, values, m_lastError);
    }
    int lastError() const { return m_lastError; }
    void setLastError(int error) { m_lastError = error; }

private:
    int m_lastError = 0;
};

// "field COLLATE ...": the field compared as the library compares text
// (without regard to case).
QString collated(const char *field);

// Rows read from a query whose first columns are the row's fields in
// schema order: Files Nr, Title, Path, TypeMP3, Kategorie, Interpret,
// Size, Time, Info; Links Nr, Name, URL, Kategorie, LastAccess, Info;
// Kategories Nr, Name, Parent, Icon.
FileRow fileRow(const QSqlQuery &query);
LinkRow linkRow(const QSqlQuery &query);
CategoryRow categoryRow(const QSqlQuery &query);

} // namespace SqlRun
