// The values of the curves the six plots show that have to be computed from
// the design (levels, phases or group delays, the corrected measurement),
// computed on all cores before any figure is touched. A curve the view
// options or the design leave out is absent. The *Phase curves hold the
// phase in units of pi, or with the view option groupDelay the group delay
// in ms.
#pragma once

#include "design/DesignDocument.h"

#include <optional>

namespace kelvo
{

struct PlotViewOptions;

struct FigureCurves
{
    // The gated measurement and the target over its range (figure 2).
    std::optional<Matrix> inputPhase, targetPhase, inputMagnitude, targetMagnitude;
    // The level of the main measurement on the grid as imported, before any
    // preparation; absent where it is within rawLevelTolerance of
    // inputMagnitude at every bin (nothing changed it).
    std::optional<Matrix> rawMagnitude;
    // The filter before and after its window (figure 4).
    std::optional<Matrix> filterPhase, windowedPhase, filterMagnitude, windowedMagnitude;
    // The corrected measurement in time, with its time axis (figure 5).
    Matrix result, resultTime;
    // The corrected measurement in frequency (figure 6).
    std::optional<Matrix> resultPhase, resultMagnitude;
};

inline constexpr double rawLevelTolerance = 0.01; // dB

FigureCurves computeFigureCurves (const DesignDocument& design, const PlotViewOptions& options);

} // namespace kelvo
