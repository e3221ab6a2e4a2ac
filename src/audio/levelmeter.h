#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// What a prepared track measures: EBU R128 integrated loudness
// (libebur128), true peak (four times oversampled) and its largest absolute
// sample.
struct TrackLevel {
    double loudness = 0;   // LUFS; not finite when the track has none (silence, under 0.4 s)
    double truePeakDb = 0; // dBTP; not finite for silence
    qint32 samplePeak = 0; // 0..32768
    bool hasLoudness() const;
};

// Measures a sound file; false when it cannot be read or stopped says so
// (asked before each block). progress gets percents of the file.
bool MeasureTrackLevel(const QString &path, TrackLevel &level, const std::function<bool()> &stopped,
                       const std::function<void(int)> &progress);
