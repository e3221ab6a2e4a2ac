#pragma once

#include <QString>

// The comparison pass SynchDatabase(QProgressBar *) is declared in
// core/pendingsteps.h.

// Removes the library file with exactly this path and its CD image tracks,
// then refreshes the views; a file that cannot be reached now (its volume
// is not mounted) is kept. Always returns false; callers ignore it.
bool RemoveMissingFile(const QString &path);

// Renumbers every CD image's tracks and recomputes the images' times.
bool RefreshCDImages();
