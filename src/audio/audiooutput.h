#pragma once

#include <QString>
#include <QtGlobal>

struct out123_struct;

// Our sound output over libout123. The module is the system default unless
// the environment variable QUILLORA_AUDIO names another: "test" discards the
// sound (paced at ten times real time, so players still see positions move),
// "wav:FILE" records what would be heard into FILE (paced at real time).
// Used on worker threads only; one object per play.
class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

    bool open();
    bool start(long rate, int channels); // signed 16-bit samples
    // Plays interleaved samples with the current software gain applied.
    bool play(qint16 *samples, size_t count);
    void drop();         // forgets what is queued (after a seek or a stop)
    void restartClock(); // after a pause or a seek

private:
    void pace();

    out123_struct *m_out = nullptr;
    double m_speed = 0; // 0: the device paces itself
    long m_rate = 0;
    int m_channels = 0;
    qint64 m_framesSinceClock = 0;
    qint64 m_clockStart = 0;
};

// The software gain of our output, 0..65535 per channel like a wave-out
// device's level; volume steps of 10 percent top out at 65530, which plays
// the samples unchanged. Read by the playing workers for every block.
constexpr qint32 FullLevel = 65530;
void setOutputLevel(quint16 level);
quint16 outputLevel();
// Applies a level to interleaved 16-bit samples in place.
void applyLevel(qint16 *samples, size_t count, quint16 level);

// A monotonic clock in milliseconds shared by the workers.
qint64 audioClockMs();
