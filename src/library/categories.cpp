#include "library/categories.h"

#include "audio/playlisttracks.h"
#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/cdimagestore.h"
#include "core/debuglog.h"
#include "core/fileroutines.h"
#include "core/texts.h"
#include "core/windowroutines.h"
#include "library/categorydb.h"
#include "library/diskremoval.h"
#include "library/hitcollection.h"
#include "library/itemkeys.h"
#include "library/librarystate.h"
#include "library/playbackhooks.h"
#include "mainwindow/frmmain.h"
#include "platform/messagebox.h"
#include "ui/library/categorytree.h"
#include "ui/library/libraryviews.h"
#include "ui/library/links.h"

#include <QSet>
#include <QTreeWidget>

namespace {

constexpr int CDFileNrColumn = 6; // the file number of a CD pane track

void logFailure(const char *operation)
{
    WriteLog(QStringLiteral("!!! %1 failed - Err = %2").arg(QLatin1String(operation)).arg(CategoryDb::lastError()));
}

bool digitsOnly(const QString &text)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QSet<QString> selectedKeys(const QTreeWidget *list)
{
    QSet<QString> keys;
    if (!list)
        return keys;
    for (const QTreeWidgetItem *item : list->selectedItems())
        keys.insert(item->text(KeyColumn));
    return keys;
}

enum class Move { Done, Refused, Failed };

Move moveCategory(const QString &target, const QString &kategorie, qint32 *survivor)
{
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
    if (sourceNr == 1 || !digitsOnly(target)) {
        WriteLog(QStringLiteral("MoveCat2Cat: refused '") + kategorie + QStringLiteral("' to '") + target
                 + QLatin1Char('\''));
        return Move::Refused;
    }
    const qint32 targetNr = target.toInt();
    QString targetName;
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
        if (const std::optional<qint32> same = CategoryDb::childByName(targetNr, source->Name, sourceNr)) {
            WriteLog(QStringLiteral("MoveCat2Cat: merge '") + source->Name + QStringLiteral("' into '") + targetName
                     + QLatin1Char('\''));
            WriteLog(QStringLiteral("targetSubNr = ") + QString::number(*same));
            // A snapshot: the recursion moves children away while we walk.
            const QList<qint32> subs = CategoryDb::children(sourceNr);
            for (qint32 sub : subs) {
                WriteLog(QStringLiteral("sourceSubNr = ") + QString::number(sub));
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
    if (!CategoryDb::setParent(sourceNr, targetNr))
        return Move::Failed;
    if (survivor)
        *survivor = sourceNr;
    return Move::Done;
}

// Tracks of the CD image the file list shows, by list position.
bool deleteImageTracks(QTreeWidget *list)
{
    const qint32 image = cdImageState().ShownCDNr;
    if (MessageBox(LoadText(5363), MsgButtons::OkCancel, MsgIcon::Question, LoadText(5335)) != MsgAnswer::Ok)
        return false;
    QList<qint32> positions;
    for (int i = 0, n = list->topLevelItemCount(); i < n; ++i) {
        if (list->topLevelItem(i)->isSelected())
            positions.append(i + 1);
    }
    if (!cdImageService().removeTracksAt(image, positions)) {
        logFailure("DeleteSelection");
        return false;
    }
    return true;
}

// The CD pane's tracks of one file, removed from its image without asking.
void removeFromCDPane(qint32 fileNr)
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    QList<QTreeWidgetItem *> items;
    const QString number = QString::number(fileNr);
    for (int i = 0, n = main->lstBrenner->topLevelItemCount(); i < n; ++i) {
        QTreeWidgetItem *item = main->lstBrenner->topLevelItem(i);
        if (item->text(CDFileNrColumn) == number)
            items.append(item);
    }
    if (!items.isEmpty())
        RemoveTracksFromCD(items, true, 0);
}

} // namespace

qint32 CategoryNumber(const QString &text)
{
    const QString digits = text.startsWith(QLatin1String("Nr:")) ? text.mid(3) : text;
    return digitsOnly(digits) ? digits.toInt() : 0;
}

void MoveSelectionToCategory(HitCollection &collection, qint32 Category, const QTreeWidget *list)
{
    if (Category <= 0 || !CategoryDb::category(Category))
        return;
    const QSet<QString> keys = selectedKeys(list);
    {
        Transaction transaction(HitDB());
        bool ok = transaction.active();
        for (const HitSoundPtr &sound : collection.EnumSounds()) {
            if (ok && sound->Selected() && keys.contains(sound->GetKey())) {
                sound->SetCategory(Category);
                ok = CategoryDb::setFileCategory(sound->ID(), Category);
            }
        }
        for (const HitLinkPtr &link : collection.EnumLinks()) {
            if (ok && link->Selected() && keys.contains(link->GetKey())) {
                link->SetCategory(Category);
                ok = CategoryDb::setLinkCategory(link->ID(), Category);
            }
        }
        if (!(ok && transaction.commit()))
            logFailure("MoveSelectionToCategory");
    }
    if (frmMain *main = MainWindow()) {
        if (QTreeWidgetItem *node = FindNode(main->treKategorie, CategoryNodeKey(Category))) {
            const QSignalBlocker quiet(main->treKategorie);
            main->treKategorie->setCurrentItem(node);
            node->setExpanded(true);
            main->treKategorie->scrollToItem(node);
        }
    }
    library().currentCategory = Category;
    LoadHitCollection();
}

bool MoveCat2Cat(const QString &target, const QString &kategorie, qint32 *survivor)
{
    Transaction transaction(HitDB());
    if (!transaction.active())
        return false;
    const Move result = moveCategory(target, kategorie, survivor);
    if (result == Move::Done && transaction.commit())
        return true;
    if (result != Move::Refused)
        logFailure("MoveCat2Cat");
    return false;
}

bool DeleteCategory(const QTreeWidgetItem *node)
{
    const QString key = ItemKey(node);
    const qint32 nr = key.startsWith(QLatin1String("Nr:")) ? CategoryNumber(key) : 0;
    if (nr <= 1)
        return false;
    bool ok = false;
    {
        Transaction transaction(HitDB());
        const QList<qint32> numbers = CategoryDb::subtree(nr);
        ok = transaction.active() && !numbers.isEmpty() && CategoryDb::deleteCategories(numbers)
            && transaction.commit();
    }
    if (!ok) {
        logFailure("DeleteCategory");
        return false;
    }
    LoadFavorites();
    return true;
}

bool DeleteSelection(QTreeWidget *list, bool fromDisk)
{
    if (!IsPlayComplete())
        sndStop(false);
    const HitCollectionPtr hits = library().colHits;
    frmMain *main = MainWindow();
    if (!list || !hits || !main)
        return false;
    hits->SynchronizeSelection(list);
    const QTreeWidgetItem *node = main->treKategorie->currentItem();
    if (list->topLevelItemCount() == 0 || CountSelected(list) == 0 || !node || !node->parent())
        return false;
    if (ItemKey(node->parent()) == LoadText(7002))
        return deleteImageTracks(list);

    const bool ok = fromDisk ? MessageBox(LoadText(5343), MsgButtons::OkCancel, MsgIcon::Question, LoadText(5344))
                                   == MsgAnswer::Ok
                             : MessageBox(LoadText(5334), MsgButtons::OkCancel, MsgIcon::Question, LoadText(5335))
                                   == MsgAnswer::Ok;
    if (!ok)
        return false;

    // The entries chosen now: selected in the collection and in the list.
    const QSet<QString> keys = selectedKeys(list);
    QList<HitSoundPtr> sounds;
    QList<HitLinkPtr> links;
    for (const HitSoundPtr &sound : hits->EnumSounds()) {
        if (sound->Selected() && keys.contains(sound->GetKey()))
            sounds.append(sound);
    }
    for (const HitLinkPtr &link : hits->EnumLinks()) {
        if (link->Selected() && keys.contains(link->GetKey()))
            links.append(link);
    }

    for (const HitSoundPtr &sound : sounds) {
        sound->StopPlaying(false);
        RemoveFromPlayList(sound->ID());
        removeFromCDPane(sound->ID());
    }

    bool done = false;
    {
        Transaction transaction(HitDB());
        bool good = transaction.active();
        for (const HitLinkPtr &link : links)
            good = good && CategoryDb::deleteLink(link->ID());
        QList<qint32> numbers;
        for (const HitSoundPtr &sound : sounds)
            numbers.append(sound->ID());
        QList<qint32> images;
        good = good && CategoryDb::deleteFiles(numbers, images);
        for (qint32 image : images)
            good = good && cdImageService().settleTracks(image);
        done = good && transaction.commit();
        if (done)
            cdImageService().reportChanged(images);
    }
    if (!done) {
        logFailure("DeleteSelection");
        LoadHitCollection();
        return false;
    }
    // Files leave the disk only once the library no longer lists them.
    if (fromDisk) {
        QStringList paths;
        for (const HitSoundPtr &sound : sounds)
            paths.append(sound->path());
        RemoveSoundFilesFromDisk(paths);
    }
    if (!links.isEmpty())
        LoadFavorites();
    LoadHitCollection();
    return true;
}
