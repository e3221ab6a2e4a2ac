#include "ui/audio/nowplayingmarks.h"

#include "library/hitsoundcollection.h"
#include "ui/core/itemkeys.h"
#include "ui/core/listicons.h"

#include <QTreeWidget>

void MarkListItem(QTreeWidget *list, const QString &key, const QString &image, bool scrollTo)
{
    if (!list)
        return;
    QTreeWidgetItem *marked = nullptr;
    for (int i = 0, n = list->topLevelItemCount(); i < n; ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        if (ItemKey(item) != key)
            continue;
        SetItemImage(item, image);
        marked = item;
    }
    if (marked && scrollTo)
        list->scrollToItem(marked);
}

void ClearNowPlayingMarks(QTreeWidget *list, const HitSoundCollection *tracks)
{
    if (!list || !tracks)
        return;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        if (ItemImage(item) != QLatin1String("aktTrack"))
            continue;
        if (const HitSoundPtr track = tracks->item(ItemKey(item)))
            SetItemImage(item, track->TypeMP3() ? QStringLiteral("mp3") : QStringLiteral("wav"));
    }
}
