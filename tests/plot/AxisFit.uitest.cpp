// The vertical limits of the main plots: fixed while the main curve fits
// them, following the curve where it lies outside.
#include "plot/AxisFit.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelvo
{
namespace
{

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr AxisLimits measurement { 40, 120 };

struct LevelCase
{
    const char* name;
    Matrix levels;
    AxisLimits expected;
};

const LevelCase levelCases[] {
    { "largest level within", { -100, 35, 119.9 }, measurement },
    { "largest level on the upper limit", { 20, 120 }, measurement },
    { "largest level on the lower limit", { -300, 40 }, measurement },
    { "a WAV impulse response at full scale", { -80, -3, 0 }, { -70, 10 } },
    { "just above", { 120.01 }, { 50, 130 } },
    { "a multiple of 10 above gets the next one", { 130 }, { 60, 140 } },
    { "just below", { 39.99 }, { -40, 40 } },
    { "negative levels", { -123.4 }, { -200, -120 } },
    { "non-finite levels are left out", { nan, inf, -inf, 3 }, { -70, 10 } },
    { "no finite level keeps the fixed range", { nan, -inf }, measurement },
    { "an empty curve keeps the fixed range", Matrix (1, 0), measurement },
};

TEST (AxisFit, LevelLimitsFollowTheLargestLevelOutsideTheFixedRange)
{
    for (const auto& c : levelCases)
        EXPECT_EQ (levelAxisLimits (measurement, c.levels), c.expected)
            << c.name << ": " << levelAxisLimits (measurement, c.levels).lo << " .. "
            << levelAxisLimits (measurement, c.levels).hi;

    EXPECT_EQ (levelAxisLimits ({ -60, 20 }, Matrix { 25 }), (AxisLimits { -50, 30 })) << "the width of the fixed range";
}

struct TimeCase
{
    const char* name;
    Matrix samples;
    double expected;
};

const TimeCase timeCases[] {
    { "peak 1", { 0, -1, 0.5 }, 1 },
    { "peak a tenth", { 0.1, -0.05 }, 1 },
    { "scaled by 1e-4", { 0, 1e-4, -0.5e-4 }, 1.05e-4 },
    { "a negative peak", { 0.01, -0.02 }, 0.021 },
    { "clipping", { 0.3, -4 }, 4.2 },
    { "non-finite samples are left out", { nan, inf, 2e-3 }, 2.1e-3 },
    { "all zero keeps the fixed range", { 0, 0 }, 1 },
    { "an empty curve keeps the fixed range", Matrix (1, 0), 1 },
};

TEST (AxisFit, TimeLimitFitsTheLargestSampleOutsideTheFixedRange)
{
    for (const auto& c : timeCases)
        EXPECT_NEAR (timeAxisLimit (1.0, c.samples), c.expected, 1e-12 * c.expected) << c.name;
}

} // namespace
} // namespace kelvo
