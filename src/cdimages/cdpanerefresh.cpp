/*
 * Loads CD image tracks from the store into HitSoundCollection lists and turns such a list back
 * into entries for storing. It asks the CD pane to redraw through the service's signal. The pane's
 * own list lives in the shared state and is created on first use.
 */
#include "cdimages/cdpanerefresh.h"

#include "cdimages/cdimagesdb.h"
#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "core/debuglog.h"
#include "library/hitsound.h"
#include "library/hitsoundcollection.h"

HitSoundCollection &CDPaneTracks()
{
    CDImageState &state = cdImageState();
    // The list is created here if InitCDImages has not created it yet, so callers always get a
    // valid list.
    if (!state.CDTracks)
        state.CDTracks = std::make_shared<HitSoundCollection>();
    return *state.CDTracks;
}

void LoadImageTracks(HitSoundCollection &sounds, qint32 cdNr, const char *caller)
{
    // The list is cleared first, so an empty image or an early stop of the visit leaves none of
    // the previous load's tracks.
    sounds.Clear();
    WriteLog(QLatin1String(caller) + QStringLiteral(": ") + CDImagesDb::tracksStatement() + QStringLiteral(" [CDNr=")
             + QString::number(cdNr) + QLatin1Char(']'));
    CDImagesDb::visitTracks(cdNr, [&sounds](const CDTrackRow &row) {
        auto sound = std::make_shared<HitSound>();
        sound->setID(row.file.Nr);
        sound->setTexts(row.file.Title, row.file.Path, row.file.Info);
        sound->SetCategory(row.file.Kategorie);
        sound->setTypeMP3(row.file.TypeMP3);
        sound->setInterpret(row.file.Interpret);
        sound->setTime(row.file.Time);
        sound->setSize(row.file.Size);
        // The stored Normalize flag becomes the check mark, and TrackEntriesOf reads the check
        // mark back as that flag.
        sound->setChecked(row.Normalize);
        sound->setPosition(row.Position);
        sounds.AddSound(sound);
    });
}

void RefreshCDPane()
{
    // The refresh is emitted as a signal, so whatever window is connected to it redraws the pane
    // itself.
    Q_EMIT cdImageService().paneRefreshRequested();
}

QList<CDTrackEntry> TrackEntriesOf(const HitSoundCollection &sounds)
{
    QList<CDTrackEntry> entries;
    entries.reserve(sounds.Count());
    for (const HitSoundPtr &sound : sounds.NewEnum())
        entries.append({sound->Position(), sound->ID(), sound->Checked()});
    return entries;
}
