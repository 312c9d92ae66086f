// Tick steps of a linear axis chosen from what it shows: steps of the series
// 1, 2, 5 x 10^k, the finest at which the labels of the visible ticks stay
// apart.
#pragma once

#include <functional>

namespace kelvo
{

// The smallest step of the series 1, 2, 5 x 10^k that is not below minimum
// (minimum positive and finite; otherwise minimum itself).
double seriesStepAtLeast (double minimum);

// The step of the series after step.
double nextSeriesStep (double step);

// The decimals a tick label of step shows: none for steps of 1 and above,
// otherwise as many as the step needs (0.5 one, 0.02 two).
int tickDecimals (double step);

// The fewest decimals, up to most, that show step exactly (0.25 two, 0.125
// three); most + 1 when none do.
int exactDecimals (double step, int most);

// What a readable step is chosen for: ticks at origin + i * step that lie
// between lo and hi, pixelsPerUnit pixels apart per unit of value.
struct TickSpan
{
    double origin = 0, lo = 0, hi = 1;
    double pixelsPerUnit = 1;
};

// The width in pixels of the label of a value shown with the given decimals.
using LabelWidth = std::function<double (double value, int decimals)>;

// The finest step of the series, not below finest, at which neighbouring
// labels of the span are at least gap pixels apart. Without a usable span
// (no pixels, empty or non-finite range) the answer is finest itself.
double readableTickStep (const TickSpan& span, double finest, const LabelWidth& labelWidth, double gap);

} // namespace kelvo
