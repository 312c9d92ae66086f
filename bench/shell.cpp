// The application shell: building the main component (the whole interface and
// the first plot refresh), a colour-scheme switch from the View menu (look
// and feel, design panel colours, six plots refilled and the window
// repainted), and a slider step as the program makes it (recalculation, undo
// history, plots refilled).
#include "app/CommandIDs.h"
#include "app/MainComponent.h"
#include "design/Recalculate.h"
#include "support/DesignFixtures.h"
#include "uikit/Palette.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace kelvo;

void constructMainComponent (benchmark::State& state)
{
    for (auto _ : state)
    {
        MainComponent main;
        benchmark::DoNotOptimize (&main);
    }
}
BENCHMARK (constructMainComponent)->Unit (benchmark::kMillisecond);

// One switch per iteration, alternating dark and light; the painting of the
// whole window in the new colours is included.
void switchColourScheme (benchmark::State& state)
{
    MainComponent main;
    juce::Image image (juce::Image::ARGB, main.getWidth(), main.getHeight(), true);
    bool dark = true;
    for (auto _ : state)
    {
        main.perform (juce::ApplicationCommandTarget::InvocationInfo (dark ? viewDarkMode : viewLightMode));
        juce::Graphics g (image);
        main.paintEntireComponent (g, true);
        dark = ! dark;
    }
    palette::setPaletteScheme (true);
}
BENCHMARK (switchColourScheme)->Unit (benchmark::kMillisecond);

// A step of the filter window's shift slider in the program, on the first
// channel of a project of one or four channels at 65536, each channel with a
// 20000-point measurement: the shown channel recalculated, the undo history's
// snapshot taken and compared, the six plots refilled (not painted). The
// other channels were recalculated once before.
void programSliderStep (benchmark::State& state)
{
    Project project;
    project.channels.clear();
    for (int i = 0; i < state.range (0); ++i)
    {
        auto design = test::designAt (65536);
        test::KnownSystem system;
        system.sections = { { IirType::peakingEq, 1200.0 + 100.0 * i, 2.0, 6.0 } };
        test::storeMeasurement (design, system, false, 20000);
        design.targetResponse.targetMagnitude = TargetMagnitude::flat;
        design.filterResponse.windowType = WindowType::hann;
        design.filterResponse.windowLength = 32768;
        design.filterResponse.windowShift = 16384;
        recalculate (design);
        project.channels.push_back ({ "channel" + std::to_string (i), std::move (design) });
    }
    MainComponent main;
    auto& panel = main.getDesignComponent();
    panel.setProject (std::move (project), 0);
    auto& slider = panel.sliderWindowShiftFilter;
    double step = 1.0;

    for (auto _ : state)
    {
        step = -step;
        slider.setValue (slider.getValue() + step, juce::sendNotificationSync);
    }
}
BENCHMARK (programSliderStep)->ArgName ("channels")->Arg (1)->Arg (4)->Unit (benchmark::kMillisecond);

} // namespace
