#pragma once

#include <QtGlobal>

class FileListView;

// The library views' start-up step: sort orders, and an empty list, filled
// when the window is.
void InitHits();

// Reloads colHits with the contents of currentCategory and refills the main
// window's file list.
void LoadHitCollection();

// Fills a list from colHits: view 0 everything, 1 MP3 files, 2 WAV files,
// 3 links; any other view adds nothing.
void FillFileList(FileListView *list, int view);

// The column-click sort rule (column 1..4 of the file list in this view),
// then LoadHitCollection.
void ApplyColumnClick(int column, int view);
