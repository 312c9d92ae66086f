#include "numeric/Operations.h"
#include "numeric/Spectral.h"
#include "StderrCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace kelvo
{
namespace
{

constexpr double pi = std::numbers::pi;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

ComplexMatrix randomSignal (std::size_t n, unsigned seed)
{
    std::mt19937 generator (seed);
    std::normal_distribution<double> normal;
    ComplexMatrix x (1, n);
    for (auto& v : x)
        v = Complex (normal (generator), normal (generator));
    return x;
}

// Textbook DFT over the first `size` inputs (zeros where x is shorter).
std::vector<Complex> directDft (const ComplexMatrix& x, std::size_t size, double sign)
{
    std::vector<Complex> result (size);
    for (std::size_t k = 0; k < size; ++k)
    {
        Complex sum {};
        for (std::size_t i = 0; i < size && i < x.size(); ++i)
        {
            const double phase = sign * 2.0 * pi * double ((i * k) % size) / double (size);
            sum += x[i] * Complex (std::cos (phase), std::sin (phase));
        }
        result[k] = sum;
    }
    return result;
}

double largestDifference (const ComplexMatrix& a, const ComplexMatrix& b)
{
    EXPECT_EQ (a.size(), b.size());
    double worst = 0.0;
    for (std::size_t k = 0; k < a.size() && k < b.size(); ++k)
        worst = std::max (worst, std::abs (a[k] - b[k]));
    return worst;
}

//==============================================================================
TEST (Fft, MatchesDirectTransformWithPowerOfTwoSizeRule)
{
    struct Case
    {
        std::size_t inputLength, n, transformSize;
    };

    const Case cases[] = {
        { 1, 1, 1 },
        { 8, 8, 8 },
        { 4, 8, 8 },       // zero padding
        { 4, 2, 2 },       // truncation to the first two elements
        { 4, 6, 4 },       // not a power of two: 4 points, outputs 4 and 5 are 0
        { 100, 100, 64 },
        { 1024, 1024, 1024 },
        { 3000, 3000, 2048 },
    };

    unsigned seed = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("length " + std::to_string (c.inputLength) + ", n " + std::to_string (c.n));
        const auto x = randomSignal (c.inputLength, seed++);

        const auto forward = fft (x, c.n);
        const auto inverse = ifft (c.inputLength >= c.n ? x : fft (x, c.n), c.n);

        ASSERT_EQ (forward.rows(), 1u);
        ASSERT_EQ (forward.cols(), c.n);
        ASSERT_EQ (inverse.cols(), c.n);

        const auto expectedForward = directDft (x, c.transformSize, -1.0);
        const auto expectedInverse = directDft (c.inputLength >= c.n ? x : forward, c.transformSize, 1.0);
        const double tolerance = 1e-12 * double (c.transformSize);

        for (std::size_t k = 0; k < c.n; ++k)
        {
            if (k < c.transformSize)
            {
                ASSERT_LT (std::abs (forward[k] - expectedForward[k]), tolerance) << "bin " << k;
                ASSERT_LT (std::abs (inverse[k] - expectedInverse[k] / double (c.transformSize)), tolerance) << "sample " << k;
            }
            else
            {
                ASSERT_EQ (forward[k], Complex {}) << "bin " << k;
                ASSERT_EQ (inverse[k], Complex {}) << "sample " << k;
            }
        }
    }
}

TEST (Fft, ImpulseAndOnesAreAPair)
{
    ComplexMatrix impulse (1, 8);
    impulse[0] = 1.0;
    const ComplexMatrix ones (1, 8, Complex (1.0, 0.0));

    EXPECT_LT (largestDifference (fft (impulse, 8), ones), 1e-15);
    EXPECT_LT (largestDifference (ifft (ones, 8), impulse), 1e-15);
}

TEST (Fft, InverseUndoesForwardAtLargeSizes)
{
    for (std::size_t n : { 4096u, 65536u })
    {
        const auto x = randomSignal (n, 7);
        EXPECT_LT (largestDifference (ifft (fft (x, n), n), x), 1e-12) << n;
    }
}

// The inverse transform reads the first n inputs; inputs that do not exist
// count as zeros instead of being read past the end.
TEST (Fft, InverseOfShortInputZeroPads)
{
    const ComplexMatrix x { { 2.0, 0.0 }, { 1.0, 1.0 } };
    const auto padded = ifft (x, 4);
    const auto expected = directDft (ComplexMatrix { { 2.0, 0.0 }, { 1.0, 1.0 }, {}, {} }, 4, 1.0);
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_LT (std::abs (padded[k] - expected[k] / 4.0), 1e-15);
}

//==============================================================================
TEST (HermitianExtend, MirrorsConjugates)
{
    const Complex a (1.0, 0.0), b (2.0, 3.0), c (-1.0, 0.0);
    const auto even = hermitianExtend (ComplexMatrix { a, b, c }, 4);
    EXPECT_EQ (even, (ComplexMatrix { a, b, c, std::conj (b) }));

    const auto odd = hermitianExtend (ComplexMatrix { a, b, c }, 5);
    EXPECT_EQ (odd, (ComplexMatrix { a, b, c, std::conj (c), std::conj (b) }));

    // Extra elements beyond n/2 + 1 are ignored.
    const auto longer = hermitianExtend (ComplexMatrix { a, b, c, Complex (9, 9), Complex (8, 8) }, 4);
    EXPECT_EQ (longer, (ComplexMatrix { a, b, c, std::conj (b) }));

    // Missing bins are zero instead of being read past the end.
    const auto shorter = hermitianExtend (ComplexMatrix { a, b }, 6);
    EXPECT_EQ (shorter, (ComplexMatrix { a, b, Complex {}, Complex {}, Complex {}, std::conj (b) }));
}

TEST (HermitianExtend, OneSidedSpectrumOfRealSignalRoundTrips)
{
    const std::size_t n = 256;
    ComplexMatrix signal (1, n);
    std::mt19937 generator (3);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    for (auto& v : signal)
        v = uniform (generator);

    const auto spectrum = fft (signal, n);
    ComplexMatrix oneSided (1, n / 2 + 1);
    std::copy_n (spectrum.data(), n / 2 + 1, oneSided.data());

    EXPECT_LT (largestDifference (ifft (hermitianExtend (oneSided, n), n), signal), 1e-14);
}

//==============================================================================
TEST (Hann, SymmetricWindowWithZeroEnds)
{
    const auto five = hann (5);
    const std::vector<double> expectedFive { 0.0, 0.5, 1.0, 0.5, 0.0 };
    ASSERT_EQ (five.cols(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR (five[i], expectedFive[i], 1e-15);

    const auto four = hann (4);
    EXPECT_NEAR (four[1], 0.75, 1e-15);
    EXPECT_NEAR (four[2], 0.75, 1e-15);
    EXPECT_EQ (four[0], 0.0);

    const auto wide = hann (1001);
    EXPECT_EQ (wide[0], 0.0);
    EXPECT_EQ (wide[500], 1.0);
    for (std::size_t i = 0; i < 1001; ++i)
        ASSERT_NEAR (wide[i], wide[1000 - i], 1e-15) << i;
}

TEST (Hann, DegenerateLengths)
{
    const auto empty = hann (0);
    ASSERT_EQ (empty.size(), 1u);
    EXPECT_EQ (empty[0], 0.0);

    const auto single = hann (1);
    ASSERT_EQ (single.size(), 1u);
    EXPECT_TRUE (std::isnan (single[0]));
}

//==============================================================================
TEST (Unwrap, RemovesWholeTurnsAboveHalfATurn)
{
    struct Case
    {
        std::vector<double> phases, expected;
    };

    const Case cases[] = {
        { { 0.0, 3.5 }, { 0.0, 3.5 - 2 * pi } },
        { { 0.0, -3.5 }, { 0.0, -3.5 + 2 * pi } },
        { { 0.0, 3.14 }, { 0.0, 3.14 } },
        { { 0.0, pi }, { 0.0, pi } },
        { { 1.0, 1.0 + 6.0, 1.0 + 12.0 }, { 1.0, 7.0 - 2 * pi, 13.0 - 4 * pi } },
        // More than a turn: only a remainder above half a turn counts.
        { { 0.0, 1.7 * 2 * pi }, { 0.0, 1.7 * 2 * pi - 2 * 2 * pi } },
        { { 0.0, 2.2 * 2 * pi }, { 0.0, 2.2 * 2 * pi } },
    };

    for (const auto& c : cases)
    {
        const auto result = unwrap (Matrix::row (c.phases));
        ASSERT_EQ (result.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR (result[i], c.expected[i], 1e-12) << "phase " << i << " of case starting " << c.phases[1];
    }
}

TEST (Unwrap, RecoversWrappedLinearPhase)
{
    const std::size_t n = 2049;
    Matrix wrapped (n, 1);
    for (std::size_t i = 0; i < n; ++i)
        wrapped[i] = std::remainder (-0.37 * double (i) + 0.2, 2 * pi);

    const auto unwrapped = unwrap (wrapped);
    ASSERT_EQ (unwrapped.rows(), n);
    ASSERT_EQ (unwrapped.cols(), 1u);
    for (std::size_t i = 0; i < n; ++i)
        ASSERT_NEAR (unwrapped[i], -0.37 * double (i) + 0.2, 1e-9) << i;
}

// A non-finite phase must not carry into the phases after it.
TEST (Unwrap, NonFiniteJumpsAddNoTurns)
{
    const double inf = std::numeric_limits<double>::infinity();
    const auto result = unwrap (Matrix { 0.0, 3.5, nan, 3.5, 7.0, inf, 7.0 });
    EXPECT_NEAR (result[1], 3.5 - 2 * pi, 1e-15);
    EXPECT_TRUE (std::isnan (result[2]));
    EXPECT_NEAR (result[3], 3.5 - 2 * pi, 1e-15);
    EXPECT_NEAR (result[4], 7.0 - 4 * pi, 1e-14);
    EXPECT_EQ (result[5], inf);
    EXPECT_NEAR (result[6], 7.0 - 4 * pi, 1e-14);
}

TEST (Unwrap, SingleElementIsReturnedAfterTheDiffMessage)
{
    test::StderrCapture capture;
    EXPECT_EQ (unwrap (Matrix { 5.0 }), (Matrix { 5.0 }));
    EXPECT_EQ (capture.text(), "diff(): X has to be a vector or a matrix\n");
}

//==============================================================================
TEST (MagnitudeFloor, RaisesSmallElementsAndDropsTheirPhase)
{
    const ComplexMatrix x { { 1.0, 0.0 }, { 0.0, 0.0 }, { 1e-6, 1e-6 }, { 0.0, -2e-5 } };
    const auto floored = magnitudeFloor (x, -100.0);

    ASSERT_EQ (floored.size(), 4u);
    EXPECT_EQ (floored[0], Complex (1.0, 0.0));
    EXPECT_NEAR (floored[1].real(), 1e-5, 1e-20);
    EXPECT_EQ (floored[1].imag(), 0.0);
    EXPECT_NEAR (floored[2].real(), 1e-5, 1e-20);
    EXPECT_EQ (floored[2].imag(), 0.0);
    EXPECT_EQ (floored[3], Complex (0.0, -2e-5));
}

TEST (MagnitudeFloor, LeavesInputUnchangedWhenNoFloorApplies)
{
    ComplexMatrix column (3, 1);
    column[0] = { 0.0, 4.0 };
    column[1] = { 1e-9, 0.0 };

    EXPECT_EQ (magnitudeFloor (column, 0.0), column);
    EXPECT_EQ (magnitudeFloor (column, 6.0), column);
    EXPECT_EQ (magnitudeFloor (ComplexMatrix (1, 5), -100.0), ComplexMatrix (1, 5));

    const auto floored = magnitudeFloor (column, -20.0);
    EXPECT_EQ (floored.rows(), 3u);
    EXPECT_EQ (floored[2], Complex (0.4, 0.0));
}

//==============================================================================
TEST (FoldCepstrum, FoldsOntoCausalHalf)
{
    const Complex c0 (1, 1), c1 (2, -1), c2 (3, 4), c3 (-5, 2), c4 (0.5, 0.25);

    EXPECT_EQ (foldCepstrum (ComplexMatrix { c0, c1, c2, c3 }),
               (ComplexMatrix { c0, c1 + std::conj (c3), std::conj (c2), Complex {} }));

    ComplexMatrix odd (5, 1);
    odd[0] = c0, odd[1] = c1, odd[2] = c2, odd[3] = c3, odd[4] = c4;
    const auto folded = foldCepstrum (odd);
    EXPECT_EQ (folded.rows(), 5u);
    EXPECT_EQ (folded[0], c0);
    EXPECT_EQ (folded[1], c1 + std::conj (c4));
    EXPECT_EQ (folded[2], c2 + std::conj (c3));
    EXPECT_EQ (folded[3], Complex {});
    EXPECT_EQ (folded[4], Complex {});

    EXPECT_EQ (foldCepstrum (ComplexMatrix { c0, c1 }), (ComplexMatrix { c0, c1 }));
}

TEST (FoldCepstrum, RealEvenCepstrumGetsMinimumPhaseWeights)
{
    const ComplexMatrix even { 1.0, 0.5, 0.25, 0.125, 0.25, 0.5 };
    const ComplexMatrix expected { 1.0, 1.0, 0.5, 0.125, 0.0, 0.0 };
    EXPECT_EQ (foldCepstrum (even), expected);
}

//==============================================================================
// The exactly Hermitian spectrum of a real impulse response, as the design
// builds it: the one-sided half of the transform, extended.
ComplexMatrix spectrumOf (const std::vector<double>& impulseResponse, std::size_t n)
{
    ComplexMatrix h (1, impulseResponse.size());
    for (std::size_t i = 0; i < impulseResponse.size(); ++i)
        h[i] = impulseResponse[i];
    return hermitianExtend (fft (h, n), n);
}

TEST (ToMinimumPhase, FlatSpectrumStaysExactlyFlat)
{
    const ComplexMatrix ones (1, 4096, Complex (1.0, 0.0));
    EXPECT_EQ (toMinimumPhase (ones), ones);
}

TEST (ToMinimumPhase, MapsEachSystemOntoItsMinimumPhaseCounterpart)
{
    struct Case
    {
        const char* name;
        std::vector<double> system, minimumPhase;
    };

    // Reflecting a zero z0 outside the unit circle to 1 / conj (z0) keeps the
    // magnitude; the minimum-phase form has every zero inside. The systems
    // have a positive response at 0 Hz and at half the sample rate, where
    // the logarithm's phase is 0.
    const Case cases[] = {
        { "minimum phase stays", { 1.0, -0.5 }, { 1.0, -0.5 } },
        { "double zero outside", { 1.0, -4.0, 4.0 }, { 4.0, -4.0, 1.0 } },
        { "delay is removed", { 0.0, 0.0, 2.0 }, { 2.0 } },
        // (1 - 0.5 z^-1) times a complex pair at radius 2, 60 degrees
        { "zeros inside and outside", { 1.0, -2.5, 5.0, -2.0 }, { 4.0, -4.0, 2.0, -0.5 } },
    };

    const std::size_t n = 1024;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = toMinimumPhase (spectrumOf (c.system, n));
        ASSERT_EQ (result.cols(), n);
        EXPECT_LT (largestDifference (result, spectrumOf (c.minimumPhase, n)), 1e-9);
    }
}

// Among all responses with one magnitude the minimum-phase one has the
// largest energy in every leading part.
TEST (ToMinimumPhase, RealImpulseResponseKeepsMagnitudeAndConcentratesEnergy)
{
    const std::size_t n = 4096, taps = 128;
    std::mt19937 generator (11);
    std::normal_distribution<double> normal;
    std::vector<double> response (n);
    for (std::size_t i = 0; i < taps; ++i)
        response[i] = normal (generator) * std::exp (-double (i) / 30.0);

    // A positive response at 0 Hz and at half the sample rate.
    double atZero = 0.0, atHalf = 0.0;
    for (std::size_t i = 0; i < taps; ++i)
    {
        atZero += response[i];
        atHalf += (i % 2 == 0 ? 1.0 : -1.0) * response[i];
    }
    response[0] += 1.0 + std::max ({ 0.0, -atZero, -atHalf });

    const auto spectrum = spectrumOf (response, n);
    const auto minimum = toMinimumPhase (spectrum);
    const auto floored = magnitudeFloor (spectrum, -100.0);

    for (std::size_t k = 0; k < n; ++k)
        ASSERT_NEAR (std::abs (minimum[k]), std::abs (floored[k]), 1e-9 * std::abs (floored[k])) << k;

    const auto impulse = real (ifft (minimum, n));
    double energyOriginal = 0.0, energyMinimum = 0.0, imaginary = 0.0;
    const auto complexImpulse = ifft (minimum, n);
    for (std::size_t i = 0; i < n; ++i)
    {
        energyOriginal += response[i] * response[i];
        energyMinimum += impulse[i] * impulse[i];
        imaginary = std::max (imaginary, std::fabs (complexImpulse[i].imag()));
        ASSERT_GE (energyMinimum, energyOriginal * (1.0 - 1e-9)) << "leading " << i + 1 << " samples";
    }
    EXPECT_LT (imaginary, 1e-10);
}

// The one pass over a single buffer gives what the separate steps give,
// including the floor's decision for elements right at the floor.
TEST (ToMinimumPhase, EqualsTheComposedSteps)
{
    enum Kind
    {
        general,
        hermitian,
        hermitianPositiveEnds // also real and positive at 0 and n/2
    };

    struct Case
    {
        std::size_t n;
        Kind kind;
    };

    const Case cases[] = { { 1, general }, { 2, general }, { 3, general }, { 6, general }, { 513, general },
                           { 1024, general }, { 1000, hermitian }, { 1025, hermitian }, { 1024, hermitian },
                           { 8, hermitianPositiveEnds }, { 1024, hermitianPositiveEnds } };

    for (const auto& c : cases)
    {
        const std::size_t n = c.n;
        SCOPED_TRACE ("n = " + std::to_string (n) + ", kind " + std::to_string (c.kind));
        auto x = randomSignal (n, unsigned (n));
        if (n > 4)
        {
            x[0] = Complex (1000.0, 0.0); // the largest magnitude
            const double threshold = 1000.0 * std::pow (10.0, -100.0 / 20.0);
            x[1] = Complex (0.0, threshold);                                 // at the floor: kept
            x[2] = Complex (0.0, std::nextafter (threshold, 0.0));          // just below: floored
            x[3] = Complex (-1e-9, 1e-9);                                    // far below
            x[4] = Complex (std::numeric_limits<double>::min(), 0.0);       // tiny
        }
        if (c.kind == hermitianPositiveEnds)
            x[0] = std::abs (x[0]), x[n / 2] = std::abs (x[n / 2]);
        if (c.kind != general)
            x = hermitianExtend (x, n);

        const auto composed = exp (fft (foldCepstrum (ifft (log (magnitudeFloor (x, -100.0)), n)), n));
        const auto result = toMinimumPhase (x);
        ASSERT_EQ (result.size(), composed.size());

        double scale = 0.0;
        for (auto v : composed)
            scale = std::max (scale, std::abs (v));
        EXPECT_LT (largestDifference (result, composed), 1e-12 * scale);

        // Such a spectrum at a power-of-two length gives an exactly
        // Hermitian result, whose inverse transform is real.
        if (c.kind == hermitianPositiveEnds)
        {
            for (std::size_t k = 1; k < n; ++k)
                ASSERT_EQ (result[k], std::conj (result[n - k])) << k;
        }
    }
}

TEST (ToMinimumPhase, OneSidedSpectrumUsesLargestPowerOfTwoBelow)
{
    // 2049 bins: the transforms use 2048 points and the last bin comes out
    // as exp (0) = 1.
    const auto spectrum = spectrumOf ({ 1.0, -0.5 }, 4096);
    ComplexMatrix oneSided (1, 2049);
    std::copy_n (spectrum.data(), 2049, oneSided.data());

    const auto result = toMinimumPhase (oneSided);
    ASSERT_EQ (result.cols(), 2049u);
    EXPECT_EQ (result[2048], Complex (1.0, 0.0));
}

} // namespace
} // namespace kelvo
