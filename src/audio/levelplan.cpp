#include "audio/levelplan.h"

#include "audio/normalizejobs.h"

#include <cmath>
#include <limits>

namespace {

double decibels(double gain)
{
    return 20.0 * std::log10(gain);
}

double factor(double decibels)
{
    return std::pow(10.0, decibels / 20.0);
}

// The gain that takes a track as near the target as its true peak allows.
// The sample cap only guards the rounding: the true peak is never below it.
double loudnessGain(const TrackLevel &level, double target)
{
    if (!level.hasLoudness() || level.samplePeak <= 0)
        return 1.0;
    const double wanted = target - level.loudness;
    const double headroom = LevelCeilingDb - level.truePeakDb;
    return qMin(factor(qMin(wanted, headroom)), GainForPeak(level.samplePeak, LevelCeilingDb));
}

// The one loudness of a CD: the loudest that every marked track reaches
// without passing the ceiling, so none of them has to fall short and the
// whole CD plays as loud as its most dynamic track allows. A fixed target
// would either leave dynamic recordings short of loud modern ones (at
// -14 LUFS, what streaming players use, a track whose true peak lies more
// than 13 dB over its loudness stays quieter) or turn every CD down to
// broadcast levels. One very dynamic track (a classical piece peaking 20 dB
// over its loudness) must not turn the whole CD down, though: the target
// never lies below -18 LUFS, the ReplayGain reference level, which nearly
// all music reaches within -1 dBTP; such a track stays as loud as its peak
// allows.
double loudnessTarget(const QList<TrackLevel> &levels)
{
    double target = std::numeric_limits<double>::infinity();
    for (const TrackLevel &level : levels) {
        if (level.hasLoudness() && level.samplePeak > 0)
            target = qMin(target, level.loudness + LevelCeilingDb - level.truePeakDb);
    }
    return std::isfinite(target) ? qMax(target, LoudnessFloorLufs) : LoudnessFloorLufs;
}

} // namespace

LevelPlan PlanLevels(LevelMode mode, const QList<TrackLevel> &levels)
{
    LevelPlan plan;
    switch (mode) {
    case LevelMode::Peak:
        for (const TrackLevel &level : levels)
            plan.gains.append(GainForPeak(level.samplePeak, LevelCeilingDb));
        break;
    case LevelMode::Loudness:
        plan.target = loudnessTarget(levels);
        for (const TrackLevel &level : levels)
            plan.gains.append(loudnessGain(level, plan.target));
        break;
    case LevelMode::Album: {
        qint32 loudest = 0;
        for (const TrackLevel &level : levels)
            loudest = qMax(loudest, level.samplePeak);
        const double gain = GainForPeak(loudest, LevelCeilingDb);
        plan.target = decibels(gain);
        for (const TrackLevel &level : levels)
            plan.gains.append(level.samplePeak > 0 ? gain : 1.0);
        break;
    }
    }
    return plan;
}
