#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The library's data access: every SQL statement of the library lives here,
// every value is a bound parameter. Callers on the UI thread only.

QSqlDatabase HitDB(); // the open library (invalid when closed)
constexpr const char *HitDBConnection = "HitDB";

// Field sizes of the schema; texts are cut to them on write.
constexpr int TextFieldSize = 255;
constexpr int DateFieldSize = 20;
constexpr int FavoriteKeySize = 50;
QString fieldText(const QString &value, int size = TextFieldSize);

// Jet's Boolean: True is stored as -1.
constexpr int StoredTrue = -1;

// Rolls back unless committed; no window events may be processed while open.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    bool active() const { return m_active; }
    bool commit();
    int lastError() const { return m_lastError; } // the engine's number for a failed begin or commit

private:
    QSqlDatabase m_db;
    bool m_active = false;
    int m_lastError = 0;
};

struct FileRow {
    qint32 Nr = 0;
    QString Title;
    QString Path;
    bool TypeMP3 = false;
    qint32 Kategorie = 0;
    QString Interpret;
    qint32 Size = 0;
    qint32 Time = 0;
    QString Info;
};

struct LinkRow {
    qint32 Nr = 0;
    QString Name;
    QString URL;
    qint32 Kategorie = 0;
    QString LastAccess;
    QString Info;
};

struct CategoryRow {
    qint32 Nr = 0;
    QString Name;
    qint32 Parent = 0;
    QString Icon;
};

struct CDImageRow {
    qint32 Nr = 0;
    QString Name;
    bool Burned = false;
};

namespace LibraryDb {

// Schema and set-up of a new file.
bool createTables(QSqlDatabase db);
bool fillDefaultRows(QSqlDatabase db, const QStringList &categoryNames, const QString &date,
                     const QString &currentCdName);
// Checks on an existing file before it is used (reads only).
bool hasLibraryTables(QSqlDatabase db);
// Every column this program uses is there (the keys numbered by the engine),
// and no other column refuses the rows it inserts.
bool hasUsableLayout(QSqlDatabase db);
bool passesQuickCheck(QSqlDatabase db);
// Nothing but the categories and the current CD a new file is given.
bool holdsOnlyDefaultRows(QSqlDatabase db, const QStringList &categoryNames, const QString &currentCdName);
// Holds the file exclusively until the connection closes and adds the
// lookup indexes (they change no behaviour).
bool lockAndIndex(QSqlDatabase db);
// Adds the table of the CDs' sound options (pause, level) to a library from
// before it, in one transaction; a library that has it stays as it is. Its
// statements are the CD images' (CDImagesDb).
bool createCDOptionsTable(QSqlDatabase db);

// The comparison pass. visitFilePaths hands every Files row's number and
// path (as stored, UTF-8) in table order; returning false stops.
qint32 countFiles();
bool visitFilePaths(const std::function<bool(qint32 nr, const QByteArray &path)> &visit);
// Deletes the files and their CD image tracks (inside the caller's transaction).
bool deleteFiles(const QList<qint32> &numbers);
// Renumbers every CD image's tracks 1..n in track order and sets each image's
// Time to the sum of its tracks' times (a file held twice counts twice).
bool refreshCDImages();
std::optional<qint32> fileNumberByPath(const QString &path);
// The number, title, performer, stored length and category of the file at path.
struct FileNaming {
    qint32 nr = 0;
    QString title;
    QString performer;
    qint32 timeMs = 0;
    qint32 category = 0;
};
std::optional<FileNaming> fileNamingByPath(const QString &path);

// The views. orderClause is one of the fixed sort fragments, never input.
// Rows with a NULL in a field the views need are passed over.
qint32 countCategoryFiles(qint32 category); // every row, for sizing what is loaded
bool visitCategoryFiles(qint32 category, const QString &orderClause, const std::function<void(const FileRow &)> &visit);
bool visitCategoryLinks(qint32 category, const QString &orderClause, const std::function<void(const LinkRow &)> &visit);
QList<CategoryRow> categoriesByName(); // every category but 1, by name
QList<CDImageRow> cdImages();          // table order

} // namespace LibraryDb
