// Averages of several measurements' spectra: each mode with weights, and the
// minimum phase the magnitude averages take.
#include "design/MeasurementAverage.h"
#include "design/RoomCorrection.h"
#include "userfilter/IirSection.h"
#include "numeric/Operations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo
{
namespace
{

TEST (MeasurementAverage, EachModeWeighsTheMeasurements)
{
    // Three measurements at one bin (and its neighbours): magnitudes 1, 2 and
    // 4 with phases 0, 90 and 180 degrees, weighed 1, 1 and 2.
    const std::size_t nfft = 8;
    const ComplexMatrix a (1, 5, Complex (1.0, 0.0)), b (1, 5, Complex (0.0, 2.0)), c (1, 5, Complex (-4.0, 0.0));
    const std::vector<WeightedSpectrum> spectra { { &a, 1.0 }, { &b, 1.0 }, { &c, 2.0 } };

    struct Case
    {
        int averaging;
        double magnitude;
    };
    const Case cases[] {
        { Averaging::rms, std::sqrt ((1.0 + 4.0 + 2.0 * 16.0) / 4.0) },
        { Averaging::db, std::pow (1.0 * 2.0 * 4.0 * 4.0, 1.0 / 4.0) },
        { Averaging::vector, std::abs (Complex (1.0 - 8.0, 2.0) / 4.0) },
    };
    for (const auto& mode : cases)
    {
        const ComplexMatrix mean = averageSpectra (spectra, mode.averaging, nfft);
        ASSERT_EQ (mean.size(), 5u);
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_NEAR (std::abs (mean[k]), mode.magnitude, 1e-12) << "mode " << mode.averaging << ", bin " << k;
    }
    const ComplexMatrix vector = averageSpectra (spectra, Averaging::vector, nfft);
    EXPECT_NEAR (vector[2].real(), -7.0 / 4.0, 1e-12);
    EXPECT_NEAR (vector[2].imag(), 2.0 / 4.0, 1e-12);

    // A weight of 0 leaves a measurement out.
    const ComplexMatrix without = averageSpectra ({ { &a, 3.0 }, { &c, 0.0 } }, Averaging::rms, nfft);
    EXPECT_NEAR (std::abs (without[1]), 1.0, 1e-12);
}

// The magnitude averages of a minimum-phase system's measurements carry its
// phase: the minimum phase of the averaged magnitude.
TEST (MeasurementAverage, MagnitudeAveragesTakeTheMinimumPhase)
{
    const std::size_t nfft = 4096;
    const double fs = 48000.0;
    const Matrix grid = linspace (0.0, fs / 2.0, nfft / 2 + 1);
    const auto shelf = iirSectionResponse (IirType::lowShelf, 300.0, 0.7, 9.0, fs, grid);
    const auto peak = iirSectionResponse (IirType::peakingEq, 3000.0, 2.0, -6.0, fs, grid);
    ASSERT_TRUE (shelf && peak);
    ComplexMatrix quiet (1, grid.size()), loud (1, grid.size());
    for (std::size_t k = 0; k < grid.size(); ++k)
    {
        quiet[k] = (*shelf)[k] * (*peak)[k];
        loud[k] = 2.0 * quiet[k];
    }

    for (const int mode : { Averaging::rms, Averaging::db })
    {
        const ComplexMatrix mean = averageSpectra ({ { &quiet, 1.0 }, { &loud, 1.0 } }, mode, nfft);
        const double gain = mode == Averaging::rms ? std::sqrt (2.5) : std::sqrt (2.0);
        for (std::size_t k = 1; k + 1 < grid.size(); k += 7)
        {
            EXPECT_NEAR (std::abs (mean[k]), gain * std::abs (quiet[k]), 1e-9) << "bin " << k;
            EXPECT_NEAR (std::arg (mean[k] / quiet[k]), 0.0, 0.01) << "mode " << mode << ", bin " << k;
        }
    }
}

} // namespace
} // namespace kelvo
