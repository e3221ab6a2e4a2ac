#pragma once

#include "cdimages/disctime.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Facts of the CD audio format: 44100 Hz, 16-bit, stereo, 2352-byte sectors
// of 588 sample frames, 75 sectors a second.
constexpr int CdBytesPerFrame = 4;
constexpr int CdFramesPerSector = 588;
constexpr int CdSectorBytes = CdFramesPerSector * CdBytesPerFrame;
constexpr int CdTextMaxChars = 80;

// Whole sectors needed for a number of sample frames (the last one padded).
qint64 sectorsForFrames(qint64 frames);
// "mm:ss:ff" of a sector count, as a CUE sheet writes times.
QString msfText(qint64 sectors);

// The audio facts of a file ready for a CD, read through libsndfile.
struct CdAudioInfo {
    qint16 error = 0; // a RecordingError
    qint64 frames = 0;
};
CdAudioInfo inspectCdAudio(const QString &path);

// A CD-TEXT field: ISO-8859-1, no control characters or double quotes, at
// most 80 characters.
QByteArray cdTextField(const QString &text);

// A file name for an image that cannot leave its folder: no separators, no
// control characters or double quotes (the CUE sheet quotes it), no
// leading dot.
QString safeImageName(const QString &name);
