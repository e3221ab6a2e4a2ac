#pragma once

#include "library/filetags.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QMimeData;

// Adds one sound file to the library under library().currentCategory, its
// performer from its tags, its title from its name (or, with the setting
// TitlesFromTags, from its tags when they have one). True when a row was
// added; refreshes no view.
bool AddSoundFile(const QString &path);

// True when a library file has this path (once it is written as the
// library writes paths).
bool IsInLibrary(const QString &path);

// A path as it enters the library: no doubled "/", no "." or ".." parts, no
// trailing "/". Every way into the library (scan, wizard, drop, import,
// conversion) goes through it, so one file is never stored twice.
QString LibraryPath(const QString &path);

// The two halves of AddSoundFile, so that a scan can read the files on its
// walking thread and write the rows on the UI thread.
struct SoundFileCheck {
    enum Outcome { Ready, TooLong, Missing };
    Outcome outcome = Missing;
    QString path;
    qint64 size = 0;
    bool timeMeasured = false; // the time and the tags were read
    qint32 time = 0;
    FileTags tags;
    // What a scan's list of stored paths says; Unknown asks the database.
    enum Stored { Unknown, InLibrary, NotInLibrary };
    Stored stored = Unknown;
};

// File work only, no log and no database: safe on any thread. Without
// measureTime the playing time and the tags are read later, once the file
// proves new.
// The check's path is the LibraryPath of the one given.
SoundFileCheck checkSoundFile(const QString &path, bool measureTime);

class FileInserter;

// UI thread: the log lines, the test against the library and the new row.
bool addCheckedSoundFile(const SoundFileCheck &file, FileInserter &inserter);

// Longest path and title the library keeps.
constexpr int MaxSoundPathLength = 255;

// The dropped files worth adding: local, existing regular files of a sound
// kind (soundkinds.h), in order.
QStringList DroppedSoundFiles(const QMimeData *data);
