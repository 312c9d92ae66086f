#include "plot/TickSteps.h"

#include <algorithm>
#include <cmath>

namespace kelvo
{

namespace
{
// Steps are compared with this relative slack, so that a limit computed as
// 10 / 1 or 50 / 5 still takes the step it names.
constexpr double slack = 1.0e-9;

// A step is never tried with more ticks in view than this: their labels
// could not stand apart on any screen.
constexpr double maxTicksInView = 2000.0;

bool usable (double v) noexcept
{
    return std::isfinite (v) && v > 0.0;
}
} // namespace

double seriesStepAtLeast (double minimum)
{
    if (! usable (minimum))
        return minimum;

    const auto decade = std::pow (10.0, std::floor (std::log10 (minimum)));

    for (double mantissa : { 1.0, 2.0, 5.0, 10.0 })
        if (mantissa * decade >= minimum * (1.0 - slack))
            return mantissa * decade;

    return 10.0 * decade;
}

double nextSeriesStep (double step)
{
    return seriesStepAtLeast (step * 1.5);
}

int tickDecimals (double step)
{
    if (! usable (step) || step >= 1.0 - slack)
        return 0;

    return static_cast<int> (-std::floor (std::log10 (step) + slack));
}

int exactDecimals (double step, int most)
{
    auto scaled = std::abs (step);

    for (int decimals = 0; decimals <= most; ++decimals, scaled *= 10.0)
        if (std::abs (scaled - std::round (scaled)) <= slack * std::max (1.0, scaled) * 1000.0)
            return decimals;

    return most + 1;
}

double readableTickStep (const TickSpan& span, double finest, const LabelWidth& labelWidth, double gap)
{
    if (! usable (finest) || ! usable (span.pixelsPerUnit) || ! std::isfinite (span.lo) || ! std::isfinite (span.hi)
        || ! std::isfinite (span.origin) || ! (span.hi > span.lo))
        return finest;

    auto step = seriesStepAtLeast (finest);

    // From the finest step up, until every pair of neighbouring labels has
    // its gap. Each try measures at most a screenful of labels.
    for (int tries = 0; tries < 400 && std::isfinite (step); ++tries, step = nextSeriesStep (step))
    {
        const auto spacing = step * span.pixelsPerUnit;

        if (spacing <= gap || (span.hi - span.lo) / step > maxTicksInView)
            continue;

        const auto decimals = tickDecimals (step);
        const auto first = std::ceil ((span.lo - span.origin) / step - slack);
        const auto last = std::floor ((span.hi - span.origin) / step + slack);
        double widest = 0.0;

        for (auto i = first; i <= last; ++i)
            widest = std::max (widest, labelWidth (span.origin + i * step, decimals));

        if (spacing >= widest + gap)
            return step;
    }

    return step;
}

} // namespace kelvo
