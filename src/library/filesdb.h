#pragma once

#include "library/librarydb.h"

// The statement that adds a library file (lookups by path are in librarydb).
namespace FilesDb {

// Inserts the row; its Nr is ignored (the table numbers it).
bool insertFile(const FileRow &row);

} // namespace FilesDb
