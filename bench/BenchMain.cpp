// Benchmarks run with JUCE's GUI subsystem initialised, so that components can
// be painted into images; nothing is put on screen. Memory is handled as the
// program handles it.
#include "numeric/BufferMemory.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    kelvo::keepFreedBuffersForReuse (kelvo::Heaps::perCore);
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
