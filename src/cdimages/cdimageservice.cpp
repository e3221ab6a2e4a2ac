/*
 * Carries out changes to CD images and signals them to listeners. Changes that span several
 * statements run inside one Transaction on HitDB, and their signals go out only after the commit,
 * once the transaction's block has closed. Track changes end with settleTracks, which renumbers
 * places to 1..n and recomputes the image's Time. The image numbered CurrentCDNr is the working
 * compilation: it is reset rather than deleted, and it cannot be saved onto.
 */
#include "cdimages/cdimageservice.h"

#include "cdimages/cdimagestate.h"
#include "cdimages/cdpanedb.h"
#include "cdimages/disctime.h"
#include "core/debuglog.h"
#include "library/categorydb.h"
#include "library/librarydates.h"

#include <QDate>
#include <QSet>

namespace {

bool imageExists(qint32 nr)
{
    return nr > 0 && CDImagesDb::imageByNr(nr).has_value();
}

} // namespace

CdImageService &cdImageService()
{
    // Built on the first call; every later call returns the same instance.
    static CdImageService service;
    return service;
}

bool CdImageService::settleTracks(qint32 nr)
{
    // The Time is recomputed only when renumbering succeeded.
    return CDImagesDb::renumberTracks(nr) && CDImagesDb::updateImageTime(nr);
}

void CdImageService::reportChanged(const QList<qint32> &images)
{
    for (qint32 nr : images)
        Q_EMIT imageChanged(nr);
}

CdImageService::Created CdImageService::createImage(const QString &name)
{
    if (name.isEmpty())
        return {NameResult::Empty, 0};
    // The name is checked against every image. The new image is unburned and dated today.
    if (CDImagesDb::imageNrByName(name))
        return {NameResult::Taken, 0};
    const std::optional<qint32> nr = CDImagesDb::insertImage(name, false, LibraryDateText(QDate::currentDate()));
    if (!nr)
        return {NameResult::Failed, 0};
    Q_EMIT imagesChanged();
    return {NameResult::Done, *nr};
}

CdImageService::Appended CdImageService::appendTracks(qint32 nr, const QList<qint32> &fileNrs)
{
    Appended result;
    if (!imageExists(nr))
        return result;
    // A CD holds 99 tracks: the ones beyond are refused, not stored.
    const qsizetype room = qMax<qsizetype>(0, CDMaxTracks - CDImagesDb::trackRefs(nr).size());
    // Example: with 95 tracks stored and 6 files given, room is 4, the first 4 files are appended
    // and refused is set. A missing image returns ok false with nothing refused.
    result.refused = fileNrs.size() > room;
    const QList<qint32> taken = fileNrs.mid(0, room);
    // Nothing to add still counts as success, but no signal is sent.
    if (taken.isEmpty()) {
        result.ok = true;
        return result;
    }
    {
        Transaction transaction(HitDB());
        // New places follow the highest stored one, and settleTracks then renumbers them to 1..n.
        qint32 position = CDImagesDb::nextPosition(nr);
        QList<CDTrackEntry> entries;
        entries.reserve(taken.size());
        for (qint32 fileNr : taken)
            entries.append({position++, fileNr, false});
        result.ok =
            transaction.active() && CDImagesDb::insertTracks(nr, entries) && settleTracks(nr) && transaction.commit();
    }
    if (!result.ok)
        return result;
    result.added = qint32(taken.size());
    Q_EMIT imageChanged(nr);
    return result;
}

bool CdImageService::removeTracks(qint32 nr, const QList<CDTrackPlace> &places)
{
    if (!imageExists(nr))
        return false;
    // The rows are listed once before any deletion, and positions are settled only at the end, so
    // each place refers to the positions as they stood at the call. If a place's position holds
    // another file, the first unremoved row of that file is used instead; a place with no such row
    // is skipped.
    const QList<CDFileRef> rows = CDImagesDb::trackRefs(nr);
    QSet<qint64> removedRows;
    bool done = false;
    {
        Transaction transaction(HitDB());
        done = transaction.active();
        for (const CDTrackPlace &place : places) {
            if (!done)
                break;
            const CDFileRef *match = nullptr;
            const int index = place.position - 1;
            if (index >= 0 && index < rows.size() && rows.at(index).FileNr == place.fileNr
                && !removedRows.contains(rows.at(index).rowId))
                match = &rows.at(index);
            for (int i = 0; !match && i < rows.size(); ++i) {
                if (rows.at(i).FileNr == place.fileNr && !removedRows.contains(rows.at(i).rowId))
                    match = &rows.at(i);
            }
            if (!match)
                continue;
            // A failed delete ends the loop, and the transaction is then not committed.
            done = CDImagesDb::deleteTrackRow(match->rowId);
            removedRows.insert(match->rowId);
        }
        // With nothing removed there is no settling and no signal, yet the result is true.
        done = done && (removedRows.isEmpty() || settleTracks(nr)) && transaction.commit();
    }
    if (done && !removedRows.isEmpty())
        Q_EMIT imageChanged(nr);
    return done;
}

bool CdImageService::removeTracksAt(qint32 nr, const QList<qint32> &positions)
{
    if (!imageExists(nr))
        return false;
    if (positions.isEmpty())
        return true;
    {
        Transaction transaction(HitDB());
        bool ok = transaction.active();
        // Positions are the Pos values from before the call, since nothing renumbers between
        // deletions. Each deletion is logged before it runs.
        for (qint32 position : positions) {
            if (!ok)
                break;
            WriteLog(QStringLiteral("delete * from CDFiles where CDNr=%1 and Pos=%2").arg(nr).arg(position));
            ok = CategoryDb::deleteTrackAt(nr, position);
        }
        if (!(ok && settleTracks(nr) && transaction.commit()))
            return false;
    }
    Q_EMIT imageChanged(nr);
    return true;
}

