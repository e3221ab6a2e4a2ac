#include "library/librarydb.h"

#include "library/sqlrun.h"
#include "library/textcollation.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <iterator>

namespace {

// TableNames must list the same tables, and hasLibraryTables repeats the names in its query; all
// three must agree or the layout and presence checks fail.
const char *const TableDefinitions[] = {
    // Created in this order; field order is the schema's.
    "CREATE TABLE CDFiles (CDNr INTEGER, FileNr INTEGER, Pos SMALLINT, Normalize INTEGER)",
    "CREATE TABLE CDProf (Nr INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT(255), \"Time\" INTEGER DEFAULT 0,"
    " Burned INTEGER, \"Date\" TEXT(20), Info TEXT(255))",
    "CREATE TABLE Favoriten (Nr INTEGER PRIMARY KEY AUTOINCREMENT, \"Key\" TEXT(50) NOT NULL, \"Type\" SMALLINT,"
    " Target TEXT(255))",
    "CREATE TABLE Files (Nr INTEGER PRIMARY KEY AUTOINCREMENT, Title TEXT(255), Path TEXT(255),"
    " TypeMP3 INTEGER DEFAULT -1, Kategorie INTEGER, Interpret TEXT(255), \"Size\" INTEGER,"
    " \"Time\" INTEGER DEFAULT 0, Info TEXT(255))",
    "CREATE TABLE Kategories (Nr INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT(255), Parent INTEGER,"
    " \"Size\" INTEGER, \"Date\" TEXT(20), Info TEXT(255), Icon TEXT(255))",
    "CREATE TABLE Links (Nr INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT(255), URL TEXT(255),"
    " Kategorie INTEGER, LastAccess TEXT(20), Info TEXT(255))",
};

const char *const TableNames[] = {"CDFiles", "CDProf", "Favoriten", "Files", "Kategories", "Links"};

// IF NOT EXISTS lets lockAndIndex run on every open of an existing library.
const char *const IndexDefinitions[] = {
    "CREATE INDEX IF NOT EXISTS FilesPath ON Files (Path)",
    "CREATE INDEX IF NOT EXISTS FilesKategorie ON Files (Kategorie)",
    "CREATE INDEX IF NOT EXISTS CDFilesCDNr ON CDFiles (CDNr)",
    "CREATE INDEX IF NOT EXISTS CDFilesFileNr ON CDFiles (FileNr)",
    "CREATE INDEX IF NOT EXISTS LinksKategorie ON Links (Kategorie)",
    "CREATE INDEX IF NOT EXISTS KategoriesParent ON Kategories (Parent)",
};

bool run(QSqlDatabase db, const QString &statement)
{
    QSqlQuery query(db);
    return query.exec(statement);
}

using SqlRun::prepared;

// A template so it serves both QSqlQuery and SqlRun::NativeQuery; callers skip any row with a null
// in the columns they read.
template<typename Query>
bool anyNull(const Query &query, int columns)
{
    for (int i = 0; i < columns; ++i) {
        if (query.isNull(i))
            return true;
    }
    return false;
}

// One column as the engine describes it.
struct Column {
    QString name;
    QString type;
    bool required = false; // NOT NULL without a default value
    int key = 0;           // position in the primary key, 0 for none
};

QList<Column> columnsOf(QSqlDatabase db, const QString &table)
{
    QList<Column> columns;
    QSqlQuery query(db);
    // notnull AND dflt_value IS NULL makes required true only for NOT NULL columns without a
    // default; upper(type) lets types compare regardless of case. A missing table or failed query
    // gives an empty list.
    query.prepare(QStringLiteral("SELECT name, upper(type), \"notnull\" AND dflt_value IS NULL, pk"
                                 " FROM pragma_table_info(?)"));
    query.bindValue(0, table);
    if (!query.exec())
        return columns;
    while (query.next())
        columns.append(
            {query.value(0).toString(), query.value(1).toString(), query.value(2).toBool(), query.value(3).toInt()});
    return columns;
}

// The tables as this program creates them, read once from a new database
// in memory, so the layout is written down only in TableDefinitions.
const QHash<QString, QList<Column>> &ourLayout()
{
    // Built once, on first use. The handle lives in an inner block so it is gone before its
    // connection is dropped. If the tables cannot be created the hash stays empty, and
    // hasUsableLayout then rejects every database.
    static const QHash<QString, QList<Column>> layout = [] {
        const QString connection = QStringLiteral("HitDBLayout");
        QHash<QString, QList<Column>> tables;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(QStringLiteral(":memory:"));
            if (db.open() && LibraryDb::createTables(db)) {
                for (const char *table : TableNames)
                    tables.insert(QLatin1String(table), columnsOf(db, QLatin1String(table)));
            }
        }
        SqlRun::dropConnection(connection);
        return tables;
    }();
    return layout;
}

