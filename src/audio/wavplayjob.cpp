/*
 * Runs on the worker thread. It opens the file through the RIFF-checked open, seeks to the start
 * frame and feeds blocks of 16-bit samples to an AudioOutput until the end, a failure or a cancel.
 * The pause flag and frame count are atomics shared with the controlling thread.
 */
#include "audio/wavplayjob.h"

#include "audio/audiooutput.h"
#include "audio/soundfile.h"

#include <QThread>
#include <vector>

WavPlayJob::WavPlayJob(const QString &path, qint64 startFrame, QObject *parent)
    : AudioJob(parent)
    , m_path(path)
    , m_frame(startFrame)
{
}

bool WavPlayJob::work()
{
    SF_INFO info{};
    SNDFILE *file = OpenSoundFile(m_path, info);
    if (!file)
        return false;
    // A failed seek leaves ok false, so nothing plays, but the file is still closed below.
    bool ok = info.channels > 0 && info.samplerate > 0 && sf_seek(file, m_frame, SEEK_SET) >= 0;
    AudioOutput output;
    ok = ok && output.open() && output.start(info.samplerate, info.channels);
    // Blocks of about 20 ms keep pause and stop prompt.
    const sf_count_t blockFrames = qMax(64, info.samplerate / 50);
    std::vector<qint16> block(size_t(blockFrames) * size_t(qMax(1, info.channels)));
    while (ok && !cancelled()) {
        if (m_paused) {
            // While paused, the loop sleeps in 10 ms steps so it can still notice a cancel.
            QThread::msleep(10);
            output.restartClock();
            continue;
        }
        const sf_count_t frames = sf_readf_short(file, block.data(), blockFrames);
        if (frames <= 0)
            break;
        ok = output.play(block.data(), size_t(frames) * size_t(info.channels));
        // The count advances only after a block has been handed over, so frame() never runs ahead
        // of what was played.
        m_frame += frames;
    }
    if (cancelled())
        output.drop();
    sf_close(file);
    // Reaching the end of the file still returns true, since the loop ends through break with ok
    // unchanged.
    return ok;
}
