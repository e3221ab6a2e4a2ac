/*
 * Carries out library changes through CategoryDb and LinksDb, and emits a signal naming what
 * changed only after the write succeeded; failures are logged with the store's error number. Moves
 * of entries and categories run inside a Transaction, which rolls back when its scope ends
 * uncommitted. The report functions turn lists of touched categories into one signal per distinct
 * category.
 */
#include "library/libraryservice.h"

#include "core/debuglog.h"
#include "library/categorydb.h"
#include "library/librarydates.h"
#include "library/librarydb.h"
#include "library/linksdb.h"

#include <QDate>
#include <QSet>

namespace {

QString today()
{
    return LibraryDateText(QDate::currentDate());
}

void logFailure(const char *operation)
{
    WriteLog(QStringLiteral("!!! %1 failed - Err = %2").arg(QLatin1String(operation)).arg(CategoryDb::lastError()));
}

// Moves each stored entry to category; the categories they came from go to
// sources.
bool refile(const QList<qint32> &numbers, qint32 category, std::optional<qint32> (*current)(qint32),
            bool (*setCategory)(qint32, qint32), QSet<qint32> &sources)
{
    // An entry whose current category cannot be read is skipped. The first failing update stops
    // the loop, so the caller rolls back.
    for (qint32 nr : numbers) {
        const std::optional<qint32> from = current(nr);
        if (!from)
            continue;
        if (!setCategory(nr, category))
            return false;
        sources.insert(*from);
    }
    return true;
}

} // namespace

LibraryService &libraryService()
{
    static LibraryService service;
    return service;
}

bool LibraryService::moveEntries(const QList<qint32> &files, const QList<qint32> &links, qint32 category)
{
    // A category of 0 or below, or a missing one, is refused before any transaction starts.
    if (category <= 0 || !CategoryDb::category(category))
        return false;
    QSet<qint32> fileSources;
    QSet<qint32> linkSources;
    {
        Transaction transaction(HitDB());
        // Links are left untouched if a file update failed, and commit runs only when both loops
        // succeeded.
        const bool ok = transaction.active()
            && refile(files, category, CategoryDb::fileCategory, CategoryDb::setFileCategory, fileSources)
            && refile(links, category, CategoryDb::linkCategory, CategoryDb::setLinkCategory, linkSources)
            && transaction.commit();
        if (!ok) {
            logFailure("MoveEntries");
            return false;
        }
    }
    // The target reloads only if an entry of that kind moved: files from 3 and 4 moved to 7 emit
    // filesChanged for 3, 4 and 7.
    if (!fileSources.isEmpty())
        fileSources.insert(category);
    if (!linkSources.isEmpty())
        linkSources.insert(category);
    for (qint32 nr : std::as_const(fileSources))
        Q_EMIT filesChanged(nr);
    for (qint32 nr : std::as_const(linkSources))
        Q_EMIT linksChanged(nr);
    return true;
}

std::optional<qint32> LibraryService::addLink(const QString &name, const QString &url, qint32 category)
{
    // Both texts are cut to 255 characters; insertLink returns the new row's number, or nothing on
    // failure.
    const std::optional<qint32> nr = CategoryDb::insertLink(name.left(255), url.left(255), category, today());
    if (!nr) {
        logFailure("AddLink");
        return std::nullopt;
    }
    Q_EMIT linksChanged(category);
    return nr;
}

bool LibraryService::markLinkOpened(qint32 nr)
{
    const std::optional<qint32> category = CategoryDb::linkCategory(nr);
    if (!category)
        return false;
    if (!LinksDb::setLastAccess(nr, today())) {
        // This failure is logged with LinksDb's own error number, not through logFailure.
        WriteLog(QStringLiteral("!!! OpenLink failed - Err = %1").arg(LinksDb::lastError()));
        return false;
    }
    Q_EMIT linksChanged(*category);
    return true;
}

LibraryService::NameResult LibraryService::createCategory(const QString &name, qint32 parent)
{
    // Parent 0 is the top level and needs no row; a positive parent must exist.
    if (name.isEmpty() || parent < 0 || (parent > 0 && !CategoryDb::category(parent)))
        return NameResult::Refused;
    if (CategoryDb::childByName(parent, name))
        return NameResult::Taken;
    if (!CategoryDb::insert(name.left(255), parent, today())) {
        logFailure("mnuNeuKat_Click");
        return NameResult::Failed;
    }
    Q_EMIT categoriesChanged();
    return NameResult::Done;
}

LibraryService::NameResult LibraryService::renameCategory(qint32 nr, const QString &name)
{
    // Numbers up to 1 are never looked up, so category 1 comes out Refused.
    const std::optional<CategoryRow> row = nr > 1 ? CategoryDb::category(nr) : std::nullopt;
    if (!row || name.isEmpty())
        return NameResult::Refused;
    if (CategoryDb::childByName(row->Parent, name, nr))
        return NameResult::Taken;
    if (!CategoryDb::rename(nr, name.left(255))) {
        logFailure("treKategorie_AfterLabelEdit");
        return NameResult::Failed;
    }
    Q_EMIT categoriesChanged();
    return NameResult::Done;
}

bool LibraryService::moveCategory(qint32 nr, qint32 parent)
{
    if (nr <= 1 || nr == parent || !CategoryDb::category(nr))
        return false;
    // A parent inside nr's own subtree is refused, since the move would detach the branch into a
    // cycle.
    if (parent != 0 && (!CategoryDb::category(parent) || CategoryDb::isInSubtree(parent, nr)))
        return false;
    Transaction transaction(HitDB());
    if (!(transaction.active() && CategoryDb::setParent(nr, parent) && transaction.commit())) {
        logFailure("mnuKatPaste_Click");
        return false;
    }
    Q_EMIT categoriesChanged();
    return true;
}

void LibraryService::reportFilesMoved(const QList<qint32> &categories)
{
    // The QSet folds duplicates, so each category gets one signal, in no fixed order.
    for (qint32 nr : QSet<qint32>(categories.begin(), categories.end()))
        Q_EMIT filesChanged(nr);
}

void LibraryService::reportLinksMoved(const QList<qint32> &categories)
{
    for (qint32 nr : QSet<qint32>(categories.begin(), categories.end()))
        Q_EMIT linksChanged(nr);
}

void LibraryService::reportCategoriesChanged()
{
    Q_EMIT categoriesChanged();
}
