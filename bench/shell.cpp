// The application shell: building the main component (the whole interface and
// the first plot refresh) and a colour-scheme switch from the View menu (look
// and feel, design panel colours, six plots refilled and the window repainted).
#include "app/CommandIDs.h"
#include "app/MainComponent.h"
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

} // namespace
