#include "plot/FigureCurves.h"

#include "design/ResultCurves.h"
#include "numeric/GroupDelay.h"
#include "numeric/MagnitudePhase.h"
#include "numeric/Parallel.h"
#include "plot/PlotPanel.h"

#include <cmath>
#include <functional>
#include <vector>

namespace kelvo
{

namespace
{
// Whether two level curves differ by more than the tolerance at a bin where
// both are finite, or one is finite where the other is not.
bool levelsDiffer (const Matrix& a, const Matrix& b)
{
    if (a.size() != b.size())
        return true;

    for (std::size_t k = 0; k < a.size(); ++k)
    {
        if (std::isfinite (a[k]) != std::isfinite (b[k]))
            return true;
        if (std::isfinite (a[k]) && std::abs (a[k] - b[k]) > rawLevelTolerance)
            return true;
    }
    return false;
}
} // namespace

FigureCurves computeFigureCurves (const DesignDocument& design, const PlotViewOptions& options)
{
    const auto& in = design.inputData;
    const auto& target = design.targetResponse;
    const auto& filter = design.filterResponse;
    const auto& grid = design.frequencyGrid;
    const bool phases = options.showPhases, magnitudes = options.showMagnitudes, unwrapped = options.unwrapPhases;
    const bool groupDelay = options.groupDelay;
    const bool windowed = filter.windowType != WindowType::none;

    FigureCurves c;
    std::vector<std::function<void()>> jobs;
    // The phase, or the group delay, of x at the frequencies f.
    const auto phaseOf = [&] (std::optional<Matrix>& into, const ComplexMatrix& x, const Matrix& f) {
        jobs.emplace_back ([&into, &x, &f, unwrapped, groupDelay] {
            into = groupDelay ? groupDelayMs (x, f) : phaseInPi (x, unwrapped);
        });
    };
    const auto levelOf = [&] (std::optional<Matrix>& into, const ComplexMatrix& x) {
        jobs.emplace_back ([&into, &x] { into = magnitudeDb (x); });
    };

    if (phases)
    {
        phaseOf (c.inputPhase, in.spectrum, grid);
        if (target.targetPhase != TargetPhase::none)
            phaseOf (c.targetPhase, target.rangeValues, target.rangeFrequencies);
        phaseOf (c.filterPhase, filter.response, grid);
        if (windowed)
            phaseOf (c.windowedPhase, filter.windowedResponse, grid);
        jobs.emplace_back ([&] {
            const auto result = resultResponse (design);
            c.resultPhase = groupDelay ? groupDelayMs (result, grid) : phaseInPi (result, unwrapped);
        });
    }

    if (magnitudes)
    {
        levelOf (c.inputMagnitude, in.spectrum);
        levelOf (c.rawMagnitude, in.resampledResponse);
        if (target.targetMagnitude != TargetMagnitude::none)
            levelOf (c.targetMagnitude, target.rangeValues);
        levelOf (c.filterMagnitude, filter.response);
        if (windowed)
            levelOf (c.windowedMagnitude, filter.windowedResponse);
        jobs.emplace_back ([&] { c.resultMagnitude = magnitudeDb (resultResponse (design)); });
    }

    // The convolution first: it takes the longest.
    jobs.insert (jobs.begin(), [&] {
        c.result = resultImpulseResponse (design);
        c.resultTime = resultTimeAxis (design.fs, c.result.size());
    });

    parallelFor (jobs.size(), [&] (std::size_t i) { jobs[i](); });

    if (c.rawMagnitude && c.inputMagnitude && ! levelsDiffer (*c.rawMagnitude, *c.inputMagnitude))
        c.rawMagnitude.reset();

    return c;
}

} // namespace kelvo
