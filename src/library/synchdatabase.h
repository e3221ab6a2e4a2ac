#pragma once

#include <QString>
#include <functional>

// Removes every library file that is missing from
// its place (files on volumes that are not mounted are kept) with its CD
// image tracks. progress (may be empty) gets 0..100 as the check goes on.
// True when missing files were found and removed.
bool SynchLibrary(const std::function<void(int percent)> &progress);

// Removes the library file with exactly this path and its CD image tracks,
// then has the views refreshed (LibraryService::missingFileChecked); a file
// that cannot be reached now (its volume is not mounted) is kept. Always
// returns false; callers ignore it.
bool RemoveMissingFile(const QString &path);

// Renumbers every CD image's tracks and recomputes the images' times.
bool RefreshCDImages();
