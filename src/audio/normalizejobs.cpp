/*
 * Implements two-pass peak normalization as worker jobs, plus the gain arithmetic. PeakScanJob
 * reads the source as 16-bit samples in blocks of 65536 frames and keeps the largest absolute
 * value. GainWriteJob hands its gain, its cancellation check and its progress report to
 * WriteWithGain, which maps every sample through a lookup table and writes them to the WAV writer.
 * PeakForLevel and GainForPeak turn a dBFS level into a target sample value and a gain.
 */
#include "audio/normalizejobs.h"

#include "audio/soundfile.h"
#include "audio/wavwriter.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr sf_count_t BlockFrames = 65536;

} // namespace

qint32 PeakForLevel(double levelDb)
{
    // 32767 times 10^(dB/20), rounded. For example, -6 dB gives 16422.
    return qint32(std::lround(32767.0 * std::pow(10.0, levelDb / 20.0)));
}

double GainForPeak(qint32 peak, double levelDb)
{
    // For example, a peak of 16384 with -1 dB gives 29204 / 16384 ≈ 1.782. A peak of zero or below
    // gives 1, which also avoids dividing by zero.
    return peak > 0 ? double(PeakForLevel(levelDb)) / peak : 1.0;
}

bool WriteWithGain(const QString &source, const QString &target, double gain, const std::function<bool()> &stopped,
                   const std::function<void(int)> &progress)
{
    SoundReader reader(source);
    if (!reader.ok())
        return false;
    WavWriter writer(target);
    if (!writer.open(reader.info.samplerate, reader.info.channels))
        return false;
    // The table has one entry per possible 16-bit value, indexed by sample + 32768. Products
    // outside the 16-bit range are clipped; with gain 2, 20000 becomes 32767.
    std::vector<qint16> table(65536);
    for (qint32 sample = -32768; sample <= 32767; ++sample)
        table[size_t(sample + 32768)] = qint16(qBound(-32768L, std::lround(sample * gain), 32767L));
    std::vector<qint16> block(size_t(BlockFrames) * size_t(reader.info.channels));
    sf_count_t done = 0;
    sf_count_t frames;
    // stopped is asked before each read. The loop ends on a stop, at the end of the file, or when
    // a read returns no frames.
    while (!stopped() && (frames = sf_readf_short(reader.file, block.data(), BlockFrames)) > 0) {
        const size_t count = size_t(frames) * size_t(reader.info.channels);
        for (size_t i = 0; i < count; ++i)
            block[i] = table[size_t(qint32(block[i]) + 32768)];
        if (!writer.write(block.data(), count))
            return false;
        done += frames;
        progress(reader.percentAfter(done));
    }
    // After a stop, false is returned and commit is not called.
    return !stopped() && writer.commit();
}

PeakScanJob::PeakScanJob(const QString &path, QObject *parent)
    : AudioJob(parent)
    , m_path(path)
{
}

bool PeakScanJob::work()
{
    SoundReader reader(m_path);
    if (!reader.ok())
        return false;
    std::vector<qint16> block(size_t(BlockFrames) * size_t(reader.info.channels));
    qint32 peak = 0;
    sf_count_t done = 0;
    sf_count_t frames;
    while (!cancelled() && (frames = sf_readf_short(reader.file, block.data(), BlockFrames)) > 0) {
        const size_t count = size_t(frames) * size_t(reader.info.channels);
        qint32 blockPeak = 0;
        for (size_t i = 0; i < count; ++i)
            blockPeak = qMax(blockPeak, std::abs(qint32(block[i])));
        peak = qMax(peak, blockPeak);
        done += frames;
        reportPercent(reader.percentAfter(done));
    }
    // The peak is stored once, after the loop, in the atomic member read by peak().
    m_peak = peak;
    return true;
}

GainWriteJob::GainWriteJob(const QString &source, const QString &target, double gain, QObject *parent)
    : AudioJob(parent)
    , m_source(source)
    , m_target(target)
    , m_gain(gain)
{
}

bool GainWriteJob::work()
{
    return WriteWithGain(
        m_source, m_target, m_gain, [this] { return cancelled(); }, [this](int value) { reportPercent(value); });
}
