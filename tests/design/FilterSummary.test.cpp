// The filter summary against a response summed term by term on the same
// dense grid, and the normalisation to 0 dB peak gain.
#include "design/FilterSummary.h"

#include "support/DesignFixtures.h"
#include "design/DesignIds.h"
#include "design/Recalculate.h"
#include "numeric/Operations.h"
#include "support/DirectResponse.h"
#include "userfilter/IirSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace kelvo
{
namespace
{

std::vector<double> valuesOf (const Matrix& m)
{
    return { m.begin(), m.end() };
}

// A Hann-windowed cosine of the given length at f cycles per sample: one
// peak, wherever f lies between the bins.
Matrix windowedCosine (std::size_t taps, double f, double amplitude = 1.0)
{
    Matrix h (1, taps);
    for (std::size_t n = 0; n < taps; ++n)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * static_cast<double> (n) / static_cast<double> (taps - 1));
        h[n] = amplitude * w * std::cos (2.0 * std::numbers::pi * f * static_cast<double> (n));
    }
    return h;
}

// A correction filter from the whole pipeline: a loudspeaker with a dip at
// 3 kHz corrected to flat, so the filter boosts there.
Matrix designedFilter (std::uint64_t nfft, double fs)
{
    auto design = test::designAt (nfft, fs);
    test::KnownSystem speaker;
    speaker.fs = fs;
    speaker.sections = { { IirType::highPass2, 60.0, 0.707, 0.0 }, { IirType::peakingEq, 3000.0, 3.0, -8.0 } };
    test::storeMeasurement (design, speaker, false);
    design.targetResponse.targetMagnitude = 2;
    design.targetResponse.fminMagnitude = 40.0;
    design.targetResponse.fmaxMagnitude = 20000.0;
    recalculate (design);
    return design.filterResponse.coefficients;
}

Matrix impulseAt (std::size_t taps, std::size_t position, double value = 1.0)
{
    Matrix h (1, taps, 0.0);
    h[position] = value;
    return h;
}

struct Case
{
    const char* name;
    Matrix h;
    double fs;
};

std::vector<Case> filters()
{
    return {
        { "cosine between bins, odd length", windowedCosine (33, 0.1234), 48000.0 },
        { "cosine at a half bin", windowedCosine (64, 10.5 / 64.0, 2.5), 44100.0 },
        { "delayed impulse", impulseAt (16, 5, 0.25), 96000.0 },
        { "largest coefficient negative", Matrix { 0.1, -0.9, 0.3, 0.2 }, 48000.0 },
        { "difference: no gain at 0 Hz", Matrix { 0.5, -0.5 }, 48000.0 },
        { "designed correction", designedFilter (512, 48000.0), 48000.0 },
    };
}

TEST (FilterSummary, AgreesWithTheResponseSummedTermByTermOnTheDenseGrid)
{
    for (const auto& c : filters())
    {
        SCOPED_TRACE (c.name);
        const auto taps = c.h.size();
        const auto s = summariseFilter (c.h, c.fs, true);
        const auto gridSize = summaryGridSize (taps);
        ASSERT_GE (gridSize, 4 * taps);

        const auto direct = test::directMagnitudes (valuesOf (c.h), gridSize);
        const auto peak = test::directPeak (valuesOf (c.h), gridSize);

        EXPECT_EQ (s.sampleRate, c.fs);
        EXPECT_EQ (s.taps, taps);
        EXPECT_TRUE (s.minimumPhase);
        EXPECT_NEAR (s.peakGainDb, 20.0 * std::log10 (peak.magnitude), 1e-9);
        EXPECT_NEAR (s.peakGain, peak.magnitude, 1e-12 * peak.magnitude);

        // The frequency reported is a bin of the grid where the response
        // reaches the peak (near ties may pick a neighbour).
        const double bin = s.peakGainHz * static_cast<double> (gridSize) / c.fs;
        ASSERT_NEAR (bin, std::round (bin), 1e-9);
        EXPECT_NEAR (direct[static_cast<std::size_t> (std::round (bin))], peak.magnitude, 1e-9 * peak.magnitude);

        if (peak.dcMagnitude < 1e-15)
            EXPECT_LT (s.dcGainDb, -250.0);
        else
            EXPECT_NEAR (s.dcGainDb, 20.0 * std::log10 (peak.dcMagnitude), 1e-9);

        std::size_t largestAt = 0;
        for (std::size_t n = 0; n < taps; ++n)
            if (std::abs (c.h[n]) > std::abs (c.h[largestAt]))
                largestAt = n;
        EXPECT_EQ (s.maxAbsCoefficient, std::abs (c.h[largestAt]));
        EXPECT_EQ (s.peakSample, largestAt);
        EXPECT_DOUBLE_EQ (s.peakMs, static_cast<double> (largestAt) / c.fs * 1000.0);
    }
}

TEST (FilterSummary, FindsAPeakThatFallsBetweenTheBinsOfTheFiltersOwnLength)
{
    // A cosine half-way between two bins of its own 64-point grid: there its
    // peak is missed by several dB; the summary's grid sees it.
    const auto h = windowedCosine (64, 10.5 / 64.0);
    const auto coarse = test::directPeak (valuesOf (h), 64);
    const auto s = summariseFilter (h, 48000.0, false);

    EXPECT_GT (s.peakGainDb, 20.0 * std::log10 (coarse.magnitude) + 1.0);
    EXPECT_NEAR (s.peakGainHz, 10.5 / 64.0 * 48000.0, 48000.0 / static_cast<double> (summaryGridSize (64)));
}

