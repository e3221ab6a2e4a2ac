#pragma once

#include "cdimages/cdimageservice.h"
#include "library/hitsoundcollection.h"

#include <QList>
#include <QTreeView>
#include <memory>

class CDTrackListModel;

// A list of a CD image's tracks over its track model (the CD pane's
// "lstBrenner", the CD-full window's): loading an image, and the rows and
// places the user chose.
class CDTrackListView : public QTreeView {
    Q_OBJECT
public:
    // titleText: the title column's caption.
    explicit CDTrackListView(qint16 titleText, QWidget *parent = nullptr);

    CDTrackListModel *tracks() const { return m_tracks; }
    int rowCount() const;

    // Loads the tracks of image cdNr into tracks anew and shows them; sets
    // TargetCDTotal.
    void showImage(const std::shared_ptr<HitSoundCollection> &tracks, qint32 cdNr);

    QList<int> selectedRows() const;
    // The places of the selected tracks, in list order.
    QList<CDTrackPlace> selectedPlaces() const;
    int chosenRow() const;
    void selectRow(int row);

private:
    CDTrackListModel *m_tracks;
};