const Column *findColumn(const QList<Column> &columns, const QString &name)
{
    for (const Column &column : columns) {
        // Case-insensitive, as SQLite treats column names.
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

// Ours are all there, with the same key (an INTEGER key is the engine's
// row number); any other column takes the rows we insert without it.
bool layoutFits(const QList<Column> &ours, const QList<Column> &found)
{
    for (const Column &column : ours) {
        const Column *match = findColumn(found, column.name);
        // Types are compared only for key columns, so a key declared INTEGER must stay INTEGER,
        // while other columns may differ in type.
        if (!match || match->key != column.key || (column.key != 0 && match->type != column.type))
            return false;
    }
    for (const Column &column : found) {
        // Example: an extra column declared NOT NULL with no default, or one that is part of the
        // primary key, makes the table unusable, since our inserts would not fill it.
        if (!findColumn(ours, column.name) && (column.required || column.key != 0))
            return false;
    }
    return true;
}

} // namespace

QSqlDatabase HitDB()
{
    // false: the named connection is returned without being opened.
    return QSqlDatabase::database(QLatin1String(HitDBConnection), false);
}

QString fieldText(const QString &value, int size)
{
    // Cuts to the first size characters; a shorter text, or a negative size, comes back whole.
    return value.left(size);
}

Transaction::Transaction(QSqlDatabase db)
    : m_db(db)
    , m_active(db.isOpen() && db.transaction())
{
    if (!m_active)
        m_lastError = SqlRun::connectionError(db);
}

Transaction::~Transaction()
{
    // Anything not committed is rolled back when the object goes away, including on an early
    // return.
    if (m_active)
        m_db.rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    // Cleared before committing so a failed commit is rolled back here and not again by the
    // destructor.
    m_active = false;
    if (m_db.commit())
        return true;
    m_lastError = SqlRun::connectionError(m_db);
    m_db.rollback();
    return false;
}

namespace LibraryDb {

bool createTables(QSqlDatabase db)
{
    for (const char *definition : TableDefinitions) {
        if (!run(db, QLatin1String(definition)))
            return false;
    }
    return true;
}

bool fillDefaultRows(QSqlDatabase db, const QStringList &categoryNames, const QString &date,
                     const QString &currentCdName)
{
    QSqlQuery category(db);
    category.prepare(QStringLiteral("INSERT INTO Kategories (Name, Parent, \"Size\", \"Date\", Info, Icon)"
                                    " VALUES (?, 0, 0, ?, '', '')"));
    // On fresh tables AUTOINCREMENT numbers the categories 1, 2, … in list order and the CD row 1,
    // which is what holdsOnlyDefaultRows expects.
    for (const QString &name : categoryNames) {
        category.bindValue(0, fieldText(name));
        category.bindValue(1, fieldText(date, DateFieldSize));
        if (!category.exec())
            return false;
    }
    QSqlQuery cd(db);
    cd.prepare(QStringLiteral("INSERT INTO CDProf (Name, \"Time\", Burned, Info) VALUES (?, 0, 0, '')"));
    cd.bindValue(0, fieldText(currentCdName));
    return cd.exec();
}

bool hasLibraryTables(QSqlDatabase db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN"
                                   " ('CDFiles','CDProf','Favoriten','Files','Kategories','Links')"))
        || !query.next())
        return false;
    // Counts only these six names, so extra tables don't matter; any missing one makes the count
    // fall short.
    return query.value(0).toInt() == int(std::size(TableNames));
}

bool hasUsableLayout(QSqlDatabase db)
{
    const QHash<QString, QList<Column>> &layout = ourLayout();
    // An empty reference layout, from a failed in-memory build, means no database is judged
    // usable.
    if (layout.size() != int(std::size(TableNames)))
        return false;
    for (auto table = layout.begin(); table != layout.end(); ++table) {
        if (!layoutFits(table.value(), columnsOf(db, table.key())))
            return false;
    }
    return true;
}

