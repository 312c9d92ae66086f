// File operations at the largest IR length: a 20000-line measurement read,
// parsed and resampled onto the grid; the project and coefficient writers.
#include "design/Recalculate.h"
#include "io/ChannelExport.h"
#include "io/CoefficientFile.h"
#include "io/MeasurementImport.h"
#include "io/ProjectFile.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace
{

// A measurement as measurement programs write it: a header, then 20000
// tab-separated lines, log-spaced from 10 Hz to 23 kHz, level in dB and
// phase in degrees wrapped to +-180.
std::string measurementText (int lines)
{
    std::string text = "* Measurement\nFreq(Hz)\tSPL(dB)\tPhase(degrees)\n";
    char line[96];
    for (int i = 0; i < lines; ++i)
    {
        const double f = 10.0 * std::pow (2300.0, i / (lines - 1.0));
        const double level = 85.0 + 6.0 * std::sin (std::log (f));
        const double phase = std::remainder (-360.0 * f * 0.0031, 360.0);
        std::snprintf (line, sizeof (line), "%.6f\t%.4f\t%.4f\n", f, level, phase);
        text += line;
    }
    return text;
}

class Scratch
{
public:
    Scratch() : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kelvo-bench-io", {}, false))
    {
        folder.createDirectory();
    }
    ~Scratch() { folder.deleteRecursively(); }

    const juce::File folder;
};

kelvo::DesignDocument designAt (std::uint64_t nfft)
{
    kelvo::DesignDocument design;
    design.nfft = nfft;
    design.rebuildGrid();
    design.inputData.windowLength = nfft;
    design.filterResponse.windowLength = nfft;
    return design;
}

// A project of `count` channels at 65536, each with its own level of the
// 20000-line measurement, a flat target, minimum phase and a filter window.
kelvo::Project channelsMeasured (const Scratch& scratch, std::int64_t count)
{
    const auto measurement = scratch.folder.getChildFile ("measurement.txt");
    const auto text = measurementText (20000);
    measurement.replaceWithData (text.data(), text.size());

    kelvo::Project project;
    project.channels.clear();
    for (std::int64_t i = 0; i < count; ++i)
    {
        auto design = designAt (65536);
        auto settings = kelvo::ImportSettings::forMeasurement();
        settings.targetLevel = 80.0 + static_cast<double> (i);
        kelvo::importMeasurementFile (design, measurement.getFullPathName(), settings);
        design.targetResponse.targetMagnitude = kelvo::TargetMagnitude::flat;
        design.targetResponse.targetPhase = kelvo::TargetPhase::minimum;
        design.filterResponse.windowType = kelvo::WindowType::hann;
        design.filterResponse.windowLength = 32768;
        design.filterResponse.windowShift = 16384;
        project.channels.push_back ({ "channel" + std::to_string (i), std::move (design) });
    }
    return project;
}

void BM_ImportMeasurement20000LinesAt65536 (benchmark::State& state)
{
    Scratch scratch;
    const auto file = scratch.folder.getChildFile ("measurement.txt");
    const auto text = measurementText (20000);
    file.replaceWithData (text.data(), text.size());

    auto design = designAt (65536);
    const auto settings = kelvo::ImportSettings::forMeasurement();
    for (auto _ : state)
    {
        const auto failure = kelvo::importMeasurementFile (design, file.getFullPathName(), settings);
        benchmark::DoNotOptimize (failure);
        benchmark::DoNotOptimize (design.inputData.impulseResponse.data());
    }
}
BENCHMARK (BM_ImportMeasurement20000LinesAt65536)->Unit (benchmark::kMillisecond);

void BM_ParseMeasurement20000Lines (benchmark::State& state)
{
    const auto text = measurementText (20000);
    for (auto _ : state)
    {
        auto settings = kelvo::ImportSettings::forMeasurement();
        settings.delimiter = "\\t";
        auto points = kelvo::parseMeasurement (text.data(), text.size(), settings, 48000.0, 65536);
        benchmark::DoNotOptimize (points.value().fi.data());
    }
}
BENCHMARK (BM_ParseMeasurement20000Lines)->Unit (benchmark::kMillisecond);

// The same text with the delimiter found from the file.
void BM_ParseMeasurement20000LinesAutomaticDelimiter (benchmark::State& state)
{
    const auto text = measurementText (20000);
    const auto settings = kelvo::ImportSettings::forMeasurement();
    for (auto _ : state)
    {
        auto points = kelvo::parseMeasurement (text.data(), text.size(), settings, 48000.0, 65536);
        benchmark::DoNotOptimize (points.value().fi.data());
    }
}
BENCHMARK (BM_ParseMeasurement20000LinesAutomaticDelimiter)->Unit (benchmark::kMillisecond);

void BM_SaveAndOpenProjectAt65536 (benchmark::State& state)
{
    Scratch scratch;
    const auto measurement = scratch.folder.getChildFile ("measurement.txt");
    const auto text = measurementText (20000);
    measurement.replaceWithData (text.data(), text.size());

    auto design = designAt (65536);
    kelvo::importMeasurementFile (design, measurement.getFullPathName(), kelvo::ImportSettings::forMeasurement());
    const auto project = scratch.folder.getChildFile ("design.firProj");
    for (auto _ : state)
    {
        kelvo::ProjectFile::save (design, project);
        auto loaded = designAt (65536);
        benchmark::DoNotOptimize (kelvo::ProjectFile::load (loaded, project));
    }
}
BENCHMARK (BM_SaveAndOpenProjectAt65536)->Unit (benchmark::kMillisecond);

void BM_ExportCoefficientsAt65536 (benchmark::State& state)
{
    Scratch scratch;
    auto design = designAt (65536);
    kelvo::recalculate (design);
    const auto file = scratch.folder.getChildFile ("filter.txt");
    for (auto _ : state)
        benchmark::DoNotOptimize (kelvo::writeCoefficientFile (design.filterResponse.coefficients, file));
}
BENCHMARK (BM_ExportCoefficientsAt65536)->Unit (benchmark::kMillisecond);

// kelvo-cli export of a project of one or four channels at 65536 taps, each
// channel its own measurement with a flat target: the project read (each
// channel resampled), every channel designed (side by side), aligned and
// written as one 32-bit float WAV file. Compare channels:4 with channels:1 of
// the same run.
void exportChannels65536 (benchmark::State& state)
{
    Scratch scratch;
    const auto project = channelsMeasured (scratch, state.range (0));
    const auto projectText = kelvo::ProjectFile::toText (project);
    const auto file = scratch.folder.getChildFile ("filter.wav");
    kelvo::ChannelExportRequest request;
    request.options.format = kelvo::CoefficientFormat::wavFloat32;

    for (auto _ : state)
    {
        kelvo::Project loaded;
        kelvo::ProjectFile::read (loaded, projectText, "/bench.firProj");
        benchmark::DoNotOptimize (kelvo::exportChannels (loaded, request, file));
    }
}
BENCHMARK (exportChannels65536)->ArgName ("channels")->Arg (1)->Arg (4)->Unit (benchmark::kMillisecond)->UseRealTime();

// The text of a project of one or four channels, each with a 20000-point
// measurement: what the program's undo history writes after every
// recalculation (the whole project, to compare with the last step). Compare
// with a slider step (sliderStepFourChannels).
void projectText (benchmark::State& state)
{
    Scratch scratch;
    const auto project = channelsMeasured (scratch, state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (kelvo::ProjectFile::toText (project));
}
BENCHMARK (projectText)->ArgName ("channels")->Arg (1)->Arg (4)->Unit (benchmark::kMillisecond);

} // namespace
