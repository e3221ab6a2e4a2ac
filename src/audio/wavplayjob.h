#pragma once

#include "audio/audiojob.h"

#include <QString>
#include <atomic>

// Plays a sound file through our output from a given frame on, on a worker
// thread. libsndfile reads any WAV variant and hands us 16-bit samples.
class WavPlayJob : public AudioJob {
    Q_OBJECT
public:
    WavPlayJob(const QString &path, qint64 startFrame, QObject *parent = nullptr);

    // Safe from any thread while the job runs.
    void setPaused(bool paused) { m_paused = paused; }
    bool paused() const { return m_paused; }
    qint64 frame() const { return m_frame; } // the frame played last

protected:
    bool work() override;

private:
    QString m_path;
    std::atomic<bool> m_paused{false};
    std::atomic<qint64> m_frame{0};
};
