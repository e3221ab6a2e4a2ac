#pragma once

#include "library/addsoundfile.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QtGlobal>

// The file-system half of the scan. It touches neither widgets nor the
// database, so it runs on a walking thread.
//
// Per folder it hands on the WAV files, then the MP3 files, FLAC, Ogg and
// Opus files among them (each in listing
// order, names matched without regard to case, only regular files or links
// to them, strictly larger than the minimum), then walks the sub-folders
// depth first in listing order. It never follows a link to a folder, never
// leaves the file system it started on, never enters a folder twice and
// never opens anything that is not a regular file. Names that are not valid
// UTF-8 are skipped with a log line, since no stored path could name them.
// Anything that cannot be read is passed over.

struct WalkRules {
    qint64 minWavBytes = 0;
    qint64 minMp3Bytes = 0;
    // Every stored path (UTF-8) at the start: the UI thread is the only
    // writer and the walk hands each path once, so this answers the
    // library test for the whole scan.
    QSet<QByteArray> known;
};

class WalkSink {
public:
    virtual ~WalkSink() = default;
    virtual bool stopRequested() = 0; // asked before every name and file
    virtual void enterFolder(const QString &folder) = 0;
    virtual void found(SoundFileCheck file) = 0;
    virtual void skipped(const QString &logLine) = 0;
};

// root: a folder path, with or without its trailing "/"; the paths handed
// on are clean (LibraryPath) whatever the root's spelling.
void WalkFolder(const QString &root, const WalkRules &rules, WalkSink &sink);
