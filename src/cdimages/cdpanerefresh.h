#pragma once

#include "cdimages/cdimagesdb.h"

#include <QList>
#include <QtGlobal>

class HitSoundCollection;

// The track lists of CD images. The CD pane's own list and labels are
// filled by the window (ui/cdimages/cdpanelists.h).

// CDTracks, the tracks the CD pane shows (made empty on first use).
HitSoundCollection &CDPaneTracks();
// Asks the CD pane to show the combo's selection anew (what cmbCDs_Click
// does), through CdImageService::paneRefreshRequested.
void RefreshCDPane();

// Empties sounds and loads the tracks of image cdNr in order; the statement
// goes to the trace log first, after the caller's name.
void LoadImageTracks(HitSoundCollection &sounds, qint32 cdNr, const char *caller);

// The tracks as they are to be stored: place, file and the check mark as the
// normalize flag, in order.
QList<CDTrackEntry> TrackEntriesOf(const HitSoundCollection &sounds);