TEST (FilterSummary, GridIsThePowerOfTwoAtOrAboveFourTimesTheLength)
{
    const std::pair<std::size_t, std::size_t> cases[] = { { 1, 4 }, { 33, 256 }, { 64, 256 }, { 4096, 16384 },
                                                          { 65536, 262144 } };
    for (const auto& [taps, grid] : cases)
        EXPECT_EQ (summaryGridSize (taps), grid) << taps;
}

TEST (FilterSummary, NormalisedFilterHasZeroDecibelPeakAndTheSameShape)
{
    for (const auto& c : filters())
    {
        for (const double gain : { 0.01, 3.7, 250.0 })
        {
            SCOPED_TRACE (std::string (c.name) + " times " + std::to_string (gain));
            const Matrix h = c.h * gain;
            const auto normalised = normalisedToPeakGain (h);

            const auto after = summariseFilter (normalised, c.fs, false);
            EXPECT_NEAR (after.peakGainDb, 0.0, 0.01);
            EXPECT_NEAR (test::directPeak (valuesOf (normalised), summaryGridSize (h.size())).magnitude, 1.0, 1e-9);

            const double scale = normalised[after.peakSample] / h[after.peakSample];
            for (std::size_t n = 0; n < h.size(); ++n)
                EXPECT_NEAR (normalised[n], h[n] * scale, 1e-12 * std::abs (h[n] * scale)) << n;
        }
    }
}

TEST (FilterSummary, FiltersWithoutGainOrWithoutNumbersAreLeftAsTheyAre)
{
    const Matrix silent (1, 32, 0.0);
    EXPECT_EQ (normalisedToPeakGain (silent), silent);
    EXPECT_TRUE (std::isinf (summariseFilter (silent, 48000.0, false).peakGainDb));

    auto broken = windowedCosine (32, 0.1);
    broken[3] = std::numeric_limits<double>::quiet_NaN();
    const auto unchanged = normalisedToPeakGain (broken);
    EXPECT_TRUE (std::isnan (unchanged[3]));
    EXPECT_EQ (unchanged[4], broken[4]);

    const auto s = summariseFilter (broken, 48000.0, false);
    EXPECT_TRUE (std::isnan (s.peakGainDb));
    EXPECT_TRUE (std::isnan (s.maxAbsCoefficient));
}

TEST (FilterSummary, WindowLossIsTheShareOfTheFiltersEnergyTheWindowRemoves)
{
    const struct
    {
        const char* what;
        Matrix unwindowed, windowed;
        double expectedDb;
    } cases[] = {
        { "nothing removed", Matrix { 0.5, -1.0, 0.25, 0.0 }, Matrix { 0.5, -1.0, 0.25, 0.0 }, 0.0 },
        { "half the energy", Matrix { 1.0, -1.0, 1.0, 1.0 }, Matrix { 1.0, -1.0, 0.0, 0.0 }, 3.0103 },
        { "a tenth kept", Matrix { 3.0, 0.0, 1.0, 0.0 }, Matrix { 0.0, 0.0, 1.0, 0.0 }, 10.0 },
        { "no filter", Matrix (1, 4, 0.0), Matrix (1, 4, 0.0), 0.0 },
        { "everything removed", Matrix { 0.0, 1.0, 0.0, 0.0 }, Matrix (1, 4, 0.0),
          std::numeric_limits<double>::infinity() },
    };
    for (const auto& c : cases)
    {
        FilterResponse filter;
        filter.impulseResponse = c.unwindowed;
        filter.coefficients = c.windowed;
        if (std::isinf (c.expectedDb))
            EXPECT_EQ (windowLossDb (filter), c.expectedDb) << c.what;
        else
            EXPECT_NEAR (windowLossDb (filter), c.expectedDb, 1e-4) << c.what;
    }
}

TEST (FilterSummary, ADesignsSummaryCarriesItsWindowLoss)
{
    // A filter with its peak at n/2: a Hann window over the whole buffer
    // trims the tails only, one that ends before n/2 cuts the filter away.
    auto design = test::designAt (4096);
    design.filterResponse.filterType = FilterType::userDefined;
    design.filterResponse.numIIRs = 1;
    design.filterResponse.type = IndexMatrix { IirType::peakingEq };
    design.filterResponse.gain = Matrix { 6.0 };
    design.filterResponse.freq = Matrix { 100.0 };
    design.filterResponse.q = Matrix { 1.0 };
    design.filterResponse.windowType = WindowType::hann;

    recalculate (design);
    auto summary = summariseDesign (design);
    EXPECT_EQ (summary.taps, 4096u);
    EXPECT_NEAR (summary.peakGainDb, 6.0, 0.5); // the Hann window smooths the peak a little
    EXPECT_GT (summary.windowLossDb, 0.0);
    EXPECT_LT (summary.windowLossDb, windowLossWarningDb);

    design.filterResponse.windowLength = 1500;
    recalculate (design);
    summary = summariseDesign (design);
    EXPECT_GT (summary.windowLossDb, 40.0);
    EXPECT_LT (summary.peakGainDb, -20.0);

    // Summarised from coefficients alone there is no window to speak of.
    EXPECT_EQ (summariseFilter (design.filterResponse.coefficients, design.fs, false).windowLossDb, 0.0);
}

} // namespace
} // namespace kelvo
