/*
 * Wraps a libmpg123 handle as a StreamDecoder that yields the decoded frames of one MP3 file.
 * OpenMpg123Decoder gets the handle from newMp3Decoder, clears all output formats, allows only the
 * ones the use calls for, and only then opens the file. After the open, the decoder reads the one
 * output format once and keeps it. For listening, every rate libmpg123 supports is allowed as
 * 16-bit mono or stereo. Otherwise the output is forced stereo at the file's own rate, as 16-bit
 * at 44100 Hz and as 32-bit float at any other rate.
 */
#include "audio/mpg123streamdecoder.h"

#include <mpg123.h>

namespace {

constexpr long CdRate = 44100;

class Mpg123StreamDecoder : public StreamDecoder {
public:
    explicit Mpg123StreamDecoder(mpg123_handle *decoder)
        : m_decoder(decoder)
    {
    }
    // The decoder owns the handle: it is closed only if the open succeeded, and deleted in every
    // case, even after a failed open.
    ~Mpg123StreamDecoder() override
    {
        if (m_open)
            mpg123_close(m_decoder);
        mpg123_delete(m_decoder);
    }
    // Copying is deleted so that no two objects free the same handle.
    Mpg123StreamDecoder(const Mpg123StreamDecoder &) = delete;
    Mpg123StreamDecoder &operator=(const Mpg123StreamDecoder &) = delete;

    bool open(const QString &path)
    {
        // m_open is recorded before mpg123_getformat so the destructor still closes the stream
        // when getformat fails.
        m_open = OpenMp3Stream(m_decoder, path);
        // The stream's format is settled by now and stays: one format per file.
        return m_open && mpg123_getformat(m_decoder, &m_rate, &m_channels, &m_encoding) == MPG123_OK;
    }

    long rate() const override { return m_rate; }
    int channels() const override { return m_channels; }
    bool floatSamples() const override { return m_encoding == MPG123_ENC_FLOAT_32; }

    bool next(unsigned char *&audio, size_t &bytes) override
    {
        bytes = 0;
        // A format announcement is skipped and decoding is retried. Any result other than
        // MPG123_OK, such as the end of the stream or an error, makes next return false.
        int result = MPG123_NEW_FORMAT;
        while (result == MPG123_NEW_FORMAT)
            result = mpg123_decode_frame(m_decoder, &m_frame, &audio, &bytes);
        return result == MPG123_OK;
    }
    // The number of the frame last decoded, as libmpg123 reported it.
    qint64 frame() const override { return qint64(m_frame); }
    void seekFrame(qint64 frame) override { mpg123_seek_frame(m_decoder, off_t(frame), SEEK_SET); }

private:
    mpg123_handle *m_decoder;
    bool m_open = false;
    long m_rate = 0;
    int m_channels = 0;
    int m_encoding = 0;
    off_t m_frame = 0;
};

} // namespace

std::unique_ptr<StreamDecoder> OpenMpg123Decoder(const QString &path, const Mp3Facts &facts, DecodeFor use)
{
    mpg123_handle *handle = newMp3Decoder(facts.infoFrameIgnored);
    if (!handle)
        return nullptr;
    // All formats are cleared first, so only those added below can be chosen.
    mpg123_format_none(handle);
    if (use == DecodeFor::Listening) {
        const long *rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    } else {
        // Forcing stereo makes mono files come out with two channels, which matches the single
        // stereo format allowed below.
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_FORCE_STEREO, 0);
        mpg123_format(handle, facts.sampleRate, MPG123_STEREO,
                      facts.sampleRate == CdRate ? MPG123_ENC_SIGNED_16 : MPG123_ENC_FLOAT_32);
    }
    auto decoder = std::make_unique<Mpg123StreamDecoder>(handle);
    // On failure the unique_ptr deletes the decoder, and its destructor frees the handle.
    if (!decoder->open(path))
        return nullptr;
    return decoder;
}
