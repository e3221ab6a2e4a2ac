#pragma once

class QTreeWidget;

// The CD pane's track list and labels, and the file list showing an image.

// Fills a track list from the image selected in the CD combo (a fresh
// CDTracks); for the pane's own lstBrenner also sets CDPaneTotal, the name
// label and the times.
void FillCDList(QTreeWidget *list);
// lblInfo(1) the pane's total, lblInfo(2) the time left (or "-" the excess).
void ShowCDTimes();
// Loads the tracks of image ShownCDNr into colHits and shows them in the
// main window's file list.
void ShowCDInFileList();
