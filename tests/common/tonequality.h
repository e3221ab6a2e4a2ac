#pragma once

#include <QtGlobal>

// How cleanly a sound carries one sine tone: the tone is fitted by least
// squares over the middle of the sound (its start and end, where encoders
// and filters settle, are left out), and whatever the fit leaves is noise,
// distortion and aliases. Used by the tests and the conversion benchmark.
namespace tonequality {

struct ToneQuality {
    double sinadDb = 0;       // tone power over the power of everything else
    double worstSpurDbfs = 0; // the strongest other component, as a sine's level (0 dBFS: full scale)
    double toneDbfs = 0;
    bool measured = false; // false: too short to measure
};

// One channel of interleaved 16-bit samples.
ToneQuality measureTone(const qint16 *samples, qsizetype frames, int channels, int channel, double rate,
                        double frequency);

} // namespace tonequality
