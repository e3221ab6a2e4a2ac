#pragma once

#include "audio/cdformat.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Preparing library files for an audio CD (44.1 kHz, 16-bit, stereo).
bool TrackSuitable(qint32 fileNumber); // can go to a CD unchanged
// TrackSuitable for many files, in order; an empty path is looked up by the
// file's number.
QList<bool> TracksSuitable(const QList<qint32> &fileNumbers, QStringList paths);
qint32 GetTrackLength(const QString &path); // milliseconds; 0 for other types
// Where an MP3 or WAV file falls short of the CD format TrackSuitable checks
// (Unreadable when it cannot be read as such); empty when it can go to a CD
// unchanged.
QList<CdFormatIssue> TrackFormatIssues(const QString &path);
// The WAV file to use for an MP3 (converted into dataPath when a title is
// given, else tempPath; a track of a burn into the preparation folder), the
// source itself for other files, or "" on failure. Never replaces a file.
QString CorrectSoundFormat(const QString &source, qint32 trackNumber, const QString &title);
// The peak-normalized copy of a WAV file in the preparation folder, or ""
// on failure.
QString NormalizeSound(const QString &source);
// Both wait for their job (ConversionJob, NormalizeJob) in a local event
// loop, for the command line and tests: the burn job and the MP3-to-WAV
// window run the jobs themselves.

// Whether a path is in use (a file, folder or link, even a broken one).
bool TargetTaken(const QString &path);
// Where NormalizeSound writes: the preparation folder + the source's name +
// "n.wav" (" (2)"… when taken); "" without a preparation folder. With a
// track number, "n" + the number + ".wav": the tracks of a burn that are
// brought to level together get their names before any is written.
QString NormalizeTarget(const QString &source, qint32 trackNumber = -1);

// Where CorrectSoundFormat writes. A negative track number: folder + base +
// ".wav" (the title, else the source's name; at most 255 characters).
// Otherwise the preparation folder + the source's name + the number +
// ".wav", with " (2)"… when that is taken; "" without a preparation folder.
// Names made from titles stay one valid entry of their folder.
QString ConversionTarget(const QString &source, qint32 trackNumber, const QString &title);

// Set by the normalizer's OperationDone, cleared before each operation.
bool &NormalizerDone();

// The normalizer's event handlers.
void Normalizer_OperationDone();
void Normalizer_ProgressPercent(qint16 percent);
