/*
 * Sets and clears row images by key in two kinds of list. A view whose model is a MarkedRowsModel
 * hands the work to the model; a QTreeWidget is walked item by item. Any other view, or a null
 * one, is left as it is.
 */
#include "ui/audio/nowplayingmarks.h"

#include "library/hitsoundcollection.h"
#include "ui/core/itemkeys.h"
#include "ui/core/listicons.h"
#include "ui/core/markedrowsmodel.h"

#include <QTreeWidget>

namespace {

const QString NowPlayingImage = QStringLiteral("aktTrack");

} // namespace

void MarkListItem(QAbstractItemView *list, const QString &key, const QString &image, bool scrollTo)
{
    if (auto *rows = list ? qobject_cast<MarkedRowsModel *>(list->model()) : nullptr) {
        rows->markKey(key, image);
        const QList<int> marked = rows->rowsOfKey(key);
        if (!marked.isEmpty() && scrollTo)
            list->scrollTo(rows->index(marked.last(), 0));
        return;
    }
    auto *tree = qobject_cast<QTreeWidget *>(list);
    if (!tree)
        return;
    QTreeWidgetItem *marked = nullptr;
    // Every item with the key gets the image; marked ends as the last one, matching the model
    // branch, which scrolls to the last marked row.
    for (int i = 0, n = tree->topLevelItemCount(); i < n; ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(i);
        if (ItemKey(item) != key)
            continue;
        SetItemImage(item, image);
        marked = item;
    }
    if (marked && scrollTo)
        tree->scrollToItem(marked);
}

void ClearNowPlayingMarks(QAbstractItemView *list, const HitSoundCollection *tracks)
{
    // The model clears by image name, so it needs no track collection.
    if (auto *rows = list ? qobject_cast<MarkedRowsModel *>(list->model()) : nullptr) {
        rows->clearMarks(NowPlayingImage);
        return;
    }
    auto *tree = qobject_cast<QTreeWidget *>(list);
    if (!tree || !tracks)
        return;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(i);
        // A row whose key has no track in tracks keeps the now-playing image.
        if (ItemImage(item) != NowPlayingImage)
            continue;
        if (const HitSoundPtr track = tracks->item(ItemKey(item)))
            SetItemImage(item, track->TypeMP3() ? QStringLiteral("mp3") : QStringLiteral("wav"));
    }
}
