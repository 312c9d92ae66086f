#include "numeric/MagnitudePhase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace kelvo
{
namespace
{

TEST (MagnitudeDb, MagnitudesInDecibelsOverTheWholeRangeOfDoubles)
{
    // Moduli whose squares are normal numbers, overflow, underflow to
    // subnormals or to zero: all come out as 20 log10 |X|.
    const struct
    {
        Complex value;
        double decibels;
    } cases[] = {
        { { 3, 4 }, 20.0 * std::log10 (5.0) },
        { { -1e-200, 0 }, -4000.0 },
        { { 0, 1e-160 }, -3200.0 },
        { { 3e200, -4e200 }, 20.0 * std::log10 (5.0) + 4000.0 },
        { { 1e-300, 1e-300 }, 20.0 * std::log10 (std::sqrt (2.0)) - 6000.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (magnitudeDb (ComplexMatrix::row ({ c.value }))[0], c.decibels, 1e-9) << c.value;

    const auto special = magnitudeDb ({ Complex (0, 0), Complex (std::numeric_limits<double>::infinity(), 1),
                                        Complex (std::numeric_limits<double>::quiet_NaN(), 0) });
    EXPECT_TRUE (std::isinf (special[0]) && special[0] < 0) << "a zero gives minus infinity";
    EXPECT_TRUE (std::isinf (special[1]) && special[1] > 0);
    EXPECT_TRUE (std::isnan (special[2]));
}

TEST (PhaseInPi, WrappedPhasesStayWithinOneTurnAndUnwrappedOnesFollowTheRamp)
{
    // A linear phase of -0.9 rad per element: the wrapped phase jumps from
    // near -1 back to near +1 (in units of pi), the unwrapped one does not.
    ComplexMatrix ramp (1, 64);
    for (std::size_t k = 0; k < ramp.size(); ++k)
        ramp[k] = std::polar (2.0, -0.9 * static_cast<double> (k));

    const auto wrapped = phaseInPi (ramp, false);
    const auto unwrapped = phaseInPi (ramp, true);
    ASSERT_EQ (wrapped.size(), ramp.size());
    ASSERT_EQ (unwrapped.size(), ramp.size());

    for (std::size_t k = 0; k < ramp.size(); ++k)
    {
        const double expected = -0.9 * static_cast<double> (k) / std::numbers::pi;
        EXPECT_NEAR (unwrapped[k], expected, 1e-9) << k;
        EXPECT_LE (std::abs (wrapped[k]), 1.0) << k;
        // Wrapped and unwrapped differ by whole turns (2 in units of pi).
        const double turns = (unwrapped[k] - wrapped[k]) / 2.0;
        EXPECT_NEAR (turns, std::round (turns), 1e-9) << k;
    }

    // A single element has nothing to unwrap against.
    const auto one = ComplexMatrix::row ({ Complex (-1.0, 0.0) });
    EXPECT_EQ (phaseInPi (one, true), phaseInPi (one, false));
    EXPECT_DOUBLE_EQ (phaseInPi (one, false)[0], 1.0);
}

} // namespace
} // namespace kelvo
