#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// Reads count whole CD sectors (2,352 bytes of little-endian 16-bit stereo
// each) from sector on into the buffer; false when they cannot be read.
using SectorReader = std::function<bool(qint64 sector, qint64 count, char *into)>;

// Reads a written track back and compares it with the audio it was written
// from, frame by frame. Empty when they agree; else what differs (the first
// frame that does, or what could not be read).
//
// A disc image holds every frame where it was written (maxOffsetFrames 0).
// A drive reading an audio CD starts some frames early or late and may not
// reach a track's last frames: the track's start is looked for within
// maxOffsetFrames either way, and its last maxOffsetFrames frames may be
// missing or silent.
QString VerifyTrackReadBack(const QString &source, qint64 frames, qint64 startSector, const SectorReader &read,
                            qint64 maxOffsetFrames);

// The sectors of a disc image (BIN) file open for reading.
SectorReader ImageSectorReader(int binFd);
