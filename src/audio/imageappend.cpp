/*
 * Appends library files to a stored CD image. The gather callback runs only when the target image
 * exists; files that have been checked are filtered through TracksSuitable. The image's running
 * time goes into the CD image state both before and after the append. When the stored disc time
 * exceeds a CD's capacity, the image is made the current CD and the result is flagged for the
 * caller.
 */
#include "audio/imageappend.h"

#include "audio/preparation.h"
#include "cdimages/cdimagesdb.h"
#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "core/debuglog.h"
#include "core/texts.h"
#include "library/hitcollection.h"
#include "library/librarystate.h"

namespace {

QList<qint32> suitableFiles(const TrackCandidates &candidates)
{
    QList<qint32> files;
    files.reserve(candidates.tracks.size());
    // Unchecked candidates from an archived image are all passed on, with no suitability query.
    if (!candidates.checked) {
        for (const TrackCandidate &track : candidates.tracks)
            files.append(track.fileNr);
        return files;
    }
    // A path the source already read saves a library query per file.
    QList<qint32> numbers;
    QStringList paths;
    for (const TrackCandidate &track : candidates.tracks) {
        numbers.append(track.fileNr);
        paths.append(track.path);
    }
    // TracksSuitable answers per index, in the same order as numbers and paths.
    const QList<bool> suitable = TracksSuitable(numbers, paths);
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (suitable[i])
            files.append(numbers[i]);
    }
    return files;
}

} // namespace

ImageAppendResult AppendToImage(qint32 target, const QString &targetKey, const std::function<TrackCandidates()> &gather)
{
    CDImageState &state = cdImageState();
    // The total is reset first, so a missing image leaves 0 rather than an older image's time.
    state.TargetCDTotal = 0;
    const std::optional<CDProfRow> image = CDImagesDb::imageByNr(target);
    if (!image) {
        WriteLog(QStringLiteral("AddToCD: no CD image ") + targetKey);
        return {};
    }
    state.TargetCDTotal = image->Time;
    const CdImageService::Appended appended = cdImageService().appendTracks(target, suitableFiles(gather()));
    // The image is read again so that the total includes the tracks just appended.
    if (const std::optional<CDProfRow> stored = CDImagesDb::imageByNr(target))
        state.TargetCDTotal = stored->Time;
    WriteLog(QStringLiteral("AddToCD: ") + QString::number(appended.added) + QStringLiteral(" tracks to ") + targetKey
             + QStringLiteral(", total ") + QString::number(state.TargetCDTotal));
    ImageAppendResult result;
    result.added = appended.added;
    result.refused = appended.refused;
    // When the image runs over capacity, it becomes the current CD in the form "CD:<number>".
    if (cdImageService().storedDiscTimeMs(target) > CDCapacityMs()) {
        result.overCapacity = true;
        state.currentCD = QStringLiteral("CD:") + QString::number(target);
    }
    return result;
}

TrackCandidates SelectedFileListTracks()
{
    TrackCandidates candidates;
    // A missing collection gives an empty, checked candidate list; each selected sound contributes
    // its ID, time and path.
    if (const HitCollectionPtr hits = library().colHits) {
        for (const HitSoundPtr &sound : hits->EnumSounds()) {
            if (sound->Selected())
                candidates.tracks.append({sound->ID(), sound->Time(), sound->path()});
        }
    }
    return candidates;
}

QString TracksRefusedText()
{
    return LoadText(8040) + QLatin1Char('\n') + LoadText(8041);
}
