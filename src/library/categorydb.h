#pragma once

#include "library/librarydb.h"

#include <QList>
#include <QString>
#include <optional>

// The category operations' data access: every statement of moving, merging,
// deleting and re-filing lives here, every value a bound parameter. UI
// thread only; callers hold a Transaction around multi-statement changes.
namespace CategoryDb {

// The native error number of the last failing statement here.
int lastError();

std::optional<CategoryRow> category(qint32 nr);
// A category under parent whose name equals name in the library's text
// comparison (case-insensitive), other than exceptNr; the first by Nr.
std::optional<qint32> childByName(qint32 parent, const QString &name, qint32 exceptNr = 0);
QList<qint32> children(qint32 parent);
// node is root itself or lies below it, by the stored parents.
bool isInSubtree(qint32 node, qint32 root);
// root and every category below it.
QList<qint32> subtree(qint32 root);

bool setParent(qint32 nr, qint32 parent);
bool rename(qint32 nr, const QString &name);
std::optional<qint32> insert(const QString &name, qint32 parent, const QString &date);
// Files and links of one category go to another; the category row goes.
bool mergeInto(qint32 from, qint32 to);
// The categories go; their files go to category 1, their links and the
// links' favourites are deleted.
bool deleteCategories(const QList<qint32> &numbers);

// The category a file or link is filed in; nullopt when there is no such row.
std::optional<qint32> fileCategory(qint32 fileNr);
std::optional<qint32> linkCategory(qint32 linkNr);
bool setFileCategory(qint32 fileNr, qint32 category);
bool setLinkCategory(qint32 linkNr, qint32 category);
std::optional<qint32> linkByUrl(const QString &url);
std::optional<qint32> insertLink(const QString &name, const QString &url, qint32 category, const QString &date);

// Deleting entries: a link with its favourite, a file with every track of
// it on any image, files given together. deleteFiles reports the images
// that lost tracks.
bool deleteLink(qint32 nr);
bool deleteFiles(const QList<qint32> &numbers, QList<qint32> &touchedImages);
bool deleteTrackAt(qint32 cdNr, qint32 pos);

} // namespace CategoryDb
