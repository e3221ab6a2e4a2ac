#pragma once

#include "cdimages/cdoptions.h"
#include "library/librarydb.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The CD images' data access: every statement on CDProf and CDFiles of the
// CD image subsystem lives here, every value a bound parameter. UI thread
// only; callers wrap multi-statement changes in a Transaction.

struct CDProfRow {
    qint32 Nr = 0;
    QString Name;
    qint32 Time = 0;
    bool Burned = false;
};

// One track of an image joined with its library file. Position is the
// track's place among the image's rows in stored order (Pos, then row
// order), so rows with gaps or repeated Pos values still get distinct,
// contiguous places.
struct CDTrackRow {
    FileRow file;
    bool Normalize = false;
    qint32 Position = 0;
};

// A row of CDFiles as it is stored, in stored order.
struct CDFileRef {
    qint64 rowId = 0;
    qint32 FileNr = 0;
};

// A track to write: place, file and normalize flag.
struct CDTrackEntry {
    qint32 Pos = 0;
    qint32 FileNr = 0;
    bool Normalize = false;
};

namespace CDImagesDb {

// The statement behind visitTracks, for the trace log.
QString tracksStatement();
bool visitTracks(qint32 cdNr, const std::function<void(const CDTrackRow &)> &visit);

std::optional<CDProfRow> imageByNr(qint32 nr);
// The image's stored Date text; empty when it has none.
std::optional<QString> imageDate(qint32 nr);
// The first image (lowest Nr) whose name equals name in the library's text
// comparison (case-insensitive).
std::optional<qint32> imageNrByName(const QString &name, qint32 exceptNr = 0);

// New image row; its Nr, or nullopt.
std::optional<qint32> insertImage(const QString &name, bool burned, const QString &date);
bool markImageSaved(qint32 nr, bool burned, const QString &date); // date empty: Date unchanged
bool renameImage(qint32 nr, const QString &name);
bool deleteImageRow(qint32 nr);
bool resetImage(qint32 nr); // Time 0, not burned

bool deleteTracks(qint32 cdNr);
bool insertTracks(qint32 cdNr, const QList<CDTrackEntry> &tracks);
QList<CDFileRef> trackRefs(qint32 cdNr);
bool deleteTrackRow(qint64 rowId);
// Positions 1..n in stored order.
bool renumberTracks(qint32 cdNr);
// The place after the image's last track.
qint32 nextPosition(qint32 cdNr);
// Time = the sum of the image's tracks' times (each occurrence counted).
bool updateImageTime(qint32 cdNr);

std::optional<QString> filePath(qint32 fileNr);

// The sound options stored for an image; nullopt when it has none.
std::optional<CdOptions> imageOptions(qint32 nr);
bool storeOptions(qint32 nr, const CdOptions &options);
bool deleteOptions(qint32 nr);

} // namespace CDImagesDb
