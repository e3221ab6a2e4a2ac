#pragma once

#include <QString>
#include <QStringList>

class AudioJob;

// Loudness and levels of sound files as tools independent of ours measure
// them, for the level tests and the level benchmark.
namespace loudnessreference {

// ffmpeg's own EBU R128 meter (its ebur128 filter, not libebur128), which
// prints its figures to one decimal. ok is false when ffmpeg is missing or
// fails; integrated is below -70 when the sound has no loudness.
struct R128 {
    double integrated = 0; // LUFS
    double truePeak = 0;   // dBTP
    bool ok = false;
};
R128 ffmpegR128(const QString &path);

// sox stats over both channels together, to two decimals.
struct SoxLevels {
    double rmsDb = 0;
    double peakDb = 0;
    bool ok = false;
};
SoxLevels soxStats(const QString &path);

// Makes a 44.1 kHz 16-bit stereo WAV with sox from nothing: "synth ..." and
// further effects, as sox takes them.
bool soxMake(const QString &path, const QStringList &effects);

// Starts a job and runs the event loop until it has finished; its result.
bool runToEnd(AudioJob &job);

} // namespace loudnessreference
