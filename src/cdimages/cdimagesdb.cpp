/*
 * Holds the SQL for CD images: CDProf rows for the images, CDFiles rows for their tracks and
 * CDOptions rows for their sound options, with Files joined in for track data. Each statement is
 * built by prepared on the HitDB connection as a forward-only query with positional parameters.
 * Track order is Pos, then rowid, throughout. renumberTracks and updateImageTime bring Pos and the
 * image's Time back in line after tracks change.
 */
#include "cdimages/cdimagesdb.h"

#include "library/textcollation.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

QSqlQuery prepared(const QString &statement)
{
    QSqlQuery query(HitDB());
    query.setForwardOnly(true);
    query.prepare(statement);
    return query;
}

bool execWith(const QString &statement, const QVariantList &values)
{
    // Binds the values in order to the ? placeholders and returns the result of exec.
    QSqlQuery query = prepared(statement);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    return query.exec();
}

CDProfRow imageFrom(const QSqlQuery &query)
{
    // Expects the columns Nr, Name, Time and Burned in that order. Any nonzero Burned reads as
    // true.
    return {query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt(), query.value(3).toInt() != 0};
}

int storedBool(bool value)
{
    // Written as StoredTrue or 0. Reads in this file take any nonzero value as true.
    return value ? StoredTrue : 0;
}

// A level this program does not know (a newer one's) reads as the default.
LevelMode levelFrom(int stored)
{
    // Peak's own stored value also falls to the default branch, so Peak needs no case of its own.
    switch (stored) {
    case int(LevelMode::Loudness):
        return LevelMode::Loudness;
    case int(LevelMode::Album):
        return LevelMode::Album;
    default:
        return LevelMode::Peak;
    }
}

} // namespace

