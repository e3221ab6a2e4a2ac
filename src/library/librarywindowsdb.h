#pragma once

#include "library/librarydb.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Data access of the search, property and import windows: every statement
// binds its values. UI thread only.
namespace LibraryWindowsDb {

// The native error number of the last failing statement here.
int lastError();

// A search hit: the file and the name of its category (empty when the
// category is gone).
struct SearchHit {
    FileRow file;
    QString categoryName;
};

enum class SearchField { Title, Interpret, Time };

// The key as a LIKE pattern matching it anywhere, with %, _ and \ literal.
QString ContainsPattern(const QString &key);

// Files whose title or performer contain the key (the library's LIKE:
// case-insensitive for all of Unicode, ´ and ' alike), by that field
// ascending; or files shorter than timeLimit ms, longest first. False on a
// database error (the hits so far were visited).
bool searchFiles(SearchField field, const QString &key, qint32 timeLimit,
                 const std::function<void(const SearchHit &)> &visit);
// The time limit of a search for a typed playing time ("m:s"): files up to
// one second longer are found too.
qint32 TimeSearchLimit(const QString &key);

// Property dialogs: the first file with this path, the first link with
// this name, a category's sub-categories by Nr, the CD images holding a file
// (once per track).
std::optional<FileRow> fileByPath(const QString &path);
std::optional<LinkRow> linkByName(const QString &name);
QList<CategoryRow> subCategories(qint32 parent);
std::optional<QString> categoryDate(qint32 nr);
QList<CDImageRow> imagesHoldingFile(qint32 fileNr);

// Writes: false when no row changed or the statement failed.
bool setFileInterpret(qint32 fileNr, const QString &interpret);
bool setCategoryIcon(qint32 nr, const QString &icon);

} // namespace LibraryWindowsDb
