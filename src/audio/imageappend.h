#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

// Appending library files to a CD image, shared by the windows and the
// command line: the files that cannot go to a CD are left out, the image's
// total is kept in the CD image state, and the caller shows the outcome.

struct TrackCandidate {
    qint32 fileNr = 0;
    qint32 time = 0;
    QString path; // as the library holds it; empty when the source did not read it
};

struct TrackCandidates {
    QList<TrackCandidate> tracks;
    bool checked = true; // false: tracks of an archived image, taken as they are
};

struct ImageAppendResult {
    qint32 added = 0;
    bool refused = false;      // tracks beyond a CD's 99 were left out
    bool overCapacity = false; // the image now runs past a CD's capacity
};

// Gathers the candidates only when image target exists; targetKey names the
// image in the log.
ImageAppendResult AppendToImage(qint32 target, const QString &targetKey,
                                const std::function<TrackCandidates()> &gather);

// The sounds selected in the file list's collection.
TrackCandidates SelectedFileListTracks();

// Says that tracks beyond a CD's 99 were left out.
QString TracksRefusedText();
