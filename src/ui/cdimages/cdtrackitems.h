#pragma once

#include "cdimages/cdimagesdb.h"
#include "cdimages/cdimageservice.h"

#include <QList>
#include <QString>
#include <QTreeWidgetItem>
#include <QtGlobal>

class HitSound;
class HitSoundCollection;
class QTreeWidget;

// Items of the lists that show CD image tracks (the CD pane, the CD-full
// window, the file list showing an image). Each keeps its track's place and
// file number in data roles: a key such as "s10027" cannot tell them apart.
constexpr int TrackPositionRole = Qt::UserRole + 10;
constexpr int TrackFileRole = Qt::UserRole + 11;

// The CD pane's columns: "Nr.", title, time, Mb, performer, category, then
// the hidden file number, path and time in ms.
constexpr int CDListColumns = 9;
constexpr int CDFileNrColumn = 6;
constexpr int CDTimeMsColumn = 8;
// Gives a list the CD pane's columns; the title column's caption is text
// titleText (5077 in the pane, 4069 in the CD-full window).
void SetupCDTrackColumns(QTreeWidget *list, qint16 titleText);

// Sorts numbers as numbers, everything else as text.
class TrackItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override;
};

// A new item for a track with its key, image and place roles.
TrackItem *NewTrackItem(const HitSound &sound, const QString &text);

// What a track item stands for. The place and file come from the roles, else
// from the CD pane's columns, else from a key with two position digits.
struct TrackItemRef {
    qint32 position = 0;
    qint32 fileNr = 0;
    bool valid = false;
};
TrackItemRef TrackRefOf(const QTreeWidgetItem *item);
// The places of the items that stand for a track.
QList<CDTrackPlace> TrackPlacesOf(const QList<QTreeWidgetItem *> &items);

// A list's tracks in list order as they are to be stored: place, file and
// the check mark as the normalize flag. None for no list.
QList<CDTrackEntry> TrackEntriesOf(const QTreeWidget *list);

// Loads CDTracks with the tracks of the image selected in the CD combo.
void LoadCDTracks();
// Fills a track list with the tracks of image cdNr, loaded into tracks
// anew; sets TargetCDTotal.
void FillCDTrackList(QTreeWidget *list, HitSoundCollection &tracks, qint32 cdNr);
