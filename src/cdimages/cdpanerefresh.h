#pragma once

#include <QtGlobal>

class HitSoundCollection;
class QTreeWidget;

// The track lists of CD images and the CD pane's totals.

// Loads CDTracks with the tracks of the image selected in the CD combo.
void LoadCDTracks();
// Fills a track list (the CD pane's lstBrenner) from a fresh LoadCDTracks;
// sets CDPaneTotal and TargetCDTotal, the name label and the times.
void FillCDList(QTreeWidget *list);
// The same for a given image and collection (the CD-full window's list):
// sets TargetCDTotal; the pane's total and labels only for the pane's list.
void FillCDTrackList(QTreeWidget *list, HitSoundCollection &tracks, qint32 cdNr);
// lblInfo(1) the pane's total, lblInfo(2) the time left (or "-" the excess).
void ShowCDTimes();
// Loads the tracks of image ShownCDNr into colHits and shows them in the
// main window's file list.
void ShowCDInFileList();
// Refills the CD pane for the combo's selection (what cmbCDs_Click does).
void RefreshCDPane();

// Empties sounds and loads the tracks of image cdNr in order; the statement
// goes to the trace log first, after the caller's name.
void LoadImageTracks(HitSoundCollection &sounds, qint32 cdNr, const char *caller);
