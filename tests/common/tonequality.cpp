/*
 * Measures one channel's sine tone. It takes a 16384-frame window from the middle and fits a cos +
 * b sin + c at the known frequency by least squares. Whatever the fit leaves over is noise. SINAD
 * compares the fitted tone's power with the residual's mean power. The worst spur is the largest
 * Hann-windowed FFT bin of the residual, away from the tone, scaled to a sine's amplitude.
 */
#include "tonequality.h"

#include <cmath>
#include <complex>
#include <vector>

namespace tonequality {

namespace {

constexpr qsizetype Window = 16384; // a power of two, for the transform
constexpr int GuardBins = 3;        // bins beside the tone left out of the spur search

void fft(std::vector<std::complex<double>> &data)
{
    const size_t n = data.size();
    // Bit-reversal permutation: j holds i's bit-reversed index, so the in-place radix-2 passes
    // below find their inputs in order.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * M_PI / double(length));
        for (size_t start = 0; start < n; start += length) {
            std::complex<double> turn = 1;
            for (size_t k = 0; k < length / 2; ++k, turn *= step) {
                const std::complex<double> even = data[start + k];
                const std::complex<double> odd = data[start + k + length / 2] * turn;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
            }
        }
    }
}

// Solves the 3x3 system m * x = v (m symmetric, well conditioned here).
void solve3(double m[3][3], double v[3], double x[3])
{
    for (int col = 0; col < 3; ++col) {
        for (int row = col + 1; row < 3; ++row) {
            // Gaussian elimination without pivoting, followed by back substitution.
            const double factor = m[row][col] / m[col][col];
            for (int k = col; k < 3; ++k)
                m[row][k] -= factor * m[col][k];
            v[row] -= factor * v[col];
        }
    }
    for (int row = 2; row >= 0; --row) {
        double sum = v[row];
        for (int k = row + 1; k < 3; ++k)
            sum -= m[row][k] * x[k];
        x[row] = sum / m[row][row];
    }
}

double dbfs(double amplitude)
{
    // The 1e-12 floor makes a zero amplitude read -240 dB instead of minus infinity.
    return 20 * std::log10(qMax(amplitude, 1e-12));
}

} // namespace

ToneQuality measureTone(const qint16 *samples, qsizetype frames, int channels, int channel, double rate,
                        double frequency)
{
    ToneQuality quality;
    // Needs a window plus an eighth, at least 18432 frames; at that minimum, 1024 frames at each
    // end are left out.
    if (frames < Window + Window / 8 || channels <= 0 || channel >= channels)
        return quality;
    const qsizetype first = (frames - Window) / 2;
    std::vector<double> x(Window);
    for (qsizetype i = 0; i < Window; ++i)
        x[size_t(i)] = samples[(first + i) * channels + channel] / 32768.0;

    // Least-squares fit of a cos + b sin + c at the tone's frequency.
    const double w = 2 * M_PI * frequency / rate;
    double m[3][3] = {};
    double v[3] = {};
    for (qsizetype i = 0; i < Window; ++i) {
        const double basis[3] = {std::cos(w * double(i)), std::sin(w * double(i)), 1.0};
        for (int r = 0; r < 3; ++r) {
            v[r] += basis[r] * x[size_t(i)];
            for (int c = 0; c < 3; ++c)
                m[r][c] += basis[r] * basis[c];
        }
    }
    double fit[3] = {};
    solve3(m, v, fit);
    // The tone's peak amplitude, whatever its phase; the offset c plays no part.
    const double amplitude = std::hypot(fit[0], fit[1]);

    std::vector<std::complex<double>> residual(Window);
    double residualPower = 0;
    double windowSum = 0;
    for (qsizetype i = 0; i < Window; ++i) {
        const double rest = x[size_t(i)] - fit[0] * std::cos(w * double(i)) - fit[1] * std::sin(w * double(i)) - fit[2];
        residualPower += rest * rest;
        // The Hann taper goes on the residual only. windowSum, which is Window/2, undoes the
        // taper's gain when bins are scaled.
        const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(Window));
        windowSum += hann;
        residual[size_t(i)] = rest * hann;
    }
    residualPower /= double(Window);
    fft(residual);
    // At 1000 Hz and 44100 Hz: 1000/44100*16384 ≈ 371.5, which rounds to 372, so bins 369 to 375
    // are skipped.
    const qsizetype toneBin = qsizetype(std::lround(frequency / rate * double(Window)));
    double worst = 0;
    // The DC bin and the upper half are skipped; 2*|X|/windowSum turns a bin into a sine's peak
    // amplitude.
    for (qsizetype k = 1; k < Window / 2; ++k) {
        if (qAbs(k - toneBin) > GuardBins)
            worst = qMax(worst, 2 * std::abs(residual[size_t(k)]) / windowSum);
    }
    quality.toneDbfs = dbfs(amplitude);
    // A sine's power is its amplitude squared over two; the floor keeps a perfect fit from
    // dividing by zero.
    quality.sinadDb = 10 * std::log10(amplitude * amplitude / 2 / qMax(residualPower, 1e-30));
    quality.worstSpurDbfs = dbfs(worst);
    quality.measured = true;
    return quality;
}

} // namespace tonequality
