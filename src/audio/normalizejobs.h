#pragma once

#include "audio/audiojob.h"

#include <QString>
#include <atomic>
#include <functional>

// The two passes of peak normalization, each a job on a worker thread:
// the scan finds the largest absolute sample, the write scales every sample
// by one gain (through a table, so each output sample is exactly rounded)
// into a 16-bit PCM WAV file with the source's rate and channels.
class PeakScanJob : public AudioJob {
    Q_OBJECT
public:
    explicit PeakScanJob(const QString &path, QObject *parent = nullptr);
    qint32 peak() const { return m_peak; } // valid once finished(true)

protected:
    bool work() override;

private:
    QString m_path;
    std::atomic<qint32> m_peak{0};
};

class GainWriteJob : public AudioJob {
    Q_OBJECT
public:
    GainWriteJob(const QString &source, const QString &target, double gain, QObject *parent = nullptr);

protected:
    bool work() override;

private:
    QString m_source;
    QString m_target;
    double m_gain;
};

// The sample a target level in dBFS stands for: -1 gives 29204.
qint32 PeakForLevel(double levelDb);
// The gain that brings a peak sample to a level in dBFS; 1 for silence.
double GainForPeak(qint32 peak, double levelDb);

// The one scaling path of every normalizing: the source's samples times the
// gain, each exactly rounded (through a table), into a 16-bit PCM WAV with
// the source's rate and channels, committed under the target's name only
// when complete. stopped is asked before each block; progress gets percents.
bool WriteWithGain(const QString &source, const QString &target, double gain, const std::function<bool()> &stopped,
                   const std::function<void(int)> &progress);
