#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// The playing time in milliseconds that a new library file is given, as the
// reader the media layer installs measures it (0 without one). Reads the
// file only, so the scan calls it on its walking thread; the reader is set
// once, before any scan.
qint32 SoundFileTime(const QString &path);
void SetSoundFileTimeReader(std::function<qint32(const QString &path)> reader);
