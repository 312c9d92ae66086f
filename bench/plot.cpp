// Drawing: refilling the six plots from a design with a real measurement and
// both gating and filter windows on, painting them, and a whole slider step
// (recalculation, plot update, paint).
#include "design/ChannelAlignment.h"
#include "design/Recalculate.h"
#include "io/AdditionalMeasurementImport.h"
#include "io/ImportSettings.h"
#include "io/MeasurementImport.h"
#include "plot/CurvePath.h"
#include "plot/PlotPanel.h"
#include "uikit/LookAndFeel.h"

#include <benchmark/benchmark.h>

#include <map>

namespace
{
using namespace kelvo;

const juce::String measurementPath = KELVO_TESTDATA_DIR "/real/F144W_0-22050Hz_linear5Hz_tab.frd";

// The real measurement at the given IR length, with Hann windows on the
// measurement and on the filter, a flat target and minimum phase target,
// recalculated.
const DesignDocument& designAt (std::uint64_t nfft)
{
    static std::map<std::uint64_t, DesignDocument> designs;

    if (auto it = designs.find (nfft); it != designs.end())
        return it->second;

    DesignDocument design;
    design.nfft = nfft;
    design.rebuildGrid();
    design.inputData.windowLength = nfft / 2;
    design.filterResponse.windowLength = nfft / 2;
    design.inputData.windowType = WindowType::hann;
    design.filterResponse.windowType = WindowType::hann;
    design.targetResponse.targetMagnitude = TargetMagnitude::flat;
    design.targetResponse.targetPhase = TargetPhase::minimum;

    if (const auto failure = importMeasurementFile (design, measurementPath, ImportSettings::forMeasurement()))
        throw std::runtime_error ((failure->title + ": " + failure->text).toStdString());

    recalculate (design);
    return designs.emplace (nfft, std::move (design)).first->second;
}

// The plot panel as a 1024 x 768 window lays it out: 60 % of the width
// inside 6-pixel borders, below a 24-pixel menu bar.
constexpr int panelWidth = 607, panelHeight = 732;

struct Panel
{
    Panel()
    {
        lookAndFeel.setColourScheme (true);
        grid.setLookAndFeel (&lookAndFeel);
        grid.setSize (panelWidth, panelHeight);
    }

    ~Panel() { grid.setLookAndFeel (nullptr); }

    void paint()
    {
        juce::Graphics g (image);
        grid.paintEntireComponent (g, true);
    }

