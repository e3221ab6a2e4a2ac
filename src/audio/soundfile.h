#pragma once

#include <QString>
#include <QtGlobal>
#include <sndfile.h>

// Opens a sound file for reading through libsndfile: a WAV file once its
// chunks have passed the walk of riffwalk.h, which keeps libsndfile away from
// the files it could spin on; a FLAC, Ogg or Opus file (by its name) only
// when it is one. Null when either refuses the file; then `why`, when
// given, says which and why. Every reading open of a sound file goes
// through here.
SNDFILE *OpenSoundFile(const QString &path, SF_INFO &info, QString *why = nullptr);

// A sound file opened through OpenSoundFile for reading in blocks, closed
// when it goes out of scope.
struct SoundReader {
    explicit SoundReader(const QString &path)
        : file(OpenSoundFile(path, info))
    {
    }
    ~SoundReader()
    {
        if (file)
            sf_close(file);
    }
    SoundReader(const SoundReader &) = delete;
    SoundReader &operator=(const SoundReader &) = delete;

    bool ok() const { return file && info.channels > 0 && info.samplerate > 0; }
    int percentAfter(sf_count_t done) const
    {
        return info.frames > 0 ? int(qMin<sf_count_t>(100, done * 100 / info.frames)) : 100;
    }

    SF_INFO info{};
    SNDFILE *file;
};
