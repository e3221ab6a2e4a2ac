#pragma once

#include "library/librarydb.h"
#include "library/libraryvolumes.h"

#include <QSqlQuery>

// The statement that adds a library file (lookups by path are in librarydb).
// Prepared once and used for many rows, as a scan batch does.
class FileInserter {
public:
    FileInserter();
    // Inserts the row (its Nr is ignored: the table numbers it) and
    // remembers the volume that holds the file.
    bool insert(const FileRow &row);
    int lastError() const { return m_lastError; } // the engine's number of the last failed insert, else 0

private:
    QSqlQuery m_query;
    int m_lastError = 0;
    VolumeRecorder m_volumes;
};
