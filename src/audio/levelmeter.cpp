#include "audio/levelmeter.h"

#include "audio/soundfile.h"

#include <cmath>
#include <cstdlib>
#include <ebur128.h>
#include <memory>
#include <vector>

namespace {

constexpr sf_count_t BlockFrames = 65536;

struct MeterState {
    void operator()(ebur128_state *state) const { ebur128_destroy(&state); }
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
        ebur128_init(channels, unsigned(reader.info.samplerate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (!meter)
        return false;
    std::vector<qint16> block(size_t(BlockFrames) * channels);
    qint32 peak = 0;
    sf_count_t done = 0;
    sf_count_t frames;
    while (!stopped() && (frames = sf_readf_short(reader.file, block.data(), BlockFrames)) > 0) {
        if (ebur128_add_frames_short(meter.get(), block.data(), size_t(frames)) != EBUR128_SUCCESS)
            return false;
        const size_t count = size_t(frames) * channels;
        for (size_t i = 0; i < count; ++i)
            peak = qMax(peak, std::abs(qint32(block[i])));
        done += frames;
        progress(reader.percentAfter(done));
    }
    if (stopped() || ebur128_loudness_global(meter.get(), &level.loudness) != EBUR128_SUCCESS)
        return false;
    double truePeak = 0;
    for (unsigned channel = 0; channel < channels; ++channel) {
        double channelPeak = 0;
        if (ebur128_true_peak(meter.get(), channel, &channelPeak) != EBUR128_SUCCESS)
            return false;
        truePeak = qMax(truePeak, channelPeak);
    }
    level.truePeakDb = 20.0 * std::log10(truePeak);
    level.samplePeak = peak;
    return true;
}
