/*
 * Helpers over the Qt SQLite driver and the raw sqlite3 API. They reach the native handle and turn
 * driver and engine errors into one number, with -1 when no usable number is known. NativeQuery
 * steps raw statements on the HitDB connection and records each column's type per row. NativeValue
 * converts a column by that type and must be read before the next step. SharedTexts lets equal
 * texts share one QString. The remaining helpers prepare and run bound QSqlQuery statements and
 * map rows to structs.
 */
#include "library/sqlrun.h"

#include "library/textcollation.h"

#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <algorithm>
#include <sqlite3.h>

namespace SqlRun {

sqlite3 *nativeHandle(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Only the SQLite driver hands out a "sqlite3*" handle; any other driver or an invalid handle
    // gives null.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

void dropConnection(const QString &name)
{
    {
        // database(name, false) does not open the connection. The block ends this copy before
        // removeDatabase runs, since Qt warns about connections still in use.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

int nativeError(const QSqlError &error)
{
    bool ok = false;
    const int number = error.nativeErrorCode().toInt(&ok);
    // A non-numeric or zero code becomes -1, while "5" gives 5.
    return ok && number != 0 ? number : -1;
}

int connectionError(const QSqlDatabase &db)
{
    const int driverError = nativeError(db.lastError());
    sqlite3 *handle = nativeHandle(db);
    // The driver's number wins; the engine is asked only when the driver has none and a handle
    // exists.
    if (driverError != -1 || !handle)
        return driverError;
    const int engineError = sqlite3_extended_errcode(handle);
    // The extended code is used, and SQLITE_OK becomes -1.
    return engineError != SQLITE_OK ? engineError : -1;
}

namespace {

// A TEXT field as the driver hands it out. Plain ASCII (most paths and
// titles) is read as stored, without the engine's conversion to UTF-16.
QString storedText(sqlite3_stmt *statement, int column)
{
    const auto *bytes = sqlite3_column_text(statement, column);
    const int length = sqlite3_column_bytes(statement, column);
    // Bytes all below 0x80 are ASCII, where Latin-1 and UTF-8 agree, so they can be taken as they
    // are.
    if (std::all_of(bytes, bytes + length, [](unsigned char c) { return c < 0x80; }))
        return QString::fromLatin1(reinterpret_cast<const char *>(bytes), length);
    // The text first, then its length: the call converts it.
    const auto *text = static_cast<const QChar *>(sqlite3_column_text16(statement, column));
    // The byte count halves to UTF-16 units: 10 bytes make 5 characters.
    return QString(text, sqlite3_column_bytes16(statement, column) / int(sizeof(QChar)));
}

} // namespace

qint32 NativeValue::toInt() const
{
    switch (m_type) {
    case SQLITE_INTEGER:
        return qint32(sqlite3_column_int64(m_statement, m_column));
    case SQLITE_FLOAT:
        // Rounds to nearest, 2.5 giving 3.
        return qRound(sqlite3_column_double(m_statement, m_column));
    case SQLITE_NULL:
        return 0;
    default:
        // Text or blob is parsed; a non-number gives 0.
        return toString().toInt();
    }
}

QString NativeValue::toString() const
{
    switch (m_type) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(m_statement, m_column));
    case SQLITE_FLOAT:
        // The shortest form that reads back the same, so 0.1 gives "0.1".
        return QString::number(sqlite3_column_double(m_statement, m_column), 'g', QLocale::FloatingPointShortest);
    case SQLITE_NULL:
        return QString();
    case SQLITE_BLOB: {
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, m_column));
        // Blob bytes are read as UTF-8.
        return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, m_column));
    }
    default:
        // TEXT goes through the SharedTexts cache when one is attached, so repeated texts share
        // one QString.
        return m_shared ? m_shared->text(m_statement, m_column) : storedText(m_statement, m_column);
    }
}

QString SharedTexts::text(sqlite3_stmt *statement, int column)
{
    // Enough for the performers of a large library; past it, texts are
    // made one by one.
    constexpr qsizetype Bound = 20000;
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    // fromRawData wraps the engine's bytes without copying, for the lookup only.
    const QByteArray stored = QByteArray::fromRawData(bytes, sqlite3_column_bytes(statement, column));
    const auto known = m_texts.constFind({stored});
    if (known != m_texts.cend())
        return known.value();
    // Copied first: making the text may convert the stored bytes away.
    QByteArray key(stored.constData(), stored.size());
    const QString text = storedText(statement, column);
    if (m_texts.size() < Bound)
        m_texts.insert({std::move(key)}, text);
    return text;
}

NativeQuery::NativeQuery(const QString &statement)
{
    sqlite3 *handle = nativeHandle(HitDB());
    const QByteArray text = statement.toUtf8();
    // Without a handle nothing is prepared. A failed prepare is finalized and nulled, so bindValue
    // does nothing and next reports no row.
    if (handle && sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
    if (m_statement)
        m_types.resize(size_t(sqlite3_column_count(m_statement)), SQLITE_NULL);
}

NativeQuery::~NativeQuery()
{
    sqlite3_finalize(m_statement);
}

void NativeQuery::bindValue(int index, qint64 value)
{
    if (m_statement)
        sqlite3_bind_int64(m_statement, index + 1, value);
}

bool NativeQuery::next()
{
    // Anything but a row, whether done or an error, ends the rows.
    if (!m_statement || sqlite3_step(m_statement) != SQLITE_ROW)
        return false;
    for (size_t column = 0; column < m_types.size(); ++column)
        m_types[column] = sqlite3_column_type(m_statement, int(column));
    return true;
}

QByteArray NativeValue::toBytes() const
{
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, m_column));
    return QByteArray(bytes, sqlite3_column_bytes(m_statement, m_column));
}

bool NativeQuery::isNull(int column) const
{
    return typeOf(column) == SQLITE_NULL;
}

int NativeQuery::typeOf(int column) const
{
    // A column outside the result reads as NULL.
    return column >= 0 && size_t(column) < m_types.size() ? m_types[size_t(column)] : SQLITE_NULL;
}

QSqlQuery prepared(const QString &statement)
{
    QSqlQuery query(HitDB());
    // Forward only, so the driver does not keep rows already read.
    query.setForwardOnly(true);
    query.prepare(statement);
    return query;
}

bool run(QSqlQuery &query, int &lastError)
{
    if (query.exec())
        return true;
    // lastError is written only on failure and keeps its value on success.
    lastError = nativeError(query.lastError());
    return false;
}

bool runWith(const QString &statement, std::initializer_list<QVariant> values, int &lastError)
{
    QSqlQuery query = prepared(statement);
    int i = 0;
    // Values bind by position, the first to the first placeholder.
    for (const QVariant &value : values)
        query.bindValue(i++, value);
    return run(query, lastError);
}

QString collated(const char *field)
{
    // collated("Name") gives "Name COLLATE " followed by LibraryCollation.
    return QStringLiteral("%1 COLLATE %2").arg(QLatin1String(field), QLatin1String(LibraryCollation));
}

LinkRow linkRow(const QSqlQuery &query)
{
    // Columns 0 to 5 fill the LinkRow in order, so the SELECT must list them in that order.
    return {query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toInt(), query.value(4).toString(), query.value(5).toString()};
}

CategoryRow categoryRow(const QSqlQuery &query)
{
    // Columns 0 to 3 fill the CategoryRow in order.
    return {query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt(), query.value(3).toString()};
}

} // namespace SqlRun
