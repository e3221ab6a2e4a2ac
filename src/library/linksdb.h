#pragma once

#include "library/librarydb.h"

#include <QList>
#include <QString>
#include <optional>

// Data access of links, favourites and entry renaming: every statement here
// binds its values. Where several rows match, the first by Nr counts.
namespace LinksDb {

// The native error number of the last failing statement here.
int lastError();

// Targets of the favourites the menu shows (Type 3), in table order.
QList<QString> favoriteTargets();
// Whether a favourite exists for an entry key ("lnk" + Nr).
bool hasFavorite(const QString &key);
// Any favourite at all (of every type).
bool hasAnyFavorite();
// Marks an entry as a favourite link (Type 3) under the table's next Nr.
bool addFavorite(const QString &key, const QString &target);
bool removeFavorite(const QString &key);
bool removeAllFavorites();

// The first link of that name.
std::optional<qint32> linkNrByName(const QString &name);
std::optional<QString> linkUrl(qint32 nr);
bool setLastAccess(qint32 nr, const QString &date);

// Renames: a file's Title by its path, a link's Name by its old name, and a
// favourite's Target by its old text. False only on a failing statement.
bool renameFileTitle(const QString &path, const QString &title);
bool renameLink(const QString &oldName, const QString &newName);
bool renameFavoriteTarget(const QString &oldTarget, const QString &newTarget);

} // namespace LinksDb
