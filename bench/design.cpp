// Design engine: one recalculation (the four stages) as a slider step runs it,
// the filter summary the design panel computes after it, and the resampling
// of a dense measurement after a change of fs or nfft.
#include "design/FilterSummary.h"
#include "design/FilterSynthesis.h"
#include "design/FrequencyDependentWindow.h"
#include "design/MeasurementPreparation.h"
#include "design/Recalculate.h"
#include "design/Smoothing.h"
#include "design/TargetResponse.h"
#include "io/ResampleMeasurement.h"
#include "numeric/Spectral.h"
#include "support/DesignFixtures.h"
#include "design/UserFilterResponse.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace kelvo;

// A loudspeaker-like system measured at 20000 points.
test::KnownSystem loudspeaker()
{
    test::KnownSystem system;
    system.sections = { { IirType::highPass2, 60.0, 0.707, 0.0 },
                        { IirType::peakingEq, 2500.0, 2.0, 6.0 },
                        { IirType::lowPass1, 15000.0, 0.707, 0.0 } };
    system.delaySeconds = 0.0031;
    system.levelDb = 85.0;
    return system;
}

// A design with everything switched on: gating, a flat target with a phase
// target, a user filter of three values and three sections, a filter window.
DesignDocument busyDesign (std::uint64_t nfft, bool minimumPhaseDesign, int targetPhase)
{
    auto design = test::designAt (nfft);
    test::storeMeasurement (design, loudspeaker(), false, 20000);

    design.inputData.windowType = WindowType::hannHalf;
    design.inputData.windowLength = nfft / 4;

    auto& t = design.targetResponse;
    t.targetMagnitude = TargetMagnitude::flat;
    t.targetPhase = targetPhase;
    t.fminMagnitude = t.fminPhase = 40.0;
    t.fmaxMagnitude = t.fmaxPhase = 18000.0;

    auto& f = design.filterResponse;
    f.filterType = FilterType::userDefined;
    f.numUserValues = 3;
    f.fi = { 100.0, 1000.0, 10000.0 };
    f.mag = { 2.0, -1.0, 3.0 };
    f.phi = { 0.0, 10.0, 0.0 };
    f.numIIRs = 3;
    f.type = { IirType::lowShelf, IirType::peakingEq, IirType::highShelf };
    f.freq = { 120.0, 3000.0, 9000.0 };
    f.q = { 1.0, 1.5, 0.8 };
    f.gain = { 3.0, -4.0, 2.0 };
    f.minimumPhase = minimumPhaseDesign;
    f.windowType = WindowType::hannHalf;
    f.windowLength = nfft / 4;
    return design;
}

void recalculation (benchmark::State& state)
{
    auto design = busyDesign (static_cast<std::uint64_t> (state.range (0)), state.range (1) != 0,
                              static_cast<int> (state.range (2)));
    recalculate (design); // plans the transforms outside the timing

    for (auto _ : state)
    {
        // Every stage runs, as after opening a project.
        design.recalculationMemo.forget();
        recalculate (design);
        benchmark::DoNotOptimize (design.filterResponse.coefficients.data());
    }
}
// Arguments: nfft, minimum-phase design, target phase (2 "Phase = 0", 3 "Phase = Min").
BENCHMARK (recalculation)
    ->ArgNames ({ "nfft", "minPhase", "targetPhase" })
    ->ArgsProduct ({ { 4096, 16384, 65536 }, { 0, 1 }, { 2 } })
    ->Args ({ 65536, 0, 3 })
    ->Args ({ 65536, 1, 3 })
    ->Unit (benchmark::kMillisecond);

// The same after an edit of the user filter, which the next recalculation
// has to evaluate afresh (a slider step elsewhere reuses it).
void recalculationAfterUserFilterEdit (benchmark::State& state)
{
    auto design = busyDesign (static_cast<std::uint64_t> (state.range (0)), state.range (1) != 0, 2);
    recalculate (design);
    double gain = 2.0;

    for (auto _ : state)
    {
        gain = -gain;
        design.filterResponse.gain[2] = gain;
        recalculate (design);
        benchmark::DoNotOptimize (design.filterResponse.coefficients.data());
    }
}
BENCHMARK (recalculationAfterUserFilterEdit)
    ->ArgNames ({ "nfft", "minPhase" })
    ->ArgsProduct ({ { 65536 }, { 0, 1 } })
    ->Unit (benchmark::kMillisecond);

