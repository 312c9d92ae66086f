// Filter definition dialog: the work behind every cell edit (preview
// response, document write, curves) and the repaint that follows it, for
// filters of growing size.
#include "dialogs/FilterComponent.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
using namespace kelvo;

// A filter of n user values from 20 Hz upwards and m peaking sections.
FilterResponse filterOfSize (std::size_t n, std::size_t m)
{
    FilterResponse filter;
    filter.numUserValues = static_cast<int> (n);
    filter.fi = Matrix (1, n);
    filter.mag = Matrix (1, n);
    filter.phi = Matrix (1, n);
    for (std::size_t i = 0; i < n; ++i)
    {
        filter.fi[i] = 20.0 * std::pow (1000.0, static_cast<double> (i) / static_cast<double> (n));
        filter.mag[i] = (i % 2 == 0) ? 3.0 : -3.0;
        filter.phi[i] = 10.0 * static_cast<double> (i % 5);
    }

    filter.numIIRs = static_cast<int> (m);
    filter.type = IndexMatrix (1, m, 6);
    filter.freq = Matrix (1, m);
    filter.q = Matrix (1, m, 2.0);
    filter.gain = Matrix (1, m, -4.0);
    for (std::size_t i = 0; i < m; ++i)
        filter.freq[i] = 50.0 * std::pow (300.0, static_cast<double> (i) / static_cast<double> (m));
    return filter;
}

void filterDialogUpdateResponse (benchmark::State& state)
{
    auto filter = filterOfSize (static_cast<std::size_t> (state.range (0)), static_cast<std::size_t> (state.range (1)));
    FilterComponent dialog (&filter, 48000.0);

    for (auto _ : state)
    {
        dialog.updateResponse();
        benchmark::DoNotOptimize (filter.fi.data());
    }
}
BENCHMARK (filterDialogUpdateResponse)->Args ({ 0, 0 })->Args ({ 10, 5 })->Args ({ 50, 20 })->Unit (benchmark::kMicrosecond);

void filterDialogEditAndRepaint (benchmark::State& state)
{
    auto filter = filterOfSize (static_cast<std::size_t> (state.range (0)), static_cast<std::size_t> (state.range (1)));
    FilterComponent dialog (&filter, 48000.0);
    juce::Image image (juce::Image::ARGB, dialog.getWidth(), dialog.getHeight(), true);

    for (auto _ : state)
    {
        dialog.updateResponse();
        juce::Graphics g (image);
        dialog.paintEntireComponent (g, true);
    }
}
BENCHMARK (filterDialogEditAndRepaint)->Args ({ 10, 5 })->Unit (benchmark::kMillisecond);

// Where the repaint's time goes: the plot (0), the user values table (1) and
// the sections table (2), each painted alone.
void filterDialogRepaintParts (benchmark::State& state)
{
    auto filter = filterOfSize (10, 5);
    FilterComponent dialog (&filter, 48000.0);
    dialog.updateResponse();
    juce::Component* parts[] = { dialog.figFrequencyResponse.get(), dialog.frequencyValueTable.get(), dialog.iirTable.get() };
    auto* part = parts[state.range (0)];
    state.SetLabel (part->getName().toStdString());
    juce::Image image (juce::Image::ARGB, part->getWidth(), part->getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        part->paintEntireComponent (g, true);
    }
}
BENCHMARK (filterDialogRepaintParts)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
} // namespace
