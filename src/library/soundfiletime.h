#pragma once

#include <QString>
#include <QtGlobal>

// The playing time in milliseconds that a new library file is given: the
// audio module's GetTrackLength for names ending in mp3 or wav, else 0.
// Reads the file only, so the scan calls it on its walking thread.
qint32 SoundFileTime(const QString &path);
