/*
 * Each start runs work on a fresh QThread and emits finished with true only when the work
 * succeeded and was not cancelled. Cancelling just sets an atomic flag that work polls through
 * cancelled().
 */
#include "audio/audiojob.h"

#include <QThread>

AudioJob::AudioJob(QObject *parent)
    : MediaJob(parent)
{
}

AudioJob::~AudioJob()
{
    cancel();
    wait();
    delete m_thread;
}

bool AudioJob::start()
{
    if (isRunning())
        return false;
    delete m_thread;
    m_cancel = false;
    m_lastPercent = -1;
    // The flag is set here on the calling thread, so a second start made before the thread runs is
    // still refused.
    m_running = true;
    m_thread = QThread::create([this] {
        const bool ok = work() && !cancelled();
        m_running = false; // before the signal, so its receivers see the end
        Q_EMIT finished(ok);
    });
    m_thread->start();
    return true;
}

void AudioJob::cancel()
{
    m_cancel = true;
}

void AudioJob::wait()
{
    if (m_thread)
        m_thread->wait();
}

bool AudioJob::isRunning() const
{
    return m_running;
}

void AudioJob::reportPercent(int value)
{
    // Repeated values are dropped, so a worker can report the same percent for every block without
    // flooding receivers.
    if (value == m_lastPercent)
        return;
    m_lastPercent = value;
    Q_EMIT percent(value);
}
