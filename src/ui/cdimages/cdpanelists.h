#pragma once

class CDTrackListView;

// The CD pane's track list and labels, and the file list showing an image.

// Fills the CD pane's track list from the image selected in the CD combo (a
// fresh CDTracks) and sets CDPaneTotal, the name label and the times.
void FillCDList(CDTrackListView *list);
// Loads CDTracks with the tracks of the image selected in the CD combo; the
// pane shows them anew.
void LoadCDTracks();
// lblInfo(1) the pane's total, lblInfo(2) the time left (or "-" the excess).
void ShowCDTimes();
// Loads the tracks of image ShownCDNr into colHits and shows them in the
// main window's file list.
void ShowCDInFileList();
