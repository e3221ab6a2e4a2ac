/*
 * Carries out the main window's move and delete commands for categories and library entries, then
 * refreshes the tree, the favourites and the hit list. The selection is read from the view's
 * selected rows as item keys. An entry counts only when the collection also marks it Selected.
 * DeleteSelection takes one of two paths. For a node under the CD images' top node, it removes
 * tracks from the shown image. Otherwise it deletes sounds and links from the library and, when
 * asked, their files from the disk.
 */
#include "ui/library/categoryactions.h"

#include "audio/playback.h"
#include "audio/playlisttracks.h"
#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/entrydeletion.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "library/categories.h"
#include "library/diskremoval.h"
#include "library/hitcollection.h"
#include "library/librarystate.h"
#include "library/playbackhooks.h"
#include "ui/cdimages/cdimagecommands.h"
#include "ui/cdimages/cdtracklistmodel.h"
#include "ui/core/itemkeys.h"
#include "ui/core/viewselection.h"
#include "ui/core/windowroutines.h"
#include "ui/library/categorytree.h"
#include "ui/library/filelistview.h"
#include "ui/library/libraryviews.h"
#include "ui/library/links.h"
#include "ui/mainwindow/mainwindow.h"

#include <QSet>
#include <QTreeWidget>

namespace {

QSet<QString> selectedKeys(const QAbstractItemView *list)
{
    QSet<QString> keys;
    if (!list)
        return keys;
    // Each row's key comes from ItemKeyRole; equal keys collapse into one entry.
    for (const QModelIndex &row : list->selectionModel()->selectedRows())
        keys.insert(row.data(ItemKeyRole).toString());
    return keys;
}

// Tracks of the CD image the file list shows, by list position.
bool deleteImageTracks(const FileListView *list)
{
    const qint32 image = cdImageState().ShownCDNr;
    if (MessageBox(LoadText(5363), MsgButtons::OkCancel, MsgIcon::Question, LoadText(5335)) != MsgAnswer::Ok)
        return false;
    QList<qint32> positions;
    // The service counts tracks from 1, so list row 0 becomes position 1.
    for (int row : list->selectedRows())
        positions.append(row + 1);
    if (!cdImageService().removeTracksAt(image, positions)) {
        LogCategoryFailure("DeleteSelection");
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
    QList<CDTrackPlace> places;
    const CDTrackListModel *tracks = main->lstBrenner->tracks();
    for (int row = 0, n = tracks->rowCount(); row < n; ++row) {
        // Every row of the CD pane is checked, so a file placed more than once has all its tracks
        // removed.
        if (tracks->place(row).fileNr == fileNr)
            places.append(tracks->place(row));
    }
    if (!places.isEmpty())
        RemoveTracksFromCD(places, true, 0);
}

} // namespace

void MoveSelectionToCategory(HitCollection &collection, qint32 Category, const QAbstractItemView *list)
{
    // The list shows the target while the library reports the move, so it
    // reloads once.
    const qint32 shown = library().currentCategory;
    library().currentCategory = Category;
    // On failure the shown category is restored and the tree is left alone.
    if (!RefileSelection(collection, Category, selectedKeys(list))) {
        library().currentCategory = shown;
        return;
    }
    if (frmMain *main = MainWindow()) {
        if (QTreeWidgetItem *node = FindNode(main->treKategorie, CategoryNodeKey(Category))) {
            // Signals are blocked so that selecting the node does not start a second load of the
            // list.
            const QSignalBlocker quiet(main->treKategorie);
            main->treKategorie->setCurrentItem(node);
            node->setExpanded(true);
            main->treKategorie->scrollToItem(node);
        }
    }
}

bool DeleteCategory(const QTreeWidgetItem *node)
{
    const QString key = ItemKey(node);
    // Keys without the "Nr:" prefix give 0.
    const qint32 nr = key.startsWith(QLatin1String("Nr:")) ? CategoryNumber(key) : 0;
    if (!DeleteCategoryTree(nr))
        return false;
    // Reloaded because deleting the subtree also removes its links' favourites.
    LoadFavorites();
    return true;
}

bool DeleteSelection(FileListView *list, bool fromDisk)
{
    // Playback stops before anything is deleted.
    if (!IsPlayComplete())
        sndStop(false);
    const HitCollectionPtr hits = library().colHits;
    frmMain *main = MainWindow();
    if (!list || !hits || !main)
        return false;
    // Copies the view's selection into the entries' Selected flags before the keys are read.
    hits->SynchronizeSelection(ViewSelection(list));
    const QTreeWidgetItem *node = main->treKategorie->currentItem();
    // Nothing happens for an empty list, no selection, no current node, or a top-level node.
    if (list->rowCount() == 0 || !list->selectionModel()->hasSelection() || !node || !node->parent())
        return false;
    // The parent's key equals the key of the CD images' top node, so the list is showing an
    // image's tracks.
    if (ItemKey(node->parent()) == LoadText(7002))
        return deleteImageTracks(list);

    // Deleting from the disk and deleting only from the library ask with different texts.
    const bool ok = fromDisk
        ? MessageBox(LoadText(5343), MsgButtons::OkCancel, MsgIcon::Question, LoadText(5344)) == MsgAnswer::Ok
        : MessageBox(LoadText(5334), MsgButtons::OkCancel, MsgIcon::Question, LoadText(5335)) == MsgAnswer::Ok;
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

    // Each sound is stopped and taken out of the play list and the CD pane before its row is
    // deleted, so nothing still refers to it.
    for (const HitSoundPtr &sound : sounds) {
        sound->StopPlaying(false);
        RemoveFromPlayList(sound->ID());
        removeFromCDPane(sound->ID());
    }

    QList<qint32> linkNumbers;
    for (const HitLinkPtr &link : links)
        linkNumbers.append(link->ID());
    QList<qint32> fileNumbers;
    for (const HitSoundPtr &sound : sounds)
        fileNumbers.append(sound->ID());
    // On failure the collection is reloaded so the list matches what is stored.
    if (!DeleteEntriesWithTracks(linkNumbers, fileNumbers)) {
        LogCategoryFailure("DeleteSelection");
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
    // Favourites are reloaded only when links were deleted.
    if (!links.isEmpty())
        LoadFavorites();
    LoadHitCollection();
    return true;
}