    lafTornaveli lookAndFeel;
    FigureGridComponent grid;
    juce::Image image { juce::Image::RGB, panelWidth, panelHeight, true };
};

void updatePlotsAt (benchmark::State& state)
{
    const auto& design = designAt (static_cast<std::uint64_t> (state.range (0)));
    Panel panel;

    for (auto _ : state)
        updatePlots (panel.grid, design, {}, true);
}
BENCHMARK (updatePlotsAt)->Arg (4096)->Arg (65536)->Unit (benchmark::kMillisecond);

void paintSixPlots (benchmark::State& state)
{
    const auto& design = designAt (static_cast<std::uint64_t> (state.range (0)));
    Panel panel;
    updatePlots (panel.grid, design, {}, true);

    for (auto _ : state)
        panel.paint();
}
BENCHMARK (paintSixPlots)->Arg (4096)->Arg (65536)->Unit (benchmark::kMillisecond);

// Painting as it happens after a recompute: every figure has just received
// new curves, so nothing drawn before can be reused.
void paintSixPlotsWithNewCurves (benchmark::State& state)
{
    const auto& design = designAt (static_cast<std::uint64_t> (state.range (0)));
    Panel panel;

    for (auto _ : state)
    {
        state.PauseTiming();
        updatePlots (panel.grid, design, {}, false);
        state.ResumeTiming();
        panel.paint();
    }
}
BENCHMARK (paintSixPlotsWithNewCurves)->Arg (4096)->Arg (65536)->Unit (benchmark::kMillisecond);

// The slider a step moves: none (the same design recalculated), the
// measurement's window length (every stage but the user filter runs again) or
// the filter's window length (only the filter's windowing runs again).
enum class Slider { none, measurementWindow, filterWindow };

// Moves the slider by one sample, back and forth from step to step.
void moveSlider (DesignDocument& design, Slider slider, bool forth)
{
    const std::uint64_t length = design.nfft / 2 - (forth ? 1 : 0);
    if (slider == Slider::measurementWindow)
        design.inputData.windowLength = length;
    else if (slider == Slider::filterWindow)
        design.filterResponse.windowLength = length;
}

// A whole step, or one of its parts with the others run outside the timing:
// 0 everything, 1 the recalculation, 2 updatePlots, 3 the painting.
void sliderStep (benchmark::State& state)
{
    auto design = designAt (static_cast<std::uint64_t> (state.range (0)));
    const auto slider = static_cast<Slider> (state.range (1));
    const auto part = state.range (2);
    Panel panel;
    bool forth = true;

    const auto timed = [&] (int which, auto&& work) {
        if (part != 0 && part != which)
        {
            state.PauseTiming();
            work();
            state.ResumeTiming();
        }
        else
        {
            work();
        }
    };

    for (auto _ : state)
    {
        forth = ! forth;
        moveSlider (design, slider, forth);
        timed (1, [&] { recalculate (design); });
        timed (2, [&] { updatePlots (panel.grid, design, {}, false); });
        timed (3, [&] { panel.paint(); });
    }
}
BENCHMARK (sliderStep)
    ->ArgNames ({ "nfft", "slider", "part" })
    ->ArgsProduct ({ { 4096, 65536 }, { 0, 1, 2 }, { 0 } })
    ->ArgsProduct ({ { 4096, 65536 }, { 1 }, { 1, 2, 3 } })
    ->Unit (benchmark::kMillisecond);

// A whole slider step of a room correction at 65536: the measurement window
// moved while the frequency-dependent window (15 cycles), 1/6-octave
// smoothing and two additional measurements (RMS average) are on, so that
// every one of them runs again. With the filter window's slider none of them
// runs (sliderStepRoomCorrectionFilterWindow).
void roomCorrectionStep (benchmark::State& state, Slider slider)
{
    auto design = designAt (static_cast<std::uint64_t> (state.range (0)));
    auto& room = design.inputData.room;
    room.fdwCycles = 15.0;
    room.smoothing = Smoothing::fractionalOctave;
    room.smoothingOctaves = 6;
    for (int i = 0; i < 2; ++i)
        if (const auto failure = addMeasurementFile (design, measurementPath, ImportSettings::forMeasurement()))
            throw std::runtime_error ((failure->title + ": " + failure->text).toStdString());
    room.additionalMeasurements[1].weight = 0.5;
    recalculate (design);
    Panel panel;
    bool forth = true;

    for (auto _ : state)
    {
        forth = ! forth;
        moveSlider (design, slider, forth);
        recalculate (design);
        updatePlots (panel.grid, design, {}, false);
        panel.paint();
    }
}

void sliderStepRoomCorrection (benchmark::State& state)
{
    roomCorrectionStep (state, Slider::measurementWindow);
}
BENCHMARK (sliderStepRoomCorrection)->Arg (65536)->Unit (benchmark::kMillisecond);

void sliderStepRoomCorrectionFilterWindow (benchmark::State& state)
{
    roomCorrectionStep (state, Slider::filterWindow);
}
BENCHMARK (sliderStepRoomCorrectionFilterWindow)->Arg (65536)->Unit (benchmark::kMillisecond);

// A project of four channels, each the recalculated design at nfft.
Project fourChannels (std::uint64_t nfft)
{
    Project project;
    project.channels.clear();
    for (const char* name : { "Left", "Right", "Sub", "Centre" })
        project.channels.push_back ({ name, designAt (nfft) });
    return project;
}

// A whole slider step (the filter window) on the second channel of a project
// of four channels, each a design of its own: only that channel recalculates
// and fills the plots, as the design panel does with the channel it shows;
// the other three keep what they computed. Compare with
// sliderStep/nfft:65536/slider:2/part:0, the same step in a project of one
// channel.
void sliderStepFourChannels (benchmark::State& state)
{
    auto project = fourChannels (static_cast<std::uint64_t> (state.range (0)));
    auto& design = project.channels[1].design;
    Panel panel;
    bool forth = true;

    for (auto _ : state)
    {
        forth = ! forth;
        moveSlider (design, Slider::filterWindow, forth);
        recalculate (design);
        updatePlots (panel.grid, design, {}, false);
        panel.paint();
    }
}
BENCHMARK (sliderStepFourChannels)->Arg (65536)->Unit (benchmark::kMillisecond);

// The alignment delays of four recalculated channels at 65536 (each channel's
// measurement convolved with its filter, side by side), what showing them
// after a step would add.
void alignFourChannels (benchmark::State& state)
{
    auto project = fourChannels (static_cast<std::uint64_t> (state.range (0)));

    for (auto _ : state)
        benchmark::DoNotOptimize (alignChannels (project).data());
}
BENCHMARK (alignFourChannels)->Arg (65536)->Unit (benchmark::kMillisecond);

void paintEachFigure (benchmark::State& state)
{
    const auto& design = designAt (static_cast<std::uint64_t> (state.range (0)));
    Panel panel;
    updatePlots (panel.grid, design, {}, true);
    auto& figure = panel.grid.getFigure (static_cast<int> (state.range (1)));
    juce::Image image (juce::Image::RGB, figure.getWidth(), figure.getHeight(), true);

    // Each paint draws the curves again, as after a recalculation.
    for (auto _ : state)
    {
        figure.curvesChanged();
        juce::Graphics g (image);
        figure.paintEntireComponent (g, true);
    }
}
BENCHMARK (paintEachFigure)->ArgsProduct ({ { 4096, 65536 }, { 0, 1, 2, 3, 4, 5 } })->Unit (benchmark::kMillisecond);

// Reducing one curve of the real design to what a 257 x 197-pixel plot area
// draws: the result's impulse response in time (0) and its level over a
// logarithmic frequency axis (1), with the positions of the points computed
// beforehand as the figure keeps them.
void reduceOneCurve (benchmark::State& state)
{
    const auto& design = designAt (static_cast<std::uint64_t> (state.range (0)));
    Panel panel;
    updatePlots (panel.grid, design, {}, true);
    const auto& figure = panel.grid.getFigure (state.range (1) == 0 ? 4 : 5);
    const auto& curve = *figure.curves;
    const auto n = curve.numPoints();

    CurveMapping mapping;
    mapping.logarithmic = state.range (1) != 0;
    mapping.width = 257;
    mapping.height = 197;
    mapping.xMin = figure.xMin;
    mapping.xMax = figure.xMax;
    mapping.lo = figure.yMin;
    mapping.hi = figure.yMax;
    mapping.leftYMin = figure.yMin;

    std::vector<double> positions;
    mapHorizontal (curve.x, n, mapping, positions);
    ReducedCurve reduced;

    for (auto _ : state)
    {
        reduceCurve (positions, curve.x, curve.y, n, mapping, reduced);
        benchmark::DoNotOptimize (reduced.vertices.data());
    }

    state.SetItemsProcessed (state.iterations() * static_cast<std::int64_t> (n));
}
BENCHMARK (reduceOneCurve)->ArgsProduct ({ { 4096, 65536 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);

} // namespace
