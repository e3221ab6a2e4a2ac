/*
 * Builds and reads the QTreeWidget rows that list a CD image's tracks. FillCDTrackList reloads a
 * collection through LoadImageTracks, gives the list the nine columns of SetupCDTrackColumns when
 * it has fewer, creates one TrackItem per track through NewTrackItem and stores the summed
 * milliseconds in the shared cdImageState. Reading goes the other way: TrackRefOf recovers a row's
 * place and file number, and TrackPlacesOf and TrackEntriesOf collect those refs, skipping rows
 * that yield none.
 */
#include "ui/cdimages/cdtrackitems.h"

#include "cdimages/cdimagestate.h"
#include "cdimages/cdpanerefresh.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/hitsound.h"
#include "library/hitsoundcollection.h"
#include "ui/cdimages/cdcombo.h"
#include "ui/core/itemkeys.h"
#include "ui/core/listicons.h"
#include "ui/core/sparecolumn.h"
#include "ui/core/windowroutines.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

void SetupCDTrackColumns(QTreeWidget *list, qint16 titleText)
{
    // A null list is left alone, with no columns set up.
    if (!list)
        return;
    list->setColumnCount(CDListColumns);
    list->setHeaderLabels({QStringLiteral("Nr."), LoadText(titleText), LoadText(4070), LoadText(5373), LoadText(5078),
                           LoadText(4100), QStringLiteral("Nr"), QStringLiteral("Path"), QStringLiteral("Time")});
    // Widths are in twips; a zero width hides the column, so the file number, path and
    // milliseconds columns exist and hold data for TrackRefOf but are never shown.
    const int widths[CDListColumns] = {800, 1500, 800, 800, 1500, 5000, 0, 0, 0};
    for (int column = 0; column < CDListColumns; ++column) {
        list->setColumnWidth(column, twipsToPixels(widths[column]));
        list->setColumnHidden(column, widths[column] == 0);
    }
    // The position shares its column with the check box and the type icon.
    const QStyle *style = list->style();
    // Column 0 gets the check box indicator, a small icon and a focus margin on each side on top
    // of its 800 twips, so the position text is not squeezed by them.
    list->setColumnWidth(0,
                         list->columnWidth(0) + style->pixelMetric(QStyle::PM_IndicatorWidth)
                             + style->pixelMetric(QStyle::PM_SmallIconSize)
                             + 2 * style->pixelMetric(QStyle::PM_FocusFrameHMargin));
    WidenColumnsToHeaders(list);
}

bool TrackItem::operator<(const QTreeWidgetItem &other) const
{
    // Without a tree the first column is compared. When both cells parse as integers they compare
    // as numbers, so "9" sorts before "10"; a cell such as a formatted time fails the parse and
    // the pair falls back to the base class's text comparison.
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    bool leftNumber = false;
    bool rightNumber = false;
    const qint64 left = text(column).toLongLong(&leftNumber);
    const qint64 right = other.text(column).toLongLong(&rightNumber);
    if (leftNumber && rightNumber)
        return left < right;
    return QTreeWidgetItem::operator<(other);
}

TrackItem *NewTrackItem(const HitSound &sound, const QString &text)
{
    // The caller owns the new item until it is added to a tree.
    auto *item = new TrackItem;
    item->setText(0, text);
    SetItemKey(item, sound.GetKey());
    SetItemImage(item, sound.TypeMP3() ? QStringLiteral("mp3") : QStringLiteral("wav"));
    // The place and file number are stored apart in their own roles, which TrackRefOf reads before
    // anything else.
    item->setData(0, TrackPositionRole, sound.Position());
    item->setData(0, TrackFileRole, sound.ID());
    return item;
}

