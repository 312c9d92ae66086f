// Smoothing of a measured magnitude: every type against a direct evaluation of
// its definition (the mean over the bins of the band, bin by bin).
#include "design/RoomCorrection.h"
#include "design/Smoothing.h"
#include "numeric/Operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace kelvo
{
namespace
{

// A rough spectrum: levels spread over 60 dB with narrow dips, random phases.
ComplexMatrix roughSpectrum (std::size_t bins)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<double> level (-30.0, 30.0), phase (-3.0, 3.0);
    ComplexMatrix S (1, bins);
    for (std::size_t k = 0; k < bins; ++k)
        S[k] = std::polar (std::pow (10.0, (level (random) + (k % 17 == 0 ? -40.0 : 0.0)) / 20.0), phase (random));
    S[3] = 0.0; // a bin without level keeps phase 0
    return S;
}

// The definition, bin by bin over every bin: O(n^2).
Matrix directSmoothedMagnitude (const ComplexMatrix& S, const Matrix& grid, int type, int octaves)
{
    const double p = type == Smoothing::psychoacoustic ? 3.0 : 2.0;
    Matrix m (1, S.size());
    m[0] = std::abs (S[0]);
    for (std::size_t k = 1; k < S.size(); ++k)
    {
        const double b = smoothingWidthOctaves (type, octaves, grid[k]);
        const double lo = grid[k] * std::exp2 (-b / 2.0), hi = grid[k] * std::exp2 (b / 2.0);
        double sum = 0.0;
        int count = 0;
        for (std::size_t j = 0; j < S.size(); ++j)
            if (lo <= grid[j] && grid[j] <= hi)
                sum += std::pow (std::abs (S[j]), p), ++count;
        m[k] = std::pow (sum / count, 1.0 / p);
    }
    return m;
}

TEST (Smoothing, EveryTypeIsTheMeanOverItsBand)
{
    struct Case
    {
        int type, octaves;
        std::size_t bins;
        double fs;
    };
    const Case cases[] {
        { Smoothing::fractionalOctave, 1, 2049, 48000.0 },  { Smoothing::fractionalOctave, 3, 2049, 48000.0 },
        { Smoothing::fractionalOctave, 6, 4097, 96000.0 },  { Smoothing::fractionalOctave, 48, 2049, 44100.0 },
        { Smoothing::variable, 6, 4097, 48000.0 },          { Smoothing::psychoacoustic, 6, 4097, 48000.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("type " + std::to_string (c.type) + ", 1/" + std::to_string (c.octaves) + ", "
                      + std::to_string (c.bins) + " bins");
        const Matrix grid = linspace (0.0, c.fs / 2.0, c.bins);
        const ComplexMatrix before = roughSpectrum (c.bins);
        ComplexMatrix S = before;
        smoothMagnitude (S, grid, c.type, c.octaves);
        const Matrix expected = directSmoothedMagnitude (before, grid, c.type, c.octaves);

        EXPECT_EQ (S[0], before[0]);
        for (std::size_t k = 1; k < c.bins; ++k)
        {
            ASSERT_NEAR (std::abs (S[k]), expected[k], 1e-9 * expected[k]) << "bin " << k;
            if (std::abs (before[k]) > 0.0)
                ASSERT_NEAR (std::arg (S[k]), std::arg (before[k]), 1e-9) << "bin " << k;
            else
                ASSERT_EQ (S[k].imag(), 0.0);
        }
    }
}

TEST (Smoothing, WidthsFollowTheTypes)
{
    struct Case
    {
        int type;
        double f, octaves;
    };
    const Case cases[] {
        { Smoothing::fractionalOctave, 1000.0, 1.0 / 6.0 }, // N = 6
        { Smoothing::variable, 20.0, 1.0 / 48.0 },          { Smoothing::variable, 100.0, 1.0 / 48.0 },
        { Smoothing::variable, 1000.0, (1.0 / 48.0 + 1.0 / 3.0) / 2.0 },
        { Smoothing::variable, 10000.0, 1.0 / 3.0 },        { Smoothing::variable, 20000.0, 1.0 / 3.0 },
        { Smoothing::psychoacoustic, 50.0, 1.0 / 6.0 },     { Smoothing::psychoacoustic, std::sqrt (1e5), 0.25 },
        { Smoothing::psychoacoustic, 1000.0, 1.0 / 3.0 },   { Smoothing::psychoacoustic, 5000.0, 1.0 / 3.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (smoothingWidthOctaves (c.type, 6, c.f), c.octaves, 1e-12) << c.type << " at " << c.f << " Hz";
}

TEST (Smoothing, NoneLeavesTheSpectrumAsItIs)
{
    const Matrix grid = linspace (0.0, 24000.0, 513);
    const ComplexMatrix before = roughSpectrum (513);
    ComplexMatrix S = before;
    smoothMagnitude (S, grid, Smoothing::none, 6);
    for (std::size_t k = 0; k < S.size(); ++k)
        ASSERT_EQ (S[k], before[k]);
}

} // namespace
} // namespace kelvo
