/*
 * Plays 16-bit PCM through libout123, with a shared software gain applied to each block. The
 * module is chosen from an environment variable, and modules without a device are slept to near
 * real time, tracked by a frame count against a shared monotonic clock. open must come before
 * start, and start before play; restartClock resets pacing after pauses and seeks.
 */
#include "audio/audiooutput.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <out123.h>

namespace {

// The starting level 65535 is at or above FullLevel, so sound plays unchanged until a level is
// set.
std::atomic<quint16> g_level{65535};

} // namespace

qint64 audioClockMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.elapsed();
}

void setOutputLevel(quint16 level)
{
    g_level = level;
}

quint16 outputLevel()
{
    return g_level;
}

void applyLevel(qint16 *samples, size_t count, quint16 level)
{
    // Example: level 32765 halves each sample, because 1000 * 32765 / 65530 gives 500.
    if (level >= FullLevel)
        return;
    for (size_t i = 0; i < count; ++i)
        samples[i] = qint16((qint32(samples[i]) * qint32(level)) / FullLevel);
}

AudioOutput::AudioOutput() = default;

AudioOutput::~AudioOutput()
{
    if (m_out)
        out123_del(m_out);
}

bool AudioOutput::open()
{
    m_out = out123_new();
    if (!m_out)
        return false;
    out123_param2(m_out, OUT123_FLAGS, OUT123_QUIET, 0, nullptr);
    const QByteArray choice = qgetenv("QUILLORA_AUDIO");
    int result;
    // The speed controls pacing: 10 for the test module, 1 for WAV recording, and 0 for a real
    // device, which paces itself.
    if (choice == "test") {
        m_speed = 10;
        result = out123_open(m_out, "test", nullptr);
    } else if (choice.startsWith("wav:")) {
        m_speed = 1;
        result = out123_open(m_out, "wav", choice.mid(4).constData());
    } else {
        result = out123_open(m_out, nullptr, nullptr);
    }
    return result == OUT123_OK;
}

bool AudioOutput::start(long rate, int channels)
{
    if (!m_out)
        return false;
    out123_stop(m_out);
    m_rate = rate;
    m_channels = channels;
    restartClock();
    return out123_start(m_out, rate, channels, MPG123_ENC_SIGNED_16) == OUT123_OK;
}

bool AudioOutput::play(qint16 *samples, size_t count)
{
    applyLevel(samples, count, outputLevel());
    const size_t bytes = count * sizeof(qint16);
    if (out123_play(m_out, samples, bytes) != bytes)
        return false;
    // Samples are turned into frames by dividing by the channel count; for example, 2304 stereo
    // samples make 1152 frames. qMax guards against a zero count before start.
    m_framesSinceClock += qint64(count) / qMax(1, m_channels);
    pace();
    return true;
}

void AudioOutput::drop()
{
    if (m_out)
        out123_drop(m_out);
}

void AudioOutput::restartClock()
{
    m_clockStart = audioClockMs();
    m_framesSinceClock = 0;
}

// Modules without a device behind them take data at once; keep them near
// real time (times the module's speed), a little ahead like a device buffer.
void AudioOutput::pace()
{
    if (m_speed <= 0 || m_rate <= 0)
        return;
    // Example: 441000 frames at 44100 Hz and speed 10 count as 1000 ms played; if only 900 ms have
    // passed, the worker sleeps 60 ms, keeping 40 ms ahead.
    const qint64 playedMs = qint64(double(m_framesSinceClock) * 1000.0 / double(m_rate) / m_speed);
    const qint64 aheadMs = playedMs - (audioClockMs() - m_clockStart) - 40;
    if (aheadMs > 0)
        QThread::msleep(quint64(aheadMs));
}
