#pragma once

#include <QString>
#include <sndfile.h>

// Opens a sound file for reading through libsndfile: a WAV file once its
// chunks have passed the walk of riffwalk.h, which keeps libsndfile away from
// the files it could spin on; a FLAC, Ogg or Opus file (by its name) only
// when it is one. Null when either refuses the file; then `why`, when
// given, says which and why. Every reading open of a sound file goes
// through here.
SNDFILE *OpenSoundFile(const QString &path, SF_INFO &info, QString *why = nullptr);
