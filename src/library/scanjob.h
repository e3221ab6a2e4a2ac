#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The largest minimum sizes (KB) the scan's settings take.
constexpr int MaxMinWav = 2500;
constexpr int MaxMinMp3 = 1500;

// Told after every committed batch: the folder being searched and the files
// added so far by this scan.
using ScanObserver = std::function<void(const QString &folder, qint64 added)>;

// Adds every WAV and MP3 file below folder that is larger than the minimum
// sizes of the settings, into category 1. Runs on the UI thread and keeps
// processing window events; CancelFlag stops it, keeping what was added.
// The files are read on a walking thread; rows are written here in batches,
// each in its own transaction.
void ScanFolder(const QString &folder, const ScanObserver &observer = ScanObserver());
