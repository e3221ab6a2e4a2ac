#pragma once

#include <QtGlobal>
#include <vector>

struct soxr;

// Converts two-channel sound at another rate to 16-bit samples at 44,100 Hz
// with libsoxr at its very high quality (linear phase, the band kept to 95%
// of the lower rate's half, images and aliases 175 dB down): what "sox rate
// -v" does. Samples are rounded, not dithered, so a conversion gives the
// same file every time.
class CdResampler {
public:
    static constexpr double CdRate = 44100;

    explicit CdResampler(double inputRate);
    ~CdResampler();
    CdResampler(const CdResampler &) = delete;
    CdResampler &operator=(const CdResampler &) = delete;

    bool isValid() const { return m_soxr != nullptr; }
    // Resamples interleaved frames; the result is valid until the next call.
    const std::vector<qint16> &process(const float *frames, size_t count);
    // What the filter still holds, at the end of the input.
    const std::vector<qint16> &drain();

private:
    const std::vector<qint16> &run(const float *frames, size_t count, bool draining);

    soxr *m_soxr = nullptr;
    double m_ratio = 1;
    std::vector<qint16> m_output;
};
