#pragma once

#include <QString>
#include <QtGlobal>

// Reads a track back from an open image (BIN) file and compares it with the
// audio it was written from, frame by frame. Empty when they agree; else
// what differs (the first frame that does, or what could not be read).
QString VerifyImageTrack(int binFd, qint64 startSector, const QString &source, qint64 frames);