bool holdsOnlyDefaultRows(QSqlDatabase db, const QStringList &categoryNames, const QString &currentCdName)
{
    QSqlQuery others(db);
    // Any row in Files, CDFiles, Links or Favoriten means the library was used.
    if (!others.exec(QStringLiteral("SELECT (SELECT count(*) FROM Files) + (SELECT count(*) FROM CDFiles)"
                                    " + (SELECT count(*) FROM Links) + (SELECT count(*) FROM Favoriten)"))
        || !others.next() || others.value(0).toLongLong() != 0)
        return false;
    QSqlQuery categories(db);
    if (!categories.exec(QStringLiteral("SELECT Nr, Name, Parent, Icon, Info FROM Kategories ORDER BY Nr")))
        return false;
    qsizetype found = 0;
    while (categories.next()) {
        // Example with names A and B: rows must be Nr 1 named A and Nr 2 named B, with Parent 0
        // and empty Icon and Info; Size and Date are not checked, and a third row fails. A NULL
        // Icon or Info reads as empty text and passes.
        if (found >= categoryNames.size() || categories.value(0).toLongLong() != found + 1
            || categories.value(1).toString() != categoryNames[found] || categories.value(2).toLongLong() != 0
            || !categories.value(3).toString().isEmpty() || !categories.value(4).toString().isEmpty())
            return false;
        ++found;
    }
    if (found != categoryNames.size())
        return false;
    QSqlQuery images(db);
    if (!images.exec(QStringLiteral("SELECT Nr, Name, Burned, \"Time\", Info FROM CDProf")) || !images.next())
        return false;
    // Exactly one CD row must remain, numbered 1, with the current name, not burned, and with no
    // time or info.
    const bool onlyCurrentCd = images.value(0).toLongLong() == 1 && images.value(1).toString() == currentCdName
        && images.value(2).toLongLong() == 0 && images.value(3).toLongLong() == 0
        && images.value(4).toString().isEmpty();
    return onlyCurrentCd && !images.next();
}

bool passesQuickCheck(QSqlDatabase db)
{
    QSqlQuery query(db);
    // quick_check(1) stops at the first problem and returns the single row ok when none is found.
    return query.exec(QStringLiteral("PRAGMA quick_check(1)")) && query.next()
        && query.value(0).toString() == QLatin1String("ok");
}

