#pragma once

#include "audio/levelmeter.h"
#include "cdimages/cdoptions.h"

#include <QList>

// The gains that bring a CD's marked tracks to level together.
struct LevelPlan {
    double target = 0;   // Loudness: the LUFS every track aims at; Album: the one gain in dB
    QList<double> gains; // one per track, as a factor; 1 leaves a track unchanged
};

// Peak: each track's own peak to -1 dBFS. Loudness: every track to the
// CD's target loudness, but never past -1 dBTP; a track without loudness
// stays as it is. Album: one gain for all, so the loudest sample peak
// reaches -1 dBFS; silent tracks stay as they are.
LevelPlan PlanLevels(LevelMode mode, const QList<TrackLevel> &levels);

// The highest level a CD's tracks may reach, as sample and as true peak.
constexpr double LevelCeilingDb = -1.0;
// Loudness mode never aims lower than this (see PlanLevels).
constexpr double LoudnessFloorLufs = -18.0;
