// The vertical limits of the main plots: fixed while the main curve fits
// them, following the curve where it lies outside.
#include "plot/AxisFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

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

// Group delay limits: a 16384-point grid at 48 kHz (2.9 Hz apart), so that
// the bass holds few of the bins but much of a logarithmic axis.
Matrix delayGridHz()
{
    Matrix f (1, 8193);
    for (std::size_t k = 0; k < f.size(); ++k)
        f[k] = static_cast<double> (k) * 48000.0 / 16384.0;
    return f;
}

struct DelayCase
{
    const char* name;
    std::function<double (double)> delayAt;   // ms at f Hz
    AxisLimits expected;
};

TEST (AxisFit, GroupDelayLimitsFollowTheBulkOfTheCurveAlongALogAxis)
{
    const auto f = delayGridHz();
    const std::vector<DelayCase> cases {
        { "a pure delay of 200 samples at 48 kHz, with 0 ms", [] (double) { return 200.0 / 48.0; }, { 0, 5 } },
        { "no delay: 1 ms wide", [] (double) { return 0.0; }, { 0, 1 } },
        { "a negative delay", [] (double) { return -3.0; }, { -4, 0 } },
        { "sharp peaks at nulls above 1 kHz stay out",
          [] (double hz) { return std::fmod (hz, 1000.0) < 2.0 && hz > 1000.0 ? 1e4 : 2.0; }, { 0, 2.5 } },
        { "a rise in the bass (20 .. 40 Hz, a tenth of the axis) is taken in",
          [] (double hz) { return hz < 40.0 ? 30.0 : 1.0; }, { 0, 40 } },
        { "below 20 Hz and above 20 kHz nothing counts",
          [] (double hz) { return hz < 20.0 || hz > 20000.0 ? -500.0 : 10.0; }, { 0, 15 } },
        { "a small delay about 0 ms", [] (double hz) { return -0.02 * std::cos (hz / 3000.0); }, { -0.2, 1 } },
        { "no finite value", [] (double) { return nan; }, { 0, 1 } },
    };

    for (const auto& c : cases)
    {
        Matrix delays (1, f.size());
        for (std::size_t k = 0; k < f.size(); ++k)
            delays[k] = c.delayAt (f[k]);
        const auto limits = groupDelayAxisLimits (f, delays);
        EXPECT_NEAR (limits.lo, c.expected.lo, 1e-9) << c.name;
        EXPECT_NEAR (limits.hi, c.expected.hi, 1e-9) << c.name;
    }

    // The target's range: a few frequencies, unevenly apart.
    EXPECT_EQ (groupDelayAxisLimits (Matrix { 100, 150, 1000 }, Matrix { 7, 8, 9 }), (AxisLimits { 0, 10 }));
}

} // namespace
} // namespace kelvo
