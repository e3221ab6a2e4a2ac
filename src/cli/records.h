#pragma once

#include "library/librarydb.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// How the commands write a library file: its fields as JSON, and in plain
// output the file list's columns (title, time, Mb, performer), then the path.
QJsonObject FileRecord(const FileRow &file);
QStringList FileColumns(const FileRow &file);

// The program's words for a file that is not there, and for one that is no
// sound file it can read.
QString MissingFileText(const QString &path);
QString UnknownFormatText(const QString &path);
