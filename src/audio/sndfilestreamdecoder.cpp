/*
 * Wraps a libsndfile handle as a StreamDecoder. It reads floats in blocks of SndfileFrameSamples
 * frames and narrows them to at most two output channels. The output is 16-bit samples, or floats
 * when a CD needs resampling. The decoder owns the handle from construction and closes it on
 * destruction. A "frame" here counts blocks, so seeking multiplies by the block size.
 */
#include "audio/sndfilestreamdecoder.h"

#include "audio/encodedfacts.h"
#include "audio/soundfile.h"

#include <cmath>
#include <vector>

namespace {

constexpr long CdRate = 44100;

// Decoded Vorbis and Opus may stray past full scale: clipped, not wrapped.
qint16 toSample(float value)
{
    // Scaling by 32768 and clamping maps a value of 1.0 to 32767 and -1.0 to -32768; any value
    // beyond that saturates instead of wrapping.
    return qint16(std::lrint(qBound(-32768.0f, value * 32768.0f, 32767.0f)));
}

class SndfileStreamDecoder : public StreamDecoder {
public:
    SndfileStreamDecoder(SNDFILE *file, const SF_INFO &info, DecodeFor use)
        : m_file(file)
        , m_sourceChannels(info.channels)
        , m_rate(info.samplerate)
        , m_channels(use == DecodeFor::Cd ? 2 : qMin(info.channels, 2))
        , m_float(use == DecodeFor::Cd && info.samplerate != CdRate)
        , m_read(size_t(SndfileFrameSamples) * size_t(info.channels))
    {
        m_out.resize(size_t(SndfileFrameSamples) * size_t(m_channels) * (m_float ? sizeof(float) : sizeof(qint16)));
    }
    ~SndfileStreamDecoder() override { sf_close(m_file); }
    SndfileStreamDecoder(const SndfileStreamDecoder &) = delete;
    SndfileStreamDecoder &operator=(const SndfileStreamDecoder &) = delete;

    long rate() const override { return m_rate; }
    int channels() const override { return m_channels; }
    bool floatSamples() const override { return m_float; }

    bool next(unsigned char *&audio, size_t &bytes) override
    {
        const sf_count_t frames = sf_readf_float(m_file, m_read.data(), SndfileFrameSamples);
        if (frames <= 0)
            return false;
        // Counts blocks: the block just read gets the current index, and the next read gets the
        // one after it.
        m_frame = m_nextFrame++;
        const size_t count = size_t(frames) * size_t(m_channels);
        if (m_float)
            convert(frames, reinterpret_cast<float *>(m_out.data()), [](float value) { return value; });
        else
            convert(frames, reinterpret_cast<qint16 *>(m_out.data()), toSample);
        audio = m_out.data();
        bytes = count * (m_float ? sizeof(float) : sizeof(qint16));
        return true;
    }
    qint64 frame() const override { return m_frame; }
    void seekFrame(qint64 frame) override
    {
        // The block index becomes a sample-frame offset. If the seek fails, m_nextFrame is left
        // unchanged, so frame() keeps counting from where it was.
        if (sf_seek(m_file, sf_count_t(frame) * SndfileFrameSamples, SEEK_SET) >= 0)
            m_nextFrame = frame;
    }

private:
    // Picks the output channels out of each read frame: the first two, or
    // the one channel twice.
    template<typename Sample, typename Convert>
    void convert(sf_count_t frames, Sample *out, Convert sample) const
    {
        const float *in = m_read.data();
        for (sf_count_t i = 0; i < frames; ++i, in += m_sourceChannels) {
            for (int c = 0; c < m_channels; ++c)
                *out++ = sample(in[qMin(c, m_sourceChannels - 1)]);
        }
    }

    SNDFILE *m_file;
    int m_sourceChannels;
    long m_rate;
    int m_channels;
    bool m_float;
    std::vector<float> m_read;
    std::vector<unsigned char> m_out;
    qint64 m_frame = 0;
    qint64 m_nextFrame = 0;
};

} // namespace

std::unique_ptr<StreamDecoder> OpenSndfileDecoder(const QString &path, DecodeFor use)
{
    SF_INFO info;
    SNDFILE *file = OpenSoundFile(path, info);
    if (!file)
        return nullptr;
    // A file with no channels or no rate would give empty buffers and a zero rate; the handle is
    // closed here because no decoder takes ownership of it.
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(file);
        return nullptr;
    }
    return std::make_unique<SndfileStreamDecoder>(file, info, use);
}
