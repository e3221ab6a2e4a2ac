#include "audio/cdresampler.h"

#include <cmath>
#include <soxr.h>

namespace {
constexpr unsigned Channels = 2;
// Output room beyond the rate ratio, for what the filter holds back.
constexpr size_t SpareFrames = 4096;
} // namespace

CdResampler::CdResampler(double inputRate)
    : m_ratio(CdRate / inputRate)
{
    if (inputRate <= 0)
        return;
    soxr_error_t error = nullptr;
    soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_INT16_I);
    io.flags |= SOXR_NO_DITHER;
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    m_soxr = soxr_create(inputRate, CdRate, Channels, &error, &io, &quality, nullptr);
    if (error) {
        soxr_delete(m_soxr);
        m_soxr = nullptr;
    }
}

CdResampler::~CdResampler()
{
    soxr_delete(m_soxr);
}

const std::vector<qint16> &CdResampler::process(const float *frames, size_t count)
{
    return run(frames, count, false);
}

const std::vector<qint16> &CdResampler::drain()
{
    return run(nullptr, 0, true);
}

const std::vector<qint16> &CdResampler::run(const float *frames, size_t count, bool draining)
{
    m_output.clear();
    if (!m_soxr)
        return m_output;
    const size_t room = size_t(std::ceil(double(count) * m_ratio)) + SpareFrames;
    // The filter may hand back less than the input allows at once: go on
    // until every input frame is taken (and, when draining, nothing is left).
    for (;;) {
        const size_t at = m_output.size();
        m_output.resize(at + room * Channels);
        size_t taken = 0;
        size_t made = 0;
        const soxr_error_t error = soxr_process(m_soxr, frames, count, &taken, &m_output[at], room, &made);
        m_output.resize(at + made * Channels);
        if (error || (taken == 0 && made == 0))
            break;
        if (draining ? made == 0 : (count -= taken) == 0)
            break;
        frames += taken * Channels;
    }
    return m_output;
}