namespace CDImagesDb {

QString tracksStatement()
{
    // Stored order is Pos, then insertion order; the rank is the place shown.
    return QStringLiteral("SELECT f.Nr, f.Title, f.Path, f.TypeMP3, f.Kategorie, f.Interpret, f.\"Size\","
                          " f.\"Time\", f.Info, t.Normalize, t.k FROM (SELECT FileNr, Normalize,"
                          " row_number() OVER (ORDER BY Pos, rowid) AS k FROM CDFiles WHERE CDNr=?) AS t"
                          " JOIN Files AS f ON f.Nr = t.FileNr ORDER BY t.k");
}

bool visitTracks(qint32 cdNr, const std::function<void(const CDTrackRow &)> &visit)
{
    QSqlQuery query = prepared(tracksStatement());
    query.bindValue(0, cdNr);
    if (!query.exec())
        return false;
    // One row object is reused and each field is overwritten before every visit, so a callback
    // must copy whatever it keeps.
    CDTrackRow row;
    while (query.next()) {
        row.file.Nr = query.value(0).toInt();
        row.file.Title = query.value(1).toString();
        row.file.Path = query.value(2).toString();
        row.file.TypeMP3 = query.value(3).toInt() != 0;
        row.file.Kategorie = query.value(4).toInt();
        row.file.Interpret = query.value(5).toString();
        row.file.Size = query.value(6).toInt();
        row.file.Time = query.value(7).toInt();
        row.file.Info = query.value(8).toString();
        row.Normalize = query.value(9).toInt() != 0;
        row.Position = query.value(10).toInt();
        visit(row);
    }
    // An image with no tracks returns true without a single visit. False comes only from a failed
    // query.
    return true;
}

std::optional<CDProfRow> imageByNr(qint32 nr)
{
    QSqlQuery query = prepared(QStringLiteral("SELECT Nr, Name, \"Time\", Burned FROM CDProf WHERE Nr=?"));
    query.bindValue(0, nr);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return imageFrom(query);
}

std::optional<QString> imageDate(qint32 nr)
{
    QSqlQuery query = prepared(QStringLiteral("SELECT \"Date\" FROM CDProf WHERE Nr=?"));
    query.bindValue(0, nr);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toString();
}

std::optional<qint32> imageNrByName(const QString &name, qint32 exceptNr)
{
    // Nr <> exceptNr lets a rename keep its own name. ORDER BY Nr with LIMIT 1 picks the lowest
    // match.
    QSqlQuery query = prepared(QStringLiteral("SELECT Nr FROM CDProf WHERE Name = ? COLLATE %1 AND Nr <> ?"
                                              " ORDER BY Nr LIMIT 1")
                                   .arg(QLatin1String(LibraryCollation)));
    query.bindValue(0, name);
    query.bindValue(1, exceptNr);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

std::optional<qint32> insertImage(const QString &name, bool burned, const QString &date)
{
    QSqlQuery query = prepared(QStringLiteral("INSERT INTO CDProf (Name, \"Time\", Burned, \"Date\", Info)"
                                              " VALUES (?, 0, ?, ?, '')"));
    query.bindValue(0, fieldText(name));
    query.bindValue(1, storedBool(burned));
    // An empty date is stored as NULL. A new image starts with Time 0 and an empty Info.
    query.bindValue(2, date.isEmpty() ? QVariant() : QVariant(fieldText(date, DateFieldSize)));
    if (!query.exec())
        return std::nullopt;
    return query.lastInsertId().toInt();
}

bool markImageSaved(qint32 nr, bool burned, const QString &date)
{
    if (date.isEmpty())
        return execWith(QStringLiteral("UPDATE CDProf SET Burned=? WHERE Nr=?"), {storedBool(burned), nr});
    return execWith(QStringLiteral("UPDATE CDProf SET Burned=?, \"Date\"=? WHERE Nr=?"),
                    {storedBool(burned), fieldText(date, DateFieldSize), nr});
}

bool renameImage(qint32 nr, const QString &name)
{
    return execWith(QStringLiteral("UPDATE CDProf SET Name=? WHERE Nr=?"), {fieldText(name), nr});
}

bool deleteImageRow(qint32 nr)
{
    return execWith(QStringLiteral("DELETE FROM CDProf WHERE Nr=?"), {nr});
}

bool resetImage(qint32 nr)
{
    // The row stays, with its Name and Date; only Time and Burned are cleared.
    return execWith(QStringLiteral("UPDATE CDProf SET \"Time\"=0, Burned=0 WHERE Nr=?"), {nr});
}

bool deleteTracks(qint32 cdNr)
{
    return execWith(QStringLiteral("DELETE FROM CDFiles WHERE CDNr=?"), {cdNr});
}

bool insertTracks(qint32 cdNr, const QList<CDTrackEntry> &tracks)
{
    QSqlQuery query =
        prepared(QStringLiteral("INSERT INTO CDFiles (CDNr, FileNr, Pos, Normalize) VALUES (?, ?, ?, ?)"));
    // One prepared statement is rebound for each track. The first failure stops the loop with the
    // earlier rows already inserted; undoing them is left to an enclosing transaction. An empty
    // list returns true.
    for (const CDTrackEntry &track : tracks) {
        query.bindValue(0, cdNr);
        query.bindValue(1, track.FileNr);
        query.bindValue(2, track.Pos);
        query.bindValue(3, storedBool(track.Normalize));
        if (!query.exec())
            return false;
    }
    return true;
}

QList<CDFileRef> trackRefs(qint32 cdNr)
{
    QList<CDFileRef> refs;
    QSqlQuery query = prepared(QStringLiteral("SELECT rowid, FileNr FROM CDFiles WHERE CDNr=? ORDER BY Pos, rowid"));
    query.bindValue(0, cdNr);
    // A failed query returns an empty list, the same as an image without tracks.
    if (!query.exec())
        return refs;
    while (query.next())
        refs.append({query.value(0).toLongLong(), query.value(1).toInt()});
    return refs;
}

bool deleteTrackRow(qint64 rowId)
{
    return execWith(QStringLiteral("DELETE FROM CDFiles WHERE rowid=?"), {rowId});
}

bool renumberTracks(qint32 cdNr)
{
    // The rows are ranked by Pos, then rowid, and only rows whose Pos differs from their rank are
    // written; IS NOT also catches a NULL Pos. Example: rows (rowid 5, Pos 1), (rowid 2, Pos 3)
    // and (rowid 7, Pos 3) rank 1, 2 and 3, so only rowid 2 is changed, to Pos 2.
    return execWith(QStringLiteral("UPDATE CDFiles SET Pos = t.k FROM (SELECT rowid AS r, row_number() OVER"
                                   " (ORDER BY Pos, rowid) AS k FROM CDFiles WHERE CDNr=?) AS t"
                                   " WHERE CDFiles.rowid = t.r AND CDFiles.Pos IS NOT t.k"),
                    {cdNr});
}

qint32 nextPosition(qint32 cdNr)
{
    QSqlQuery query = prepared(QStringLiteral("SELECT count(*), coalesce(max(Pos), 0) FROM CDFiles WHERE CDNr=?"));
    query.bindValue(0, cdNr);
    if (!query.exec() || !query.next())
        return 1;
    // Taking both the count and the highest Pos puts the result past every row, even with gaps or
    // repeats. Pos 1, 2, 7 gives 8; Pos 1, 1, 1 gives 4; no rows gives 1. A failed query also
    // gives 1.
    return qMax(query.value(0).toInt(), query.value(1).toInt()) + 1;
}

bool updateImageTime(qint32 cdNr)
{
    // A track whose file has no Files row adds nothing. coalesce makes an empty image 0.
    return execWith(QStringLiteral("UPDATE CDProf SET \"Time\" = (SELECT coalesce(sum(f.\"Time\"), 0)"
                                   " FROM CDFiles AS c JOIN Files AS f ON f.Nr = c.FileNr WHERE c.CDNr = ?)"
                                   " WHERE Nr = ?"),
                    {cdNr, cdNr});
}

std::optional<QString> filePath(qint32 fileNr)
{
    QSqlQuery query = prepared(QStringLiteral("SELECT Path FROM Files WHERE Nr=?"));
    query.bindValue(0, fileNr);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toString();
}

std::optional<CdOptions> imageOptions(qint32 nr)
{
    QSqlQuery query = prepared(QStringLiteral("SELECT TrackPause, \"Level\" FROM CDOptions WHERE CDNr=?"));
    query.bindValue(0, nr);
    if (!query.exec() || !query.next())
        return std::nullopt;
    // Any nonzero TrackPause reads as true.
    return CdOptions{query.value(0).toInt() != 0, levelFrom(query.value(1).toInt())};
}

bool storeOptions(qint32 nr, const CdOptions &options)
{
    // Inserts or updates keyed on CDNr, which needs a unique constraint on that column. The level
    // is stored as the enum's integer.
    return execWith(QStringLiteral("INSERT INTO CDOptions (CDNr, TrackPause, \"Level\") VALUES (?, ?, ?)"
                                   " ON CONFLICT (CDNr) DO UPDATE SET TrackPause=excluded.TrackPause,"
                                   " \"Level\"=excluded.\"Level\""),
                    {nr, storedBool(options.trackPause), int(options.level)});
}

bool deleteOptions(qint32 nr)
{
    return execWith(QStringLiteral("DELETE FROM CDOptions WHERE CDNr=?"), {nr});
}

} // namespace CDImagesDb