// A slider step at the largest IR length with "Phase = Min": the slider
// moves by one sample each step, back and forth. 0 the measurement's window
// length (preparation, target and synthesis run again), 1 the filter's
// window length (only the filter's windowing), 2 the nominal target level of
// the view (nothing to recalculate).
void recalculationAfterSliderStep (benchmark::State& state)
{
    auto design = busyDesign (65536, state.range (1) != 0, 3);
    recalculate (design);
    bool forth = true;

    for (auto _ : state)
    {
        forth = ! forth;
        const std::uint64_t length = 65536 / 4 - (forth ? 1 : 0);
        switch (state.range (0))
        {
            case 0: design.inputData.windowLength = length; break;
            case 1: design.filterResponse.windowLength = length; break;
            default: design.targetResponse.nominalTargetLevel = forth ? 80.0 : 81.0; break;
        }
        recalculate (design);
        benchmark::DoNotOptimize (design.filterResponse.coefficients.data());
    }
}
BENCHMARK (recalculationAfterSliderStep)
    ->ArgNames ({ "slider", "minPhase" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })
    ->Unit (benchmark::kMillisecond);

// The stages one by one at the largest IR length, to see where a
// recalculation spends its time. The synthesis multiplies the correction into
// the user filter response, so it runs after computeUserFilterResponse.
enum class Stage { preparation, target, userFilter, userFilterAndSynthesis };

void stage (benchmark::State& state)
{
    auto design = busyDesign (65536, state.range (1) != 0, 2);
    recalculate (design);
    const auto which = static_cast<Stage> (state.range (0));

    for (auto _ : state)
    {
        switch (which)
        {
            case Stage::preparation: prepareMeasurement (design); break;
            case Stage::target: computeTarget (design); break;
            case Stage::userFilter:
                design.filterResponse.userFilterMemo.valid = false; // evaluated afresh
                computeUserFilterResponse (design);
                break;
            case Stage::userFilterAndSynthesis:
                computeUserFilterResponse (design);
                synthesizeFilter (design);
                break;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK (stage)
    ->ArgNames ({ "stage", "minPhase" })
    ->Args ({ 0, 0 })
    ->Args ({ 1, 0 })
    ->Args ({ 2, 0 })
    ->Args ({ 3, 0 })
    ->Args ({ 3, 1 })
    ->Unit (benchmark::kMillisecond);

// The filter summary after a recalculation: one transform of the filter
// zero-padded to four times its length. Compare with recalculation above.
void filterSummary (benchmark::State& state)
{
    auto design = busyDesign (static_cast<std::uint64_t> (state.range (0)), false, 2);
    recalculate (design);
    const auto& coefficients = design.filterResponse.coefficients;
    summariseFilter (coefficients, design.fs, false); // plans the transform outside the timing

    for (auto _ : state)
    {
        const auto summary = summariseFilter (coefficients, design.fs, false);
        benchmark::DoNotOptimize (summary.peakGainDb);
    }
}
BENCHMARK (filterSummary)->ArgName ("nfft")->Arg (4096)->Arg (16384)->Arg (65536)->Unit (benchmark::kMillisecond);

void resampling (benchmark::State& state)
{
    auto design = test::designAt (65536);
    test::storeMeasurement (design, loudspeaker(), state.range (0) != 0, 20000);

    for (auto _ : state)
    {
        resampleMeasurement (design);
        benchmark::DoNotOptimize (design.inputData.impulseResponse.data());
    }
}
BENCHMARK (resampling)->ArgName ("minPhase")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// Room measurements: each smoothing at the largest IR length (the magnitude
// of a real design's prepared spectrum), and the frequency-dependent window
// of a 96 kHz response at 65536 points, 15 cycles.
void smoothing (benchmark::State& state)
{
    auto design = busyDesign (65536, false, 2);
    recalculate (design);
    const auto type = static_cast<int> (state.range (0));
    ComplexMatrix S = design.inputData.spectrum;

    for (auto _ : state)
    {
        smoothMagnitude (S, design.frequencyGrid, type, 6);
        benchmark::DoNotOptimize (S.data());
    }
}
BENCHMARK (smoothing)
    ->ArgName ("type")
    ->Arg (Smoothing::fractionalOctave)
    ->Arg (Smoothing::variable)
    ->Arg (Smoothing::psychoacoustic)
    ->Unit (benchmark::kMillisecond);

void frequencyDependentWindow (benchmark::State& state)
{
    auto design = test::designAt (65536, 96000.0);
    auto system = loudspeaker();
    system.fs = 96000.0;
    test::storeMeasurement (design, system, false, 20000);
    recalculate (design);

    // The gated response with time zero at sample 0, and its peak.
    const std::size_t n = 65536;
    ComplexMatrix g (1, n);
    std::size_t peak = 0;
    for (std::size_t j = 0; j < n; ++j)
    {
        const std::size_t i = (j + n / 2) % n;
        g[j] = design.inputData.shiftedImpulseResponse[i] * design.inputData.window[i];
        if (std::abs (g[j]) > std::abs (g[peak]))
            peak = j;
    }
    const ComplexMatrix X = fft (g, n);

    for (auto _ : state)
        benchmark::DoNotOptimize (fdwSpectrum (g, X, peak, design.fs, FdwCycles { 15.0, 0.0 }).data());
}
BENCHMARK (frequencyDependentWindow)->Unit (benchmark::kMillisecond);

} // namespace