bool lockAndIndex(QSqlDatabase db)
{
    // Write-ahead logging: a commit costs no sync, and with the exclusive
    // lock no shared-memory index is made; the file stays consistent after
    // a crash at any moment.
    QSqlQuery journal(db);
    if (!journal.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !journal.next()
        || journal.value(0).toString() != QLatin1String("wal"))
        return false;
    journal.finish();
    if (!run(db, QStringLiteral("PRAGMA synchronous=NORMAL")) || !run(db, QStringLiteral("BEGIN EXCLUSIVE")))
        return false;
    // All indexes are built in one exclusive transaction, rolled back when any of them fails.
    for (const char *definition : IndexDefinitions) {
        if (!run(db, QLatin1String(definition))) {
            run(db, QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    return run(db, QStringLiteral("COMMIT"));
}

bool createCDOptionsTable(QSqlDatabase db)
{
    Transaction transaction(db);
    // Without an active transaction nothing runs; a failed CREATE returns early and the destructor
    // rolls back.
    return transaction.active()
        && run(db,
               QStringLiteral("CREATE TABLE IF NOT EXISTS CDOptions (CDNr INTEGER PRIMARY KEY,"
                              " TrackPause INTEGER NOT NULL, \"Level\" INTEGER NOT NULL)"))
        && transaction.commit();
}

qint32 countFiles()
{
    QSqlQuery query = prepared(QStringLiteral("SELECT count(*) FROM Files"));
    // A failed query counts as zero, the same as an empty table.
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toInt();
}

bool visitFilePaths(const std::function<bool(qint32, const QByteArray &)> &visit)
{
    // The path is cast to BLOB so the visitor gets its stored bytes without text conversion.
    SqlRun::NativeQuery query(QStringLiteral("SELECT Nr, CAST(Path AS BLOB) FROM Files"));
    if (!query.isValid())
        return false;
    while (query.next()) {
        // A false from the visitor stops the walk but still returns true; false means only that
        // the query could not run.
        if (!visit(query.value(0).toInt(), query.value(1).toBytes()))
            break;
    }
    return true;
}

bool deleteFiles(const QList<qint32> &numbers)
{
    QSqlQuery file = prepared(QStringLiteral("DELETE FROM Files WHERE Nr=?"));
    QSqlQuery tracks = prepared(QStringLiteral("DELETE FROM CDFiles WHERE FileNr=?"));
    // Each number loses its file row and its tracks; the first failure stops the loop, with
    // earlier numbers already deleted unless a surrounding transaction rolls back.
    for (qint32 nr : numbers) {
        file.bindValue(0, nr);
        tracks.bindValue(0, nr);
        if (!file.exec() || !tracks.exec())
            return false;
    }
    return true;
}

bool refreshCDImages()
{
    // Renumbers Pos to 1, 2, … within each CD in order of the old Pos, ties by rowid, writing only
    // rows that change. Example: Pos 2, 5, 5 on rowids 10, 11, 12 become 1, 2, 3.
    QSqlQuery positions =
        prepared(QStringLiteral("UPDATE CDFiles SET Pos = t.k FROM (SELECT rowid AS r, row_number() OVER"
                                " (PARTITION BY CDNr ORDER BY Pos, rowid) AS k FROM CDFiles) AS t"
                                " WHERE CDFiles.rowid = t.r AND CDFiles.Pos IS NOT t.k"));
    // Each CD's Time becomes the sum of its files' times; coalesce gives 0 to a CD with no files.
    QSqlQuery times = prepared(
        QStringLiteral("UPDATE CDProf SET \"Time\" = (SELECT coalesce(sum(f.\"Time\"), 0) FROM CDFiles c, Files f"
                       " WHERE c.CDNr = CDProf.Nr AND f.Nr = c.FileNr)"));
    return positions.exec() && times.exec();
}

std::optional<qint32> fileNumberByPath(const QString &path)
{
    // LIMIT 1: when several rows share the path, whichever the engine returns first is used.
    QSqlQuery query = prepared(QStringLiteral("SELECT Nr FROM Files WHERE Path=? LIMIT 1"));
    query.bindValue(0, path);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

std::optional<FileNaming> fileNamingByPath(const QString &path)
{
    QSqlQuery query =
        prepared(QStringLiteral("SELECT Nr, Title, Interpret, Time, Kategorie FROM Files WHERE Path=? LIMIT 1"));
    query.bindValue(0, path);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return FileNaming{query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                      query.value(3).toInt(), query.value(4).toInt()};
}

qint32 countCategoryFiles(qint32 category)
{
    QSqlQuery query = prepared(QStringLiteral("SELECT count(*) FROM Files WHERE Kategorie=?"));
    query.bindValue(0, category);
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toInt();
}

bool visitCategoryFiles(qint32 category, const QString &orderClause, const std::function<void(const FileRow &)> &visit)
{
    // orderClause is appended to the statement as given.
    SqlRun::NativeQuery query(QStringLiteral("SELECT Nr, Title, Path, TypeMP3, Kategorie, Interpret, \"Size\","
                                             " \"Time\", Info FROM Files WHERE Kategorie=?")
                              + orderClause);
    query.bindValue(0, category);
    if (!query.isValid())
        return false;
    query.shareRepeatedTexts(5); // a performer's name comes with many files
    while (query.next()) {
        // Rows with a null in any of the nine columns are skipped.
        if (!anyNull(query, 9))
            visit(SqlRun::fileRow(query));
    }
    return true;
}

bool visitCategoryLinks(qint32 category, const QString &orderClause, const std::function<void(const LinkRow &)> &visit)
{
    QSqlQuery query = prepared(QStringLiteral("SELECT Nr, Name, URL, Kategorie, LastAccess, Info FROM Links"
                                              " WHERE Kategorie=?")
                               + orderClause);
    query.bindValue(0, category);
    if (!query.exec())
        return false;
    while (query.next()) {
        if (!anyNull(query, 6))
            visit(SqlRun::linkRow(query));
    }
    return true;
}

QList<CategoryRow> categoriesByName()
{
    QList<CategoryRow> rows;
    // Nr>1 leaves out the first category; Nr breaks ties between names equal under the collation.
    QSqlQuery query = prepared(QStringLiteral("SELECT Nr, Name, Parent, Icon FROM Kategories WHERE Nr>1"
                                              " ORDER BY Name COLLATE %1, Nr")
                                   .arg(QLatin1String(LibraryCollation)));
    if (!query.exec())
        return rows;
    while (query.next())
        rows.append(SqlRun::categoryRow(query));
    return rows;
}

QList<CDImageRow> cdImages()
{
    QList<CDImageRow> rows;
    QSqlQuery query = prepared(QStringLiteral("SELECT Nr, Name, Burned FROM CDProf ORDER BY Nr"));
    if (!query.exec())
        return rows;
    while (query.next())
        rows.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt() != 0});
    return rows;
}

} // namespace LibraryDb
