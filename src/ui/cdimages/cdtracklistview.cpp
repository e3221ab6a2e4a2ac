/*
 * QTreeView over its own CDTrackListModel, created in the constructor with the view as its parent.
 * showImage reloads the given collection, hands it to the model, gives spare width to the title
 * column and publishes the model's total length to cdImageState. The selection helpers map the
 * view's selected rows to track places through the model.
 */
#include "ui/cdimages/cdtracklistview.h"

#include "cdimages/cdimagestate.h"
#include "cdimages/cdpanerefresh.h"
#include "ui/cdimages/cdtracklistmodel.h"
#include "ui/core/sparecolumn.h"
#include "ui/core/windowroutines.h"

#include <QHeaderView>
#include <QStyle>

CDTrackListView::CDTrackListView(qint16 titleText, QWidget *parent)
    : QTreeView(parent)
    , m_tracks(new CDTrackListModel(titleText, this))
{
    setModel(m_tracks);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The first six pane widths in twips; column 0 is then widened for its check box and icon.
    const int widths[CDTrackListModel::ColumnCount] = {800, 1500, 800, 800, 1500, 5000};
    for (int column = 0; column < CDTrackListModel::ColumnCount; ++column)
        setColumnWidth(column, twipsToPixels(widths[column]));
    // The position shares its column with the check box and the type icon.
    const QStyle *look = style();
    setColumnWidth(0,
                   columnWidth(0) + look->pixelMetric(QStyle::PM_IndicatorWidth)
                       + look->pixelMetric(QStyle::PM_SmallIconSize)
                       + 2 * look->pixelMetric(QStyle::PM_FocusFrameHMargin));
    WidenColumnsToHeaders(this);
}

int CDTrackListView::rowCount() const
{
    return m_tracks->rowCount();
}

void CDTrackListView::showImage(const std::shared_ptr<HitSoundCollection> &tracks, qint32 cdNr)
{
    // tracks is dereferenced, so it must not be null.
    LoadImageTracks(*tracks, cdNr, "LoadCDTracks");
    m_tracks->show(tracks);
    GiveSpareWidthTo(this, 1);
    // The total is read from the model only after show(), so it covers the freshly loaded tracks.
    cdImageState().TargetCDTotal = m_tracks->totalMs();
}

QList<int> CDTrackListView::selectedRows() const
{
    return SelectedRows(this);
}

QList<CDTrackPlace> CDTrackListView::selectedPlaces() const
{
    QList<CDTrackPlace> places;
    // Places follow the order SelectedRows returns; a row without a track adds a default place.
    for (int row : selectedRows())
        places.append(m_tracks->place(row));
    return places;
}

int CDTrackListView::chosenRow() const
{
    return ChosenRow(this);
}

void CDTrackListView::selectRow(int row)
{
    SelectOnlyRow(this, row);
}
