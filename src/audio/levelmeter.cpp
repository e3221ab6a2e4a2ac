#include "audio/levelmeter.h"

#include "audio/soundfile.h"

#include <cmath>
#include <cstdlib>
#include <ebur128.h>
#include <memory>
#include <soxr.h>
#include <vector>

namespace {

constexpr sf_count_t BlockFrames = 65536;

constexpr unsigned Oversampling = 4;

struct MeterState {
    void operator()(ebur128_state *state) const { ebur128_destroy(&state); }
};

// The true peak as BS.1770 defines it, the largest sample of the sound
// four times oversampled, with soxr's very high quality filter: libebur128's
// own short interpolation filter reads peaks of bright sounds about 0.1 dB
// low, which is enough to pass the ceiling by other meters' reading.
class TruePeakMeter {
public:
    TruePeakMeter(int rate, int channels)
        : m_channels(size_t(channels))
        , m_output(size_t(BlockFrames) * Oversampling * m_channels)
    {
        soxr_error_t error = nullptr;
        const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
        m_soxr = soxr_create(rate, double(rate) * Oversampling, unsigned(channels), &error, &io, &quality, nullptr);
        if (error) {
            soxr_delete(m_soxr);
            m_soxr = nullptr;
        }
    }
    ~TruePeakMeter() { soxr_delete(m_soxr); }
    TruePeakMeter(const TruePeakMeter &) = delete;
    TruePeakMeter &operator=(const TruePeakMeter &) = delete;

    bool ok() const { return m_soxr; }
    // Null and no frames: the end, which gives out the filter's tail.
    bool add(const qint16 *samples, size_t frames)
    {
        const size_t room = size_t(BlockFrames) * Oversampling;
        do {
            size_t taken = 0;
            size_t made = 0;
            if (soxr_process(m_soxr, samples, frames, &taken, m_output.data(), room, &made))
                return false;
            for (size_t i = 0; i < made * m_channels; ++i)
                m_peak = qMax(m_peak, std::abs(m_output[i]));
            if (samples) {
                samples += taken * m_channels;
                frames -= taken;
            } else if (made == 0) {
                return true;
            }
        } while (!samples || frames > 0);
        return true;
    }
    double peak() const { return m_peak; } // 1: full scale

private:
    size_t m_channels;
    std::vector<float> m_output;
    soxr_t m_soxr = nullptr;
    float m_peak = 0;
};

} // namespace

bool TrackLevel::hasLoudness() const
{
    return std::isfinite(loudness);
}

bool MeasureTrackLevel(const QString &path, TrackLevel &level, const std::function<bool()> &stopped,
                       const std::function<void(int)> &progress)
{
    SoundReader reader(path);
    if (!reader.ok())
        return false;
    const auto channels = unsigned(reader.info.channels);
    std::unique_ptr<ebur128_state, MeterState> meter(
        ebur128_init(channels, unsigned(reader.info.samplerate), EBUR128_MODE_I));
    TruePeakMeter truePeak(reader.info.samplerate, reader.info.channels);
    if (!meter || !truePeak.ok())
        return false;
    std::vector<qint16> block(size_t(BlockFrames) * channels);
    qint32 peak = 0;
    sf_count_t done = 0;
    sf_count_t frames;
    while (!stopped() && (frames = sf_readf_short(reader.file, block.data(), BlockFrames)) > 0) {
        if (ebur128_add_frames_short(meter.get(), block.data(), size_t(frames)) != EBUR128_SUCCESS
            || !truePeak.add(block.data(), size_t(frames)))
            return false;
        const size_t count = size_t(frames) * channels;
        for (size_t i = 0; i < count; ++i)
            peak = qMax(peak, std::abs(qint32(block[i])));
        done += frames;
        progress(reader.percentAfter(done));
    }
    if (stopped() || ebur128_loudness_global(meter.get(), &level.loudness) != EBUR128_SUCCESS
        || !truePeak.add(nullptr, 0))
        return false;
    // The filter's ripple may leave a peak a hair under its own sample.
    level.truePeakDb = 20.0 * std::log10(qMax(truePeak.peak(), peak / 32768.0));
    level.samplePeak = peak;
    return true;
}
