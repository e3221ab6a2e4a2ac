#pragma once

#include "cdimages/cdimagesdb.h"
#include "cdimages/cdimageservice.h"
#include "library/hitsoundcollection.h"

#include "ui/core/markedrowsmodel.h"

#include <QIcon>
#include <QList>
#include <memory>
#include <vector>

// The tracks of a CD image as rows (the CD pane, the CD-full window), read
// from the collection they were loaded into. Columns: "Nr." with the
// normalize check box and the type icon, title, time, size, performer,
// category. Column 0 carries the track's key (ItemKeyRole) and the key of
// its image (ItemImageRole); a key such as "s10027" cannot tell a track's
// place and file apart, place() does.
class CDTrackListModel : public MarkedRowsModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 6;

    // titleText: the title column's caption (5077 in the pane, 4069 in the
    // CD-full window).
    explicit CDTrackListModel(qint16 titleText, QObject *parent = nullptr);

    // Shows the tracks in their collection order; after each load of the
    // collection it is shown again.
    void show(std::shared_ptr<HitSoundCollection> tracks);
    void clear();

    HitSoundPtr track(int row) const;
    CDTrackPlace place(int row) const;
    qint32 totalMs() const;

    // Sets the check marks of every row; the stored flags are the caller's.
    void setAllChecked(bool checked);

    // The row a drag would drop onto is highlighted (-1: none).
    void setDropRow(int row);
    // Every row's tip (5224 in the pane); none by default.
    void setRowTip(const QString &tip) { m_rowTip = tip; }

    QList<int> rowsOfKey(const QString &key) const override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Numbers sort as numbers, other texts as text.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

Q_SIGNALS:
    // The user ticked or cleared a row's check box.
    void checkToggled(int row, bool checked);

protected:
    QString ownImage(int row) const override;

private:
    const HitSound *sound(int row) const;
    QString text(const HitSound &sound, int column) const;

    std::shared_ptr<HitSoundCollection> m_tracks;
    std::vector<int> m_rows; // indexes into the collection, in list order
    qint16 m_titleText;
    int m_dropRow = -1;
    QString m_rowTip;
    QIcon m_mp3, m_wav;
};
