/*
 * Turns a loaded CD image's sounds into burn tracks and, after a completed write, records which
 * image was burned. markBurnedImage takes the burn job's image number and sets the burned flag.
 * For the current CD, the window saves the list and the engine's disc image is renamed to that
 * name; an archived image is marked burned through the image service, and the window redraws its
 * list.
 */
#include "burning/burncd.h"

#include "burning/burnjob.h"
#include "burning/burnstate.h"
#include "burning/recordingengine.h"
#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "core/debuglog.h"
#include "library/hitsoundcollection.h"
#include "library/librarydates.h"
#include "library/librarydb.h"

#include <QDate>

QList<BurnTrack> BurnTracksOf(const HitSoundCollection &sounds)
{
    QList<BurnTrack> tracks;
    for (const HitSoundPtr &sound : sounds.NewEnum())
        tracks.append({sound->path(), sound->Title(), sound->Interpret(), sound->Time(), sound->Checked()});
    return tracks;
}

BurnedImageWindow &burnedImageWindow()
{
    static BurnedImageWindow window;
    return window;
}

void markBurnedImage()
{
    const qint32 nr = burnJob().burnedImageNr;
    if (nr <= 0)
        return;
    cdImageState().CDBurnedFlag = true;
    if (nr == CurrentCDNr) {
        // The disc image was named before the user chose the CD's name.
        const BurnedImageWindow &window = burnedImageWindow();
        const QString saved = window.saveCurrentCD ? window.saveCurrentCD() : QString();
        if (!saved.isEmpty() && Burner())
            Burner()->RenameImage(saved);
        return;
    }
    // Names can repeat: the burned image is found by its number.
    if (cdImageService().markBurned(nr, LibraryDateText(QDate::currentDate()))) {
        // Only a successful archive mark clears the flag again; the current-CD path and a failed
        // mark leave it set.
        cdImageState().CDBurnedFlag = false;
        if (burnedImageWindow().imagesChanged)
            burnedImageWindow().imagesChanged();
    } else {
        WriteLog(QStringLiteral("!!! markBurnedImage(%1) failed - Err = 0").arg(nr));
    }
}
