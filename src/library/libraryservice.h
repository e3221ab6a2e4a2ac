#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <optional>

// The library's changes for every front end: entries re-filed, links added
// and opened, categories made, renamed and moved. Each change is one
// transaction; after a committed change the service says what changed, and
// the windows reload their views from its signals (the library code never
// calls a window). A refused or failed change leaves the library as it was.
// UI thread only.
class LibraryService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Files and links go to category (which must exist). Entries that are
    // no longer stored are passed over. False when the change failed.
    bool moveEntries(const QList<qint32> &files, const QList<qint32> &links, qint32 category);

    // A new link, dated today; names and addresses are cut to 255 characters.
    std::optional<qint32> addLink(const QString &name, const QString &url, qint32 category);
    // The link was opened today.
    bool markLinkOpened(qint32 nr);

    enum class NameResult { Done, Taken, Refused, Failed };
    // A new category under parent (0: the top level), dated today; Taken
    // when a sibling has the name already.
    NameResult createCategory(const QString &name, qint32 parent);
    // Taken when a sibling has the name; a change of case goes through.
    // Category 1 keeps its name (Refused).
    NameResult renameCategory(qint32 nr, const QString &name);

    // Category nr goes under parent (0: the top level) as it is, without
    // merging; never into its own subtree, never category 1.
    bool moveCategory(qint32 nr, qint32 parent);

    // The changes made by the category operations (categories.h), which
    // report through the service once committed.
    void reportFilesMoved(const QList<qint32> &categories);
    void reportLinksMoved(const QList<qint32> &categories);
    void reportCategoriesChanged();

Q_SIGNALS:
    // The tree of categories changed: added, renamed, moved, deleted.
    void categoriesChanged();
    // Files were filed into or out of the category, or changed there.
    void filesChanged(qint32 category);
    // Links were filed into or out of the category, or changed there.
    void linksChanged(qint32 category);
    // A missing file was looked up; removed: it left the library with its
    // CD image tracks. The file list and the CD pane reload either way.
    void missingFileChecked(bool removed);
};

// The one service.
LibraryService &libraryService();
