#include "audio/mp3decodejob.h"

#include "audio/audiooutput.h"
#include "audio/mp3facts.h"
#include "audio/wavwriter.h"

#include <QFile>
#include <QThread>
#include <mpg123.h>

namespace {

constexpr long CdRate = 44100;
constexpr qint64 PositionIntervalMs = 100;

} // namespace

Mp3DecodeJob::Mp3DecodeJob(const QString &source, const QString &destination, QObject *parent)
    : AudioJob(parent)
    , m_source(source)
    , m_destination(destination)
{
}

bool Mp3DecodeJob::work()
{
    mpg123_handle *decoder = newMp3Decoder();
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
        // The decoder's own resampler and channel doubling give the CD format.
        mpg123_param(decoder, MPG123_FORCE_RATE, CdRate, 0);
        mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_FORCE_STEREO, 0);
        mpg123_format(decoder, CdRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    bool ok = false;
    if (mpg123_open(decoder, QFile::encodeName(m_source).constData()) == MPG123_OK) {
        ok = m_destination.isEmpty() ? listen(decoder) : convert(decoder);
        mpg123_close(decoder);
    }
    mpg123_delete(decoder);
    return ok;
}

bool Mp3DecodeJob::listen(mpg123_handle *decoder)
{
    AudioOutput output;
    if (!output.open())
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
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(decoder, &rate, &channels, &encoding);
            if (!output.start(rate, channels))
                return false;
            continue;
        }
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
    bool decodedAny = false;
    off_t frame = 0;
    const off_t total = qMax<off_t>(1, mpg123_framelength(decoder));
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
            if (!writer.write(reinterpret_cast<const qint16 *>(audio), bytes / sizeof(qint16)))
                return false;
        }
        reportPosition(qint32(frame), false);
        reportPercent(int(qMin<off_t>(100, frame * 100 / total)));
    }
    reportPosition(qint32(frame), true);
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
