#pragma once

#include <QStringList>

// Deletes library sound files from the disk: only regular files whose names
// end in .mp3 or .wav (any case); anything else, and files that cannot go,
// stay and are listed in one warning (title 5344, text 4049, a path a line).
// Returns the paths left on disk.
QStringList RemoveSoundFilesFromDisk(const QStringList &paths);
