// A filter's frequency response summed term by term, with no FFT: the
// reference the filter summary is checked against.
#pragma once

#include "numeric/Matrix.h"

#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <vector>

namespace kelvo::test
{

struct DirectPeak
{
    double magnitude = 0.0;   // largest |H| over the bins 0 .. gridSize/2
    std::size_t bin = 0;      // the first bin where it occurs
    double dcMagnitude = 0.0; // |H| at 0 Hz
};

// |H| at the frequencies k / gridSize (in cycles per sample), k = 0 .. gridSize/2.
inline std::vector<double> directMagnitudes (const std::vector<double>& h, std::size_t gridSize)
{
    std::vector<double> magnitudes (gridSize / 2 + 1);
    for (std::size_t k = 0; k < magnitudes.size(); ++k)
    {
        std::complex<double> sum;
        for (std::size_t n = 0; n < h.size(); ++n)
        {
            // The phase reduced modulo gridSize keeps the angle small and exact.
            const auto turn = static_cast<double> ((k * n) % gridSize) / static_cast<double> (gridSize);
            sum += h[n] * std::polar (1.0, -2.0 * std::numbers::pi * turn);
        }
        magnitudes[k] = std::abs (sum);
    }
    return magnitudes;
}

// |H| in dB at f Hz of the filter h at the sample rate fs.
template <typename Samples>
double directLevelDb (const Samples& h, double fs, double f)
{
    std::complex<double> sum;
    std::size_t n = 0;
    for (const double x : h)
        sum += x * std::polar (1.0, -2.0 * std::numbers::pi * f / fs * static_cast<double> (n++));
    return 20.0 * std::log10 (std::abs (sum));
}

// 48 frequencies from 30 Hz to 16 kHz, evenly spaced on a log scale: where
// the filters of one design at several sample rates are compared.
inline std::vector<double> comparedFrequencies()
{
    std::vector<double> f;
    for (int i = 0; i < 48; ++i)
        f.push_back (30.0 * std::pow (16000.0 / 30.0, i / 47.0));
    return f;
}

inline DirectPeak directPeak (const std::vector<double>& h, std::size_t gridSize)
{
    const auto magnitudes = directMagnitudes (h, gridSize);
    DirectPeak peak;
    peak.dcMagnitude = magnitudes[0];
    for (std::size_t k = 0; k < magnitudes.size(); ++k)
        if (magnitudes[k] > peak.magnitude)
            peak = { magnitudes[k], k, magnitudes[0] };
    return peak;
}

} // namespace kelvo::test
