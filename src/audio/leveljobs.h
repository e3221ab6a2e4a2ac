#pragma once

#include "audio/audiojob.h"
#include "audio/levelmeter.h"
#include "audio/levelplan.h"

#include <QList>
#include <QString>
#include <QStringList>

// Brings the marked tracks of a CD to level together, on a worker thread:
// first every file is measured (no gain can be chosen before all are
// known), then each track whose gain is not 1 is written scaled to its
// target. A failure or a cancel removes the targets already written, so no
// part of the work is left. The first half of the percents is measuring,
// the second writing.
class LevelJob : public AudioJob {
    Q_OBJECT
public:
    // sources and targets pair up, one per track.
    LevelJob(LevelMode mode, const QStringList &sources, const QStringList &targets, QObject *parent = nullptr);

    // Valid once finished(true): per track its measure, the plan, and the
    // file to burn (its target, or its source when left unchanged).
    const QList<TrackLevel> &levels() const { return m_levels; }
    const LevelPlan &plan() const { return m_plan; }
    const QStringList &results() const { return m_results; }
    // After finished(false) without a cancel: the track that could not be
    // read or written.
    int failedTrack() const { return m_failed; }
    // The log lines of the run: the mode and its target, then per track
    // (named by its number on the CD) what was measured and the gain, or
    // why it was left unchanged.
    QStringList report(const QList<int> &trackNumbers) const;

protected:
    bool work() override;

private:
    bool measureAll();
    bool writeAll();
    void reportTrackPercent(int pass, int track, int value);

    LevelMode m_mode;
    QStringList m_sources;
    QStringList m_targets;
    QList<TrackLevel> m_levels;
    LevelPlan m_plan;
    QStringList m_results;
    int m_failed = -1;
};
