#pragma once

#include <QString>

// SQLite keeps a database's write-ahead log, the log's index and a rollback
// journal beside it, under its name followed by "-wal", "-shm", "-journal".
// They belong to the file they sit beside: the engine plays a log into
// whatever database it finds under that name, so they move with it.

// Anything (file, folder, link) at path.
bool DatabaseFilePresent(const QString &path);
// Removes the file at path and its companions.
void RemoveDatabaseFiles(const QString &path);
// Companions found beside path with no database there go to a dated name;
// false when one of them stays.
bool MoveStrayLogsAside(const QString &path);

// Before a settings reset: moves the library with its log aside to a dated
// backup, or removes it when it holds only the rows of a new one. Returns
// the backup's path, empty when none was made.
QString MoveLibraryAside();

// A reset: the defaults, the library moved aside and the setup wizard due.
// Returns where the library went, empty when nowhere.
QString WriteDefaultSettings();
