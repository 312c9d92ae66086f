// The values of the curves the six plots show that have to be computed from
// the design (levels, phases, the corrected measurement), computed on all
// cores before any figure is touched. A curve the view options or the
// design leave out is absent.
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
    // The filter before and after its window (figure 4).
    std::optional<Matrix> filterPhase, windowedPhase, filterMagnitude, windowedMagnitude;
    // The corrected measurement in time, with its time axis (figure 5).
    Matrix result, resultTime;
    // The corrected measurement in frequency (figure 6).
    std::optional<Matrix> resultPhase, resultMagnitude;
};

FigureCurves computeFigureCurves (const DesignDocument& design, const PlotViewOptions& options);

} // namespace kelvo
