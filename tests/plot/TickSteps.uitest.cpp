/*
 * Checks the axis tick-step helpers. seriesStepAtLeast rounds a minimum up to the 1-2-5 series,
 * nextSeriesStep moves one place along it, and tickDecimals gives the decimals a label at that
 * step needs. readableTickStep picks the finest series step, no finer than a given one, whose
 * neighbouring labels keep a pixel gap. digitWidths sizes labels at 7 pixels a character, so each
 * expected step can be worked out by hand from the span and width.
 */
#include "plot/TickSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kelvo
{
namespace
{

TEST (TickSteps, SeriesStepsAreOneTwoFiveTimesAPowerOfTen)
{
    struct Case { double minimum, expected; };
    // Any value above 10, even by 1e-7, goes on to 20, and the computed 10.0 / 3.0 * 3.0 must
    // still land on 10.
    for (const auto& c : std::vector<Case> { { 10, 10 }, { 10.0000001, 20 }, { 11, 20 }, { 20, 20 }, { 21, 50 },
                                             { 50, 50 }, { 51, 100 }, { 0.7, 1 }, { 0.15, 0.2 }, { 0.003, 0.005 },
                                             { 1, 1 }, { 10.0 / 3.0 * 3.0, 10 }, { 4000, 5000 }, { 7e5, 1e6 } })
        EXPECT_DOUBLE_EQ (seriesStepAtLeast (c.minimum), c.expected) << c.minimum;

    EXPECT_DOUBLE_EQ (nextSeriesStep (1), 2);
    EXPECT_DOUBLE_EQ (nextSeriesStep (2), 5);
    EXPECT_DOUBLE_EQ (nextSeriesStep (5), 10);
    EXPECT_DOUBLE_EQ (nextSeriesStep (0.5), 1);

    // Nothing to choose from: the limit comes back as it is.
    EXPECT_EQ (seriesStepAtLeast (0), 0);
    EXPECT_EQ (seriesStepAtLeast (-3), -3);
    EXPECT_TRUE (std::isnan (seriesStepAtLeast (std::numeric_limits<double>::quiet_NaN())));
}

TEST (TickSteps, LabelsShowTheDecimalsTheirStepNeeds)
{
    struct Case { double step; int decimals; };
    for (const auto& c : std::vector<Case> { { 1000, 0 }, { 10, 0 }, { 1, 0 }, { 0.5, 1 }, { 0.2, 1 }, { 0.1, 1 },
                                             { 0.05, 2 }, { 0.01, 2 }, { 0.002, 3 } })
        EXPECT_EQ (tickDecimals (c.step), c.decimals) << c.step;
}

// Labels as wide as a digit of 7 pixels for each character: a sign, the
// integer digits, the point and the decimals.
double digitWidths (double value, int decimals)
{
    // Counting digits of |value| + 0.5 matches how the label rounds: 9.6 gives floor (log10
    // (10.1)) + 1 = 2 digits, as "10".
    const auto digits = value == 0.0 ? 1.0 : std::floor (std::log10 (std::abs (value) + 0.5)) + 1.0;
    // For -0.5 with 1 decimal: 1 digit, 1 sign, 2 for point and decimal, so 7 * 4 = 28 pixels.
    return 7.0 * (std::max (1.0, digits) + (value < 0 ? 1 : 0) + (decimals > 0 ? decimals + 1 : 0));
}

struct ReadableCase
{
    const char* name;
    TickSpan span;
    double finest;
    double expected;
};

class ReadableTickStep : public ::testing::TestWithParam<ReadableCase>
{
};

TEST_P (ReadableTickStep, IsTheFinestStepWhoseLabelsStandApart)
{
    const auto& c = GetParam();
    const auto step = readableTickStep (c.span, c.finest, digitWidths, 2.0);
    EXPECT_DOUBLE_EQ (step, c.expected);

    // Every pair of neighbouring labels in the span keeps its gap, and the
    // next finer step of the series (when allowed) would not.
    const auto fits = [&c] (double s)
    {
        // first and last are the outermost multiples of s from origin inside the span; the loop
        // checks each neighbouring pair between them.
        const auto first = std::ceil ((c.span.lo - c.span.origin) / s), last = std::floor ((c.span.hi - c.span.origin) / s);
        for (auto i = first; i < last; ++i)
        {
            const auto a = c.span.origin + i * s, b = a + s;
            // The centre gap less half of both label widths: 10 ms at 430 / 85.33 ≈ 5.04 px per ms
            // gives 50.4 px, minus (7 + 14) / 2 for "0" and "10", leaves 39.9.
            const auto room = s * c.span.pixelsPerUnit - (digitWidths (a, tickDecimals (s)) + digitWidths (b, tickDecimals (s))) / 2.0;
            if (room < 2.0)
                return false;
        }
        return true;
    };
    if (! (c.span.pixelsPerUnit > 0 && c.span.hi > c.span.lo))
        return;  // nothing to lay out: the finest step stands
    EXPECT_TRUE (fits (step));
    // 0.3 times a series step rounds up to the step before it: 10 gives 5, 20 gives 10, 50 gives
    // 20.
    const auto finer = seriesStepAtLeast (step * 0.3);  // the step before in the series
    // The finer step is only checked when readableTickStep could have chosen it, that is not below
    // the series step of the finest.
    if (finer >= seriesStepAtLeast (c.finest) && finer < step)
    {
        EXPECT_FALSE (fits (finer)) << "a finer step " << finer << " would do";
    }
}

// Spans in ms over plot widths in pixels, as the time plots show them.
TickSpan msOver (double lo, double hi, double pixels) { return { 0.0, lo, hi, pixels / (hi - lo) }; }

INSTANTIATE_TEST_SUITE_P (
    Cases, ReadableTickStep,
    ::testing::Values (
        ReadableCase { "85 ms over 430 px keeps 10 ms", msOver (0, 85.33, 430), 10, 10 },
        ReadableCase { "171 ms over 434 px keeps 10 ms", msOver (0, 170.67, 434), 10, 10 },
        ReadableCase { "171 ms over 257 px takes 20 ms", msOver (0, 170.67, 257), 10, 20 },
        ReadableCase { "1365 ms over 257 px", msOver (0, 1365.33, 257), 10, 200 },
        ReadableCase { "2731 ms over 257 px", msOver (0, 2730.67, 257), 10, 500 },
        ReadableCase { "85 ms over 90 px", msOver (0, 85.33, 90), 10, 20 },
        ReadableCase { "85 ms over 60 px", msOver (0, 85.33, 60), 10, 50 },
        ReadableCase { "a zoomed view of 3 ms may go below the unzoomed step", msOver (500, 503, 400), 0.01, 0.5 },
        ReadableCase { "never below the finest step", msOver (0, 10, 2000), 5, 5 },
        ReadableCase { "no pixels: the finest step", msOver (0, 85.33, 0), 10, 10 },
        ReadableCase { "an empty span: the finest step", TickSpan { 0, 5, 5, 10 }, 10, 10 }),
    [] (const auto& p) { return "case" + std::to_string (p.index); });

// An infinite bound or scale leaves nothing to lay out, so the finest step comes back unchanged.
TEST (TickSteps, NonFiniteSpansGiveTheFinestStep)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ (readableTickStep ({ 0, 0, inf, 1 }, 10, digitWidths, 2), 10);
    EXPECT_EQ (readableTickStep ({ 0, -inf, 10, 1 }, 10, digitWidths, 2), 10);
    EXPECT_EQ (readableTickStep ({ 0, 0, 10, inf }, 10, digitWidths, 2), 10);
}

} // namespace
} // namespace kelvo
