#pragma once

#include "audio/cdformat.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Preparing library files for an audio CD (44.1 kHz, 16-bit, stereo).
bool TrackSuitable(qint32 fileNumber);     // can go to a CD unchanged
// TrackSuitable for many files, in order; an empty path is looked up by the
// file's number.
QList<bool> TracksSuitable(const QList<qint32> &fileNumbers, QStringList paths);
qint32 GetTrackLength(const QString &path); // milliseconds; 0 for other types
// Where an MP3 or WAV file falls short of the CD format TrackSuitable checks
// (Unreadable when it cannot be read as such); empty when it can go to a CD
// unchanged.
QList<CdFormatIssue> TrackFormatIssues(const QString &path);
// The WAV file to use for an MP3 (converted into dataPath when a title is
// given, else tempPath), the source itself for other files, or "" on failure.
QString CorrectSoundFormat(const QString &source, qint32 trackNumber, const QString &title);
// The peak-normalized copy of a WAV file in tempPath, or "" on failure.
QString NormalizeSound(const QString &source);

// Where CorrectSoundFormat writes: folder + base + ".wav" for a negative
// track number, tempPath + base + number + ".wav" otherwise; at most 255
// characters.
QString ConversionTarget(const QString &source, qint32 trackNumber, const QString &title);

// Set by the normalizer's OperationDone, cleared before each operation.
bool &NormalizerDone();

// The normalizer's event handlers.
void Normalizer_OperationDone();
void Normalizer_ProgressPercent(qint16 percent);