TrackItemRef TrackRefOf(const QTreeWidgetItem *item)
{
    TrackItemRef ref;
    if (!item)
        return ref;
    // Items made by NewTrackItem always carry the position role, so they are resolved here without
    // parsing any text.
    if (item->data(0, TrackPositionRole).isValid()) {
        ref.position = item->data(0, TrackPositionRole).toInt();
        ref.fileNr = item->data(0, TrackFileRole).toInt();
        ref.valid = true;
        return ref;
    }
    bool positionOk = false;
    bool fileOk = false;
    // Rows with all nine columns read the position from column 0 and the file number from the
    // hidden file number column.
    if (item->columnCount() >= CDListColumns) {
        ref.position = item->text(0).toInt(&positionOk);
        ref.fileNr = item->text(CDFileNrColumn).toInt(&fileOk);
    } else {
        // Otherwise the key is read as 's', two position digits, then the file number: "s10027"
        // gives position 10 and file 27. The size check ensures at least one file digit follows.
        const QString key = ItemKey(item);
        if (key.startsWith(QLatin1Char('s')) && key.size() > 3) {
            ref.position = key.mid(1, 2).toInt(&positionOk);
            ref.fileNr = key.mid(3).toInt(&fileOk);
        }
    }
    // Both numbers must parse; otherwise the ref stays invalid and the collecting functions skip
    // the item.
    ref.valid = positionOk && fileOk;
    return ref;
}

QList<CDTrackPlace> TrackPlacesOf(const QList<QTreeWidgetItem *> &items)
{
    QList<CDTrackPlace> places;
    for (const QTreeWidgetItem *item : items) {
        const TrackItemRef ref = TrackRefOf(item);
        if (ref.valid)
            places.append({ref.position, ref.fileNr});
    }
    return places;
}

QList<CDTrackEntry> TrackEntriesOf(const QTreeWidget *list)
{
    QList<CDTrackEntry> entries;
    if (!list)
        return entries;
    // Only top-level items are read, in their current display order, and the column 0 check state
    // becomes the entry's flag.
    for (int i = 0, n = list->topLevelItemCount(); i < n; ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        const TrackItemRef ref = TrackRefOf(item);
        if (ref.valid)
            entries.append({ref.position, ref.fileNr, item->checkState(0) == Qt::Checked});
    }
    return entries;
}

void LoadCDTracks()
{
    // Fills the pane's shared collection for the combo's selected image; no list widget is
    // touched.
    LoadImageTracks(CDPaneTracks(), SelectedCDNr(), "LoadCDTracks");
}

void FillCDTrackList(QTreeWidget *list, HitSoundCollection &tracks, qint32 cdNr)
{
    if (!list)
        return;
    // The collection is reloaded before the list is cleared, so the rows built below always
    // reflect the fresh load.
    LoadImageTracks(tracks, cdNr, "LoadCDTracks");
    // Repaints stay off while the list is rebuilt and are turned back on only at the very end.
    list->setUpdatesEnabled(false);
    list->clear();
    // A list that already has all columns keeps its headers; otherwise it gets the pane's title
    // caption.
    if (list->columnCount() < CDListColumns)
        SetupCDTrackColumns(list, 5077);
    qint32 total = 0;
    QList<QTreeWidgetItem *> items;
    items.reserve(tracks.Count());
    for (const HitSoundPtr &sound : tracks.NewEnum()) {
        TrackItem *item = NewTrackItem(*sound, sound->GetPosString());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, sound->Checked() ? Qt::Checked : Qt::Unchecked);
        item->setText(1, sound->Title());
        item->setText(2, sound->GetTimeString());
        item->setText(3, sound->GetFileSizeString());
        item->setText(4, sound->Interpret());
        item->setText(5, QString::number(sound->GetCategory()));
        item->setText(CDFileNrColumn, QString::number(sound->ID()));
        item->setText(7, sound->path());
        // Column 2 shows the formatted time while the hidden column 8 keeps the raw milliseconds.
        item->setText(CDTimeMsColumn, QString::number(sound->Time()));
        items.append(item);
        total += sound->Time();
    }
    list->addTopLevelItems(items);
    // After all rows are added, the leftover width goes to the title column.
    GiveSpareWidthTo(list, 1);
    cdImageState().TargetCDTotal = total;
    list->setUpdatesEnabled(true);
}
