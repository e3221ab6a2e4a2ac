/*
 * Levels a set of tracks in two passes on the worker thread. The first pass measures every source,
 * PlanLevels turns the measurements into one gain per track, and the second pass writes each track
 * that needs a gain to its target. m_results holds the file each track ends up as, and m_failed
 * holds the track that could not be read or written. report then describes the measurements, gains
 * and any failure as log lines.
 */
#include "audio/leveljobs.h"

#include "audio/normalizejobs.h"

#include <QFile>
#include <cmath>

namespace {

QString modeName(LevelMode mode)
{
    switch (mode) {
    case LevelMode::Peak:
        return QStringLiteral("peak");
    case LevelMode::Loudness:
        return QStringLiteral("loudness");
    case LevelMode::Album:
        return QStringLiteral("album");
    }
    return QString();
}

QString decibels(double value)
{
    return QString::asprintf("%+.2f", value);
}

QString trackLine(LevelMode mode, const TrackLevel &level, double gain)
{
    // A peak of 0 means the track is silent, and no gain is reported for it.
    if (level.samplePeak == 0)
        return QStringLiteral("silent, left unchanged");
    // The peak is in dBFS against 32768: a peak of 16384 shows as "-6.02".
    const QString peak = QStringLiteral("peak %1 dBFS").arg(decibels(20.0 * std::log10(level.samplePeak / 32768.0)));
    if (!level.hasLoudness()) {
        const QString measured = QStringLiteral("no loudness (shorter than 0.4 s), ") + peak;
        // Without a loudness measurement, loudness mode leaves the track as it is, while the other
        // modes still report the gain that was planned.
        return mode == LevelMode::Loudness
            ? measured + QStringLiteral(", left unchanged")
            : measured + QStringLiteral(", gain %1 dB").arg(decibels(20.0 * std::log10(gain)));
    }
    return QStringLiteral("%1 LUFS, true peak %2 dBTP, %3, gain %4 dB")
        .arg(decibels(level.loudness), decibels(level.truePeakDb), peak, decibels(20.0 * std::log10(gain)));
}

} // namespace

LevelJob::LevelJob(LevelMode mode, const QStringList &sources, const QStringList &targets, QObject *parent)
    : AudioJob(parent)
    , m_mode(mode)
    , m_sources(sources)
    , m_targets(targets)
{
}

bool LevelJob::work()
{
    if (!measureAll())
        return false;
    m_plan = PlanLevels(m_mode, m_levels);
    if (writeAll())
        return true;
    // Only files written by this job are removed; a result equal to its source was reused as it is
    // and is kept.
    for (int track = 0; track < m_results.size(); ++track) {
        if (m_results.at(track) != m_sources.at(track))
            QFile::remove(m_results.at(track));
    }
    m_results.clear();
    return false;
}

bool LevelJob::measureAll()
{
    const auto stopped = [this] { return cancelled(); };
    for (int track = 0; track < m_sources.size(); ++track) {
        TrackLevel level;
        if (!MeasureTrackLevel(m_sources.at(track), level, stopped,
                               [this, track](int value) { reportTrackPercent(0, track, value); })) {
            // On a cancel, m_failed stays at its unset value, so the report names no failed track.
            if (!cancelled())
                m_failed = track;
            return false;
        }
        m_levels.append(level);
    }
    return true;
}

bool LevelJob::writeAll()
{
    const auto stopped = [this] { return cancelled(); };
    for (int track = 0; track < m_sources.size(); ++track) {
        const double gain = m_plan.gains.at(track);
        // A gain of exactly 1.0 means the source is used as the result and nothing is written.
        if (gain == 1.0) {
            m_results.append(m_sources.at(track));
            continue;
        }
        if (!WriteWithGain(m_sources.at(track), m_targets.at(track), gain, stopped,
                           [this, track](int value) { reportTrackPercent(1, track, value); })) {
            if (!cancelled())
                m_failed = track;
            return false;
        }
        m_results.append(m_targets.at(track));
    }
    reportPercent(100);
    return true;
}

void LevelJob::reportTrackPercent(int pass, int track, int value)
{
    const qsizetype count = m_sources.size();
    // Each pass covers half of the bar. Example: with 4 tracks, pass 1, track 2 at 50% gives ((4 +
    // 2) * 100 + 50) / 8 = 81.
    reportPercent(int(((pass * count + track) * 100 + value) / (2 * count)));
}

QStringList LevelJob::report(const QList<int> &trackNumbers) const
{
    QString head = QStringLiteral("level mode: ") + modeName(m_mode);
    // The target is shown only when the plan has a gain for every measured track.
    if (m_plan.gains.size() == m_levels.size() && !m_levels.isEmpty()) {
        if (m_mode == LevelMode::Loudness)
            head += QStringLiteral(", target %1 LUFS").arg(decibels(m_plan.target));
        else if (m_mode == LevelMode::Album)
            head += QStringLiteral(", gain %1 dB").arg(decibels(m_plan.target));
    }
    QStringList lines{head};
    // trackNumbers.value gives 0 for an index that is not in the list.
    for (int track = 0; track < m_levels.size() && track < m_plan.gains.size(); ++track)
        lines.append(QStringLiteral("level track %1: ").arg(trackNumbers.value(track))
                     + trackLine(m_mode, m_levels.at(track), m_plan.gains.at(track)));
    if (m_failed >= 0)
        lines.append(QStringLiteral("!!! level track %1: ").arg(trackNumbers.value(m_failed)) + m_sources.at(m_failed)
                     + QStringLiteral(" cannot be read or written"));
    return lines;
}
