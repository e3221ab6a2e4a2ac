#include "audio/mp3decodejob.h"

#include "audio/audiooutput.h"
#include "audio/cdresampler.h"
#include "audio/wavwriter.h"

#include <QThread>
#include <memory>
#include <mpg123.h>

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
    mpg123_handle *decoder = newMp3Decoder(m_facts.infoFrameIgnored);
    if (!decoder)
        return false;
    mpg123_format_none(decoder);
    if (m_destination.isEmpty()) {
        const long *rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    } else {
        // Two channels at the stream's own rate; 44.1 kHz as the CD's 16-bit
        // samples, any other rate as floating point for the resampler.
        mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_FORCE_STEREO, 0);
        mpg123_format(decoder, m_facts.sampleRate, MPG123_STEREO,
                      m_facts.sampleRate == CdRate ? MPG123_ENC_SIGNED_16 : MPG123_ENC_FLOAT_32);
    }
    bool ok = false;
    if (OpenMp3Stream(decoder, m_source)) {
        ok = m_destination.isEmpty() ? listen(decoder) : convert(decoder);
        mpg123_close(decoder);
    }
    mpg123_delete(decoder);
    return ok;
}

bool Mp3DecodeJob::listen(mpg123_handle *decoder)
{
    // The stream's format is settled by now and stays: one format per file.
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    AudioOutput output;
    if (mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK || !output.open()
        || !output.start(rate, channels))
        return false;
    bool decodedAny = false;
    off_t frame = 0;
    while (!cancelled()) {
        if (m_paused) {
            QThread::msleep(10);
            output.restartClock();
            continue;
        }
        const qint32 target = m_seek.exchange(-1);
        if (target >= 0) {
            mpg123_seek_frame(decoder, target, SEEK_SET);
            output.drop();
            output.restartClock();
        }
        unsigned char *audio = nullptr;
        size_t bytes = 0;
        const int result = mpg123_decode_frame(decoder, &frame, &audio, &bytes);
        if (result == MPG123_NEW_FORMAT)
            continue;
        if (result != MPG123_OK)
            break; // the end, or a stream that cannot go on: play what we had
        if (bytes > 0) {
            decodedAny = true;
            if (!output.play(reinterpret_cast<qint16 *>(audio), bytes / sizeof(qint16)))
                return false;
        }
        reportPosition(qint32(frame), false);
    }
    if (cancelled())
        output.drop();
    reportPosition(qint32(frame), true);
    return decodedAny;
}

bool Mp3DecodeJob::convert(mpg123_handle *decoder)
{
    WavWriter writer(m_destination);
    if (!writer.open(CdRate, 2))
        return false;
    std::unique_ptr<CdResampler> resampler;
    if (m_facts.sampleRate != CdRate) {
        resampler = std::make_unique<CdResampler>(m_facts.sampleRate);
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
    off_t frame = 0;
    const off_t total = qMax<off_t>(1, m_facts.totalFrames);
    while (!cancelled()) {
        unsigned char *audio = nullptr;
        size_t bytes = 0;
        const int result = mpg123_decode_frame(decoder, &frame, &audio, &bytes);
        if (result == MPG123_NEW_FORMAT)
            continue;
        if (result != MPG123_OK)
            break;
        if (bytes > 0) {
            decodedAny = true;
            if (!write(audio, bytes))
                return false;
        }
        reportPosition(qint32(frame), false);
        reportPercent(int(qMin<off_t>(100, frame * 100 / total)));
    }
    reportPosition(qint32(frame), true);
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
    if (!force && now - m_lastPositionMs < PositionIntervalMs)
        return;
    m_lastPositionMs = now;
    Q_EMIT position(frame);
}
