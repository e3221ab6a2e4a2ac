#pragma once

#include "library/librarydb.h"
#include "library/texthash.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Running prepared statements on the library: forward-only queries on
// HitDB, and the native error number of a failing one kept in the caller's
// variable.
namespace SqlRun {

// The SQLite handle under a connection of Qt's SQLite driver (null for any
// other driver or a closed connection).
sqlite3 *nativeHandle(const QSqlDatabase &db);

// Closes a connection of the library's files and forgets it. Its queries
// must be gone, so the file is closed for real (and its log written back).
void dropConnection(const QString &name);

// The native error number behind a driver error; -1 when it gives none.
int nativeError(const QSqlError &error);
// The error of the connection's last failed call (Qt's driver does not pass
// on the number of a failed commit); -1 when there is none.
int connectionError(const QSqlDatabase &db);

// Texts that repeat from row to row (one performer on many files), made
// once and shared by every row that holds them, up to a bound: a column of
// distinct texts costs no more than before.
class SharedTexts {
public:
    // The text of a TEXT field, the one made before when it was seen.
    QString text(sqlite3_stmt *statement, int column);

private:
    struct Stored {
        QByteArray bytes; // UTF-8
        bool operator==(const Stored &other) const { return bytes == other.bytes; }
        friend size_t qHash(const Stored &key, size_t seed) noexcept
        {
            return TextHash(reinterpret_cast<const uchar *>(key.bytes.constData()), key.bytes.size()) ^ seed;
        }
    };
    QHash<Stored, QString> m_texts;
};

// One field of the current row of a NativeQuery, converted as QVariant
// converts what Qt's SQLite driver hands out.
class NativeValue {
public:
    NativeValue(sqlite3_stmt *statement, int column, int type, SharedTexts *shared = nullptr)
        : m_statement(statement)
        , m_column(column)
        , m_type(type)
        , m_shared(shared)
    {
    }
    qint32 toInt() const;
    QString toString() const;
    QByteArray toBytes() const; // the stored bytes of a BLOB or text

private:
    sqlite3_stmt *m_statement;
    int m_column;
    int m_type; // the engine's type of the stored value
    SharedTexts *m_shared;
};

// A read straight on HitDB's SQLite handle, for the long lists: Qt's driver
// copies every field of every row into a variant first, which costs more
// than the query itself. Reads like a forward-only QSqlQuery.
class NativeQuery {
public:
    explicit NativeQuery(const QString &statement);
    ~NativeQuery();
    NativeQuery(const NativeQuery &) = delete;
    NativeQuery &operator=(const NativeQuery &) = delete;

    void bindValue(int index, qint64 value);                // 0-based, as QSqlQuery
    bool isValid() const { return m_statement != nullptr; } // prepared
    bool next();                                            // false after the last row and on an error
    bool isNull(int column) const;
    NativeValue value(int column) const
    {
        return {m_statement, column, typeOf(column), column == m_sharedColumn ? &m_sharedTexts : nullptr};
    }
    // The column's equal texts become one shared string.
    void shareRepeatedTexts(int column) { m_sharedColumn = column; }

private:
    int typeOf(int column) const;

    sqlite3_stmt *m_statement = nullptr;
    // Each field's type, asked once per row: every call into the engine
    // takes its lock.
    std::vector<int> m_types;
    int m_sharedColumn = -1;
    mutable SharedTexts m_sharedTexts;
};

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
template<typename Query>
FileRow fileRow(const Query &query)
{
    return {query.value(0).toInt(),      query.value(1).toString(), query.value(2).toString(),
            query.value(3).toInt() != 0, query.value(4).toInt(),    query.value(5).toString(),
            query.value(6).toInt(),      query.value(7).toInt(),    query.value(8).toString()};
}
LinkRow linkRow(const QSqlQuery &query);
CategoryRow categoryRow(const QSqlQuery &query);

} // namespace SqlRun
