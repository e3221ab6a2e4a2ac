/*
 * Decodes on the job's worker thread: an empty destination plays the stream through AudioOutput,
 * any other writes a 44.1 kHz stereo WAV. Both loops pull chunks until the decoder ends or the job
 * is cancelled, reporting the frame at most every 100 ms plus one final forced report. Pause and
 * seek come from other threads through the atomics, and only the listening loop reads them.
 */
#include "audio/mp3decodejob.h"

#include "audio/audiooutput.h"
#include "audio/cdresampler.h"
#include "audio/streamdecoder.h"
#include "audio/wavwriter.h"

#include <QThread>
#include <memory>

namespace {

constexpr int CdRate = 44100;
constexpr qint64 PositionIntervalMs = 100;

} // namespace

Mp3DecodeJob::Mp3DecodeJob(const QString &source, const QString &destination, const Mp3Facts &facts, QObject *parent)
    : AudioJob(parent)
    , m_source(source)
    , m_destination(destination)
    , m_facts(facts)
{
}

bool Mp3DecodeJob::work()
{
    const std::unique_ptr<StreamDecoder> decoder =
        OpenStreamDecoder(m_source, m_facts, m_destination.isEmpty() ? DecodeFor::Listening : DecodeFor::Cd);
    return decoder && (m_destination.isEmpty() ? listen(*decoder) : convert(*decoder));
}

bool Mp3DecodeJob::listen(StreamDecoder &decoder)
{
    AudioOutput output;
    if (!output.open() || !output.start(decoder.rate(), decoder.channels()))
        return false;
    bool decodedAny = false;
    while (!cancelled()) {
        // While paused nothing is decoded and a pending seek waits; the loop polls every 10 ms.
        if (m_paused) {
            QThread::msleep(10);
            output.restartClock();
            continue;
        }
        // Taking the request resets it, so several seekTo calls before this read jump only to the
        // last frame; dropping the queued output keeps sound from before the jump from playing.
        const qint32 target = m_seek.exchange(-1);
        if (target >= 0) {
            decoder.seekFrame(target);
            output.drop();
            output.restartClock();
        }
        unsigned char *audio = nullptr;
        size_t bytes = 0;
        if (!decoder.next(audio, bytes))
            break; // the end, or a stream that cannot go on: play what we had
        if (bytes > 0) {
            decodedAny = true;
            if (!output.play(reinterpret_cast<qint16 *>(audio), bytes / sizeof(qint16)))
                return false;
        }
        reportPosition(qint32(decoder.frame()), false);
    }
    if (cancelled())
        output.drop();
    reportPosition(qint32(decoder.frame()), true);
    // A stream that gave no sound at all counts as a failure.
    return decodedAny;
}

bool Mp3DecodeJob::convert(StreamDecoder &decoder)
{
    WavWriter writer(m_destination);
    if (!writer.open(CdRate, 2))
        return false;
    std::unique_ptr<CdResampler> resampler;
    if (decoder.floatSamples()) {
        resampler = std::make_unique<CdResampler>(int(decoder.rate()));
        if (!resampler->isValid())
            return false;
    }
    // Resampled or not, what reaches the file is 16-bit stereo.
    const auto write = [&](const unsigned char *audio, size_t bytes) {
        if (!resampler)
            return writer.write(reinterpret_cast<const qint16 *>(audio), bytes / sizeof(qint16));
        const std::vector<qint16> &samples =
            resampler->process(reinterpret_cast<const float *>(audio), bytes / (2 * sizeof(float)));
        return writer.write(samples.data(), samples.size());
    };
    bool decodedAny = false;
    // At least 1, so a missing frame count cannot divide by zero; frame 500 of 1000 reports 50,
    // capped at 100 if the decoder runs past the count.
    const qint64 total = qMax<qint64>(1, m_facts.totalFrames);
    while (!cancelled()) {
        unsigned char *audio = nullptr;
        size_t bytes = 0;
        if (!decoder.next(audio, bytes))
            break;
        if (bytes > 0) {
            decodedAny = true;
            if (!write(audio, bytes))
                return false;
        }
        reportPosition(qint32(decoder.frame()), false);
        reportPercent(int(qMin<qint64>(100, decoder.frame() * 100 / total)));
    }
    reportPosition(qint32(decoder.frame()), true);
    // The resampler holds its last samples until drained; a cancelled run skips them, since it
    // never reaches commit.
    if (resampler && !cancelled()) {
        const std::vector<qint16> &rest = resampler->drain();
        if (!writer.write(rest.data(), rest.size()))
            return false;
    }
    return decodedAny && !cancelled() && writer.commit();
}

void Mp3DecodeJob::reportPosition(qint32 frame, bool force)
{
    const qint64 now = audioClockMs();
    // The field's first value of -1000 lets the first report through at once.
    if (!force && now - m_lastPositionMs < PositionIntervalMs)
        return;
    m_lastPositionMs = now;
    Q_EMIT position(frame);
}
