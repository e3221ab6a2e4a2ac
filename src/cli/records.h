#pragma once

#include "library/librarydb.h"

#include <QJsonObject>
#include <QStringList>

// How the commands write a library file: its fields as JSON, and in plain
// output the file list's columns (title, time, Mb, performer), then the path.
QJsonObject FileRecord(const FileRow &file);
QStringList FileColumns(const FileRow &file);
