#pragma once

#include "audio/mp3facts.h"

// The facts of any encoded sound file (MP3, FLAC, Ogg Vorbis, Opus), in the
// MP3 engine's terms. FLAC, Ogg and Opus streams are counted in "frames" of
// SndfileFrameSamples samples, so positions, seeks and progress work alike
// for every kind. Lengths are exact: libsndfile counts the samples (without
// Opus's pre-skip). FactsNoStream: the file is there but is no readable
// stream of its kind (damaged, empty, or another format under that name).
Mp3FactsResult ReadEncodedFacts(const QString &path, Mp3Facts &facts);

constexpr int SndfileFrameSamples = 1152;
