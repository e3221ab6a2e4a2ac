/*
 * Moves, merges and deletes categories and re-files entries. Each public operation runs in one
 * Transaction on HitDB. It calls CategoryDb, commits, and only then updates the in-memory entries
 * and tells libraryService which categories, files and links changed. moveCategory does the
 * recursive part of a move. It checks source and target, and when the target already has a child
 * of the same name, it moves the source's children into that child one by one before merging the
 * source's entries into it. Category 1 is never moved or deleted here.
 */
#include "library/categories.h"

#include "core/debuglog.h"
#include "library/categorydb.h"
#include "library/hitcollection.h"
#include "library/libraryservice.h"

#include <QSet>

namespace {

bool digitsOnly(const QString &text)
{
    // More than 9 digits is refused, so toInt cannot overflow a qint32. A sign ("+5", "-3") or any
    // other character also fails.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

enum class Move { Done, Refused, Failed };

Move moveCategory(const QString &target, const QString &kategorie, qint32 *survivor)
{
    // A source that is not plain digits, or is 0, leaves sourceNr at 0 and is refused as not
    // found.
    const qint32 sourceNr = digitsOnly(kategorie) ? kategorie.toInt() : 0;
    const std::optional<CategoryRow> source = sourceNr > 0 ? CategoryDb::category(sourceNr) : std::nullopt;
    if (!source) {
        WriteLog(QStringLiteral("MoveCat2Cat: sourceNr '") + kategorie + QStringLiteral("' not found"));
        return Move::Refused;
    }
    if (QString::number(source->Parent) == target) {
        WriteLog(QStringLiteral("MoveCat2Cat: target is already parent of source"));
        return Move::Refused;
    }
    // Category 1 never moves, and the target must be plain digits, with "0" meaning the top level.
    if (sourceNr == 1 || !digitsOnly(target)) {
        WriteLog(QStringLiteral("MoveCat2Cat: refused '") + kategorie + QStringLiteral("' to '") + target
                 + QLatin1Char('\''));
        return Move::Refused;
    }
    const qint32 targetNr = target.toInt();
    QString targetName;
    // Target 0 skips the existence, subtree and same-name checks. A move to the top level
    // therefore never merges, and targetName stays empty in the log line below.
    if (targetNr != 0) {
        const std::optional<CategoryRow> targetRow = CategoryDb::category(targetNr);
        if (!targetRow) {
            WriteLog(QStringLiteral("MoveCat2Cat: targetNr '") + target + QStringLiteral("' not found"));
            return Move::Refused;
        }
        // A category never goes into itself or below itself.
        if (CategoryDb::isInSubtree(targetNr, sourceNr)) {
            WriteLog(QStringLiteral("MoveCat2Cat: target lies inside source"));
            return Move::Refused;
        }
        targetName = targetRow->Name;
        WriteLog(QStringLiteral("MoveCat2Cat: source = (") + kategorie + QStringLiteral(", ") + source->Name
                 + QStringLiteral("), target = (") + target + QStringLiteral(", ") + targetName + QLatin1Char(')'));
        // Example: moving "Rock" (7) under 3, where 3 already has a "Rock" (9). Every child of 7
        // is moved under 9, merging again where names meet. Then 7's files and links are re-filed
        // into 9, 7 is deleted, and the survivor is 9.
        if (const std::optional<qint32> same = CategoryDb::childByName(targetNr, source->Name, sourceNr)) {
            WriteLog(QStringLiteral("MoveCat2Cat: merge '") + source->Name + QStringLiteral("' into '") + targetName
                     + QLatin1Char('\''));
            WriteLog(QStringLiteral("targetSubNr = ") + QString::number(*same));
            // A snapshot: the recursion moves children away while we walk.
            const QList<qint32> subs = CategoryDb::children(sourceNr);
            for (qint32 sub : subs) {
                WriteLog(QStringLiteral("sourceSubNr = ") + QString::number(sub));
                // The inner moves pass no survivor. A Refused inner move is skipped and the loop
                // goes on; only Failed stops the merge.
                if (moveCategory(QString::number(*same), QString::number(sub), nullptr) == Move::Failed)
                    return Move::Failed;
            }
            if (!CategoryDb::mergeInto(sourceNr, *same))
                return Move::Failed;
            if (survivor)
                *survivor = *same;
            return Move::Done;
        }
    }
    WriteLog(QStringLiteral("MoveCat2Cat: '") + source->Name + QStringLiteral("' not found in '") + targetName
             + QLatin1Char('\''));
    // A plain move keeps the category's number, so it is its own survivor.
    if (!CategoryDb::setParent(sourceNr, targetNr))
        return Move::Failed;
    if (survivor)
        *survivor = sourceNr;
    return Move::Done;
}

} // namespace

void LogCategoryFailure(const char *operation)
{
    WriteLog(QStringLiteral("!!! %1 failed - Err = %2").arg(QLatin1String(operation)).arg(CategoryDb::lastError()));
}

qint32 CategoryNumber(const QString &text)
{
    // "Nr:12" and "12" both give 12; "Nr:", "x" and "-4" give 0.
    const QString digits = text.startsWith(QLatin1String("Nr:")) ? text.mid(3) : text;
    return digitsOnly(digits) ? digits.toInt() : 0;
}

bool RefileSelection(HitCollection &collection, qint32 Category, const QSet<QString> &keys)
{
    // The target must be positive and exist before any transaction is opened.
    if (Category <= 0 || !CategoryDb::category(Category))
        return false;
    // Both lists start with the target, so a size above 1 means at least one entry moved. The old
    // categories are then collected for the notices, repeats included.
    QList<qint32> fileCategories{Category};
    QList<qint32> linkCategories{Category};
    bool ok = false;
    {
        Transaction transaction(HitDB());
        ok = transaction.active();
        for (const HitSoundPtr &sound : collection.EnumSounds()) {
            // Once a statement fails, ok stays false and the remaining entries are passed over
            // without further statements.
            if (ok && sound->Selected() && keys.contains(sound->GetKey())) {
                fileCategories.append(sound->GetCategory());
                ok = CategoryDb::setFileCategory(sound->ID(), Category);
            }
        }
        for (const HitLinkPtr &link : collection.EnumLinks()) {
            if (ok && link->Selected() && keys.contains(link->GetKey())) {
                linkCategories.append(link->GetCategory());
                ok = CategoryDb::setLinkCategory(link->ID(), Category);
            }
        }
        // Commits only when every update succeeded; the closing brace ends the transaction before
        // any in-memory entry changes.
        ok = ok && transaction.commit();
    }
    if (!ok) {
        LogCategoryFailure("MoveSelectionToCategory");
        return false;
    }
    // The entries follow the stored rows only once these are committed.
    for (const HitSoundPtr &sound : collection.EnumSounds()) {
        if (sound->Selected() && keys.contains(sound->GetKey()))
            sound->SetCategory(Category);
    }
    for (const HitLinkPtr &link : collection.EnumLinks()) {
        if (link->Selected() && keys.contains(link->GetKey()))
            link->SetCategory(Category);
    }
    if (fileCategories.size() > 1)
        libraryService().reportFilesMoved(fileCategories);
    if (linkCategories.size() > 1)
        libraryService().reportLinksMoved(linkCategories);
    return true;
}

bool MoveCat2Cat(const QString &target, const QString &kategorie, qint32 *survivor)
{
    Transaction transaction(HitDB());
    if (!transaction.active())
        return false;
    // The caller's survivor is written only after the commit succeeds, never for a move that is
    // refused or fails.
    qint32 holder = 0;
    const Move result = moveCategory(target, kategorie, &holder);
    if (result == Move::Done && transaction.commit()) {
        if (survivor)
            *survivor = holder;
        libraryService().reportCategoriesChanged();
        // A merge filed the entries into the survivor.
        if (holder != CategoryNumber(kategorie)) {
            libraryService().reportFilesMoved({holder});
            libraryService().reportLinksMoved({holder});
        }
        return true;
    }
    // Refused moves already wrote their own log line in moveCategory; only a failed statement or
    // commit logs the database error.
    if (result != Move::Refused)
        LogCategoryFailure("MoveCat2Cat");
    return false;
}

bool DeleteCategoryTree(qint32 nr)
{
    // Numbers of 1 and below are refused before any transaction opens.
    if (nr <= 1)
        return false;
    bool ok = false;
    {
        Transaction transaction(HitDB());
        // The subtree includes nr itself as its seed, so an empty list means the query failed.
        const QList<qint32> numbers = CategoryDb::subtree(nr);
        ok =
            transaction.active() && !numbers.isEmpty() && CategoryDb::deleteCategories(numbers) && transaction.commit();
    }
    if (!ok) {
        LogCategoryFailure("DeleteCategory");
        return false;
    }
    libraryService().reportCategoriesChanged();
    // Files of the deleted categories now sit in category 1 and are reported as moves into 1.
    libraryService().reportFilesMoved({1});
    return true;
}