bool CdImageService::moveTrack(qint32 nr, qint32 from, qint32 to)
{
    const qint32 count = imageExists(nr) ? qint32(CDImagesDb::trackRefs(nr).size()) : 0;
    // Both places must lie in 1..count. With 5 tracks, moving 2 to 5 is allowed; 3 to 3 or 0 to 1
    // is not. A missing image has count 0.
    if (from == to || from < 1 || to < 1 || from > count || to > count)
        return false;
    {
        Transaction transaction(HitDB());
        if (!(transaction.active() && CDPaneDb::moveTrack(nr, from, to) && settleTracks(nr) && transaction.commit()))
            return false;
    }
    Q_EMIT imageChanged(nr);
    return true;
}

std::optional<qint32> CdImageService::saveImage(const QString &name, const QList<CDTrackEntry> &tracks,
                                                const CdOptions &options, bool burned, const QString &date,
                                                bool emptyCurrent)
{
    if (name.isEmpty())
        return std::nullopt;
    const std::optional<qint32> existing = CDImagesDb::imageNrByName(name);
    // The current CD is the working compilation, not an archive: saving onto
    // it would copy the tracks over themselves.
    if (existing == CurrentCDNr)
        return std::nullopt;
    std::optional<qint32> nr = existing;
    {
        Transaction transaction(HitDB());
        // In one transaction, a new name gets a new row, while an existing image is marked again.
        // The image's tracks are then replaced wholesale and renumbered in the given order, and
        // its options are stored. With emptyCurrent the current CD is also reset and cleared. Any
        // failed step returns nullopt without a commit.
        if (transaction.active() && !nr)
            nr = CDImagesDb::insertImage(name, burned, date);
        const bool saved = transaction.active() && nr && (!existing || CDImagesDb::markImageSaved(*nr, burned, date))
            && CDImagesDb::deleteTracks(*nr) && CDImagesDb::insertTracks(*nr, tracks) && settleTracks(*nr)
            && CDImagesDb::storeOptions(*nr, options)
            && (!emptyCurrent
                || (CDImagesDb::resetImage(CurrentCDNr) && CDImagesDb::deleteTracks(CurrentCDNr)
                    && CDImagesDb::deleteOptions(CurrentCDNr)))
            && transaction.commit();
        if (!saved)
            return std::nullopt;
    }
    // imagesChanged is sent only when a row was created.
    if (!existing)
        Q_EMIT imagesChanged();
    Q_EMIT optionsChanged(*nr);
    Q_EMIT imageChanged(*nr);
    if (emptyCurrent) {
        Q_EMIT optionsChanged(CurrentCDNr);
        Q_EMIT imageChanged(CurrentCDNr);
    }
    return nr;
}

CdImageService::NameResult CdImageService::renameImage(qint32 nr, const QString &name, bool unique)
{
    if (name.isEmpty())
        return NameResult::Empty;
    if (!imageExists(nr))
        return NameResult::Failed;
    // The image's own number is left out of the check, so renaming to its current name is not
    // Taken.
    if (unique && CDImagesDb::imageNrByName(name, nr))
        return NameResult::Taken;
    if (!CDImagesDb::renameImage(nr, name))
        return NameResult::Failed;
    Q_EMIT imageChanged(nr);
    Q_EMIT imagesChanged();
    return NameResult::Done;
}

bool CdImageService::deleteImage(qint32 nr)
{
    if (!imageExists(nr))
        return false;
    const bool current = nr == CurrentCDNr;
    {
        Transaction transaction(HitDB());
        // The current CD keeps its row, reset to Time 0 and unburned; any other image loses its
        // row. Tracks and options are deleted in both cases.
        const bool done = transaction.active()
            && (current ? CDImagesDb::resetImage(nr) : CDImagesDb::deleteImageRow(nr)) && CDImagesDb::deleteTracks(nr)
            && CDImagesDb::deleteOptions(nr) && transaction.commit();
        if (!done)
            return false;
    }
    Q_EMIT optionsChanged(nr);
    // The list of images changes only when a row was deleted.
    if (current)
        Q_EMIT imageChanged(nr);
    else
        Q_EMIT imagesChanged();
    return true;
}

bool CdImageService::markBurned(qint32 nr, const QString &date)
{
    if (!imageExists(nr))
        return false;
    {
        Transaction transaction(HitDB());
        if (!(transaction.active() && CDImagesDb::markImageSaved(nr, true, date) && transaction.commit()))
            return false;
    }
    Q_EMIT imageChanged(nr);
    return true;
}

CdOptions CdImageService::options(qint32 nr) const
{
    // Defaults are used when no options are stored or the query fails.
    return CDImagesDb::imageOptions(nr).value_or(CdOptions{});
}

bool CdImageService::setOptions(qint32 nr, const CdOptions &options)
{
    if (!imageExists(nr) || !CDImagesDb::storeOptions(nr, options))
        return false;
    Q_EMIT optionsChanged(nr);
    return true;
}

qint64 CdImageService::discTimeMs(qint32 nr, qint64 tracksMs, qsizetype trackCount) const
{
    return DiscTimeMs(tracksMs, trackCount, options(nr).trackPause);
}

qint64 CdImageService::storedDiscTimeMs(qint32 nr) const
{
    const std::optional<CDProfRow> image = CDImagesDb::imageByNr(nr);
    // Uses the stored Time and the number of track rows. A missing image gives 0.
    return image ? discTimeMs(nr, image->Time, CDImagesDb::trackRefs(nr).size()) : 0;
}
