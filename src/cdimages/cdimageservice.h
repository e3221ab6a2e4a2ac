#pragma once

#include "cdimages/cdimagesdb.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <optional>

// A track of an image as a list shows it: its place and its file.
struct CDTrackPlace {
    qint32 position = 0;
    qint32 fileNr = 0;
};

// The rules of the stored CD images, kept in one place for every front end.
// Each change is one transaction; after a committed change the service says
// what changed, and the windows refresh themselves from its signals. A
// refused or failed change leaves the images as they were and says nothing.
// UI thread only.
class CdImageService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    enum class NameResult { Done, Empty, Taken, Failed };

    struct Created {
        NameResult result = NameResult::Failed;
        qint32 nr = 0;
    };
    // A new empty image, dated today, under a cleaned name that no image
    // has yet.
    Created createImage(const QString &name);

    struct Appended {
        bool ok = false; // false: unknown image or the store failed
        qint32 added = 0;
        bool refused = false; // files beyond a CD's 99 tracks were left out
    };
    // Appends the files as tracks after the image's last one, as many as a
    // CD still takes.
    Appended appendTracks(qint32 nr, const QList<qint32> &fileNrs);

    // Removes each given track at its own place; a place that no longer holds
    // that file falls back to the file's first remaining occurrence, a file
    // not on the image is passed over. False when the change failed.
    bool removeTracks(qint32 nr, const QList<CDTrackPlace> &places);
    // Removes the tracks at the given positions (1 = first).
    bool removeTracksAt(qint32 nr, const QList<qint32> &positions);
    // The track at position from goes to position to; the others close up.
    bool moveTrack(qint32 nr, qint32 from, qint32 to);

    // Stores tracks with their sound options under a name: a new image, or
    // over the image of that name (never the current CD's). emptyCurrent
    // empties the current CD in the same transaction, its options back to the
    // defaults. The saved image's Nr, or nullopt.
    std::optional<qint32> saveImage(const QString &name, const QList<CDTrackEntry> &tracks, const CdOptions &options,
                                    bool burned, const QString &date, bool emptyCurrent);
    // A new name for an image; with unique, Taken when another image has it.
    NameResult renameImage(qint32 nr, const QString &name, bool unique);
    // Deletes an archived image with its tracks and options; the current CD
    // is only emptied, its options back to the defaults.
    bool deleteImage(qint32 nr);
    // The image was burned on date; it counts as saved.
    bool markBurned(qint32 nr, const QString &date);

    // Positions 1..n and the image's time, inside the caller's transaction
    // (a change that spans other tables); the caller reports it with
    // reportChanged once committed.
    bool settleTracks(qint32 nr);
    void reportChanged(const QList<qint32> &images);

    // How the image sounds as a whole; the defaults for an image without
    // stored options (or none at all, as a selection of the burn wizard).
    CdOptions options(qint32 nr) const;
    bool setOptions(qint32 nr, const CdOptions &options);
    // The time image nr takes on a disc: with its listed tracks' total and
    // count, or with its stored time and tracks.
    qint64 discTimeMs(qint32 nr, qint64 tracksMs, qsizetype trackCount) const;
    qint64 storedDiscTimeMs(qint32 nr) const;

Q_SIGNALS:
    // An image's tracks, time or name changed.
    void imageChanged(qint32 nr);
    // Images were added, removed or renamed.
    void imagesChanged();
    // An image's sound options changed.
    void optionsChanged(qint32 nr);
    // The CD pane is to show the combo's image anew.
    void paneRefreshRequested();
};

// The one service, made at start-up.
CdImageService &cdImageService();
