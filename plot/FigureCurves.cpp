#include "plot/FigureCurves.h"

#include "design/ResultCurves.h"
#include "numeric/MagnitudePhase.h"
#include "numeric/Parallel.h"
#include "plot/PlotPanel.h"

#include <functional>
#include <vector>

namespace kelvo
{

FigureCurves computeFigureCurves (const DesignDocument& design, const PlotViewOptions& options)
{
    const auto& in = design.inputData;
    const auto& target = design.targetResponse;
    const auto& filter = design.filterResponse;
    const bool phases = options.showPhases, magnitudes = options.showMagnitudes, unwrapped = options.unwrapPhases;
    const bool windowed = filter.windowType != WindowType::none;

    FigureCurves c;
    std::vector<std::function<void()>> jobs;
    const auto phaseOf = [&] (std::optional<Matrix>& into, const ComplexMatrix& x) {
        jobs.emplace_back ([&into, &x, unwrapped] { into = phaseInPi (x, unwrapped); });
    };
    const auto levelOf = [&] (std::optional<Matrix>& into, const ComplexMatrix& x) {
        jobs.emplace_back ([&into, &x] { into = magnitudeDb (x); });
    };

    if (phases)
    {
        phaseOf (c.inputPhase, in.spectrum);
        if (target.targetPhase != TargetPhase::none)
            phaseOf (c.targetPhase, target.rangeValues);
        phaseOf (c.filterPhase, filter.response);
        if (windowed)
            phaseOf (c.windowedPhase, filter.windowedResponse);
        jobs.emplace_back ([&] { c.resultPhase = phaseInPi (resultResponse (design), unwrapped); });
    }

    if (magnitudes)
    {
        levelOf (c.inputMagnitude, in.spectrum);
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
    return c;
}

} // namespace kelvo
