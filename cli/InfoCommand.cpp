#include "cli/InfoCommand.h"

#include "cli/CommandLine.h"
#include "design/CorrectionLimits.h"
#include "design/FilterSummary.h"
#include "design/Recalculate.h"
#include "io/ChannelExport.h"
#include "io/FileAccess.h"
#include "io/ProjectFile.h"

#include <cmath>
#include <iostream>

namespace kelvo
{

namespace
{
// JSON has no words for the values that are not finite: they are null.
juce::var number (double v)
{
    return std::isfinite (v) ? juce::var (v) : juce::var();
}

juce::var summaryObject (const FilterSummary& s, const CorrectionExtremes& e, juce::DynamicObject* object = new juce::DynamicObject())
{
    const juce::var root (object);
    object->setProperty ("sampleRate", number (s.sampleRate));
    object->setProperty ("taps", static_cast<juce::int64> (s.taps));
    object->setProperty ("peakGainDb", number (s.peakGainDb));
    object->setProperty ("peakGainHz", number (s.peakGainHz));
    object->setProperty ("dcGainDb", number (s.dcGainDb));
    object->setProperty ("maxAbsCoefficient", number (s.maxAbsCoefficient));
    object->setProperty ("peakSample", static_cast<juce::int64> (s.peakSample));
    object->setProperty ("peakMs", number (s.peakMs));
    object->setProperty ("latencySamples", static_cast<juce::int64> (s.peakSample));
    object->setProperty ("latencyMs", number (s.peakMs));
    object->setProperty ("groupDelayMs1k", number (s.groupDelayMs1k));
    object->setProperty ("minimumPhase", s.minimumPhase);
    object->setProperty ("windowLossDb", number (s.windowLossDb));
    object->setProperty ("largestBoostDb", number (e.largestBoostDb));
    object->setProperty ("largestBoostHz", number (e.largestBoostHz));
    object->setProperty ("largestCutDb", number (e.largestCutDb));
    object->setProperty ("largestCutHz", number (e.largestCutHz));
    return root;
}

juce::String asJson (const FilterSummary& s, const CorrectionExtremes& e)
{
    return juce::JSON::toString (summaryObject (s, e), true) + "\n";
}

juce::String decibels (double db)
{
    if (! std::isfinite (db))
        return juce::String (db < 0.0 ? "-inf" : "nan") + " dB";
    return (db > 0.0 ? "+" : "") + juce::String (db, 2) + " dB";
}

juce::String asText (const FilterSummary& s, const CorrectionExtremes& e)
{
    juce::String text;
    text << "Sample rate:         " << juce::String (s.sampleRate, 1) << " Hz\n"
         << "Taps:                " << juce::String (static_cast<juce::int64> (s.taps)) << "\n"
         << "Peak gain:           " << decibels (s.peakGainDb) << " at " << juce::String (s.peakGainHz, 1) << " Hz\n"
         << "Gain at 0 Hz:        " << decibels (s.dcGainDb) << "\n"
         << "Largest coefficient: " << juce::String (s.maxAbsCoefficient, 6) << " (absolute)\n"
         << "Its position:        sample " << juce::String (static_cast<juce::int64> (s.peakSample)) << ", "
         << juce::String (s.peakMs, 2) << " ms\n"
         << "Latency:             " << juce::String (static_cast<juce::int64> (s.peakSample)) << " samples, "
         << juce::String (s.peakMs, 3) << " ms (the largest coefficient)\n"
         << "Group delay (1 kHz): " << juce::String (s.groupDelayMs1k, 3) << " ms\n"
         << "Minimum phase:       " << (s.minimumPhase ? "yes" : "no") << "\n"
         << "Window removes:      " << juce::String (s.windowLossDb, 2) << " dB of the filter's energy\n"
         << "Largest boost:       " << juce::String (e.largestBoostDb, 2) << " dB at " << juce::String (e.largestBoostHz, 1) << " Hz\n"
         << "Largest cut:         " << juce::String (e.largestCutDb, 2) << " dB at " << juce::String (e.largestCutHz, 1) << " Hz\n";
    return text;
}

// A project of several channels: each channel's name, alignment delay and
// summary.
juce::String channelsInfo (Project& project, bool json)
{
    const auto aligned = alignedFilters (project);

    juce::String text;
    juce::Array<juce::var> channels;
    for (std::size_t i = 0; i < project.channels.size(); ++i)
    {
        const auto& channel = project.channels[i];
        const auto& design = channel.design;
        const auto summary = summariseDesign (design);
        const auto extremes = correctionExtremes (design.filterResponse.correction, design.frequencyGrid);
        const auto delay = static_cast<juce::int64> (aligned.delays[i].delay);
        const auto name = juce::String::fromUTF8 (channel.name.c_str());

        if (json)
        {
            auto* object = new juce::DynamicObject();
            object->setProperty ("name", name);
            object->setProperty ("alignmentDelay", delay);
            object->setProperty ("alignmentDelayMs", number (static_cast<double> (delay) * 1000.0 / design.fs));
            object->setProperty ("fits", aligned.delays[i].fits);
            channels.add (summaryObject (summary, extremes, object));
            continue;
        }

        text << (i > 0 ? "\n" : "")
             << "Channel:             " << name << "\n"
             << "Alignment delay:     " << juce::String (delay) << " samples, "
             << juce::String (static_cast<double> (delay) * 1000.0 / design.fs, 2) << " ms"
             << (aligned.delays[i].fits ? "" : " (the delayed filter does not fit: export refuses it)") << "\n"
             << asText (summary, extremes);
    }

    if (! json)
        return text;

    auto* object = new juce::DynamicObject();
    const juce::var root (object);
    object->setProperty ("alignChannels", project.alignChannels);
    object->setProperty ("channels", channels);
    return juce::JSON::toString (root, true) + "\n";
}

const char* const infoHelpText =
    R"(Usage:
  kelvo-cli info PROJECT [--json]

Opens the project PROJECT the way the program's Open command does, designs
its filter and prints its summary: the sample rate, the number of taps, the
peak gain of the frequency response (dB, and the frequency where it occurs,
on a grid at least four times as dense as the filter is long), the gain at
0 Hz, the largest absolute coefficient, its position (sample and ms: the
filter's delay, stated again as its latency), its group delay at 1 kHz (ms,
from the filter's exact response at that frequency), whether the filter is
designed minimum phase, how much of the unwindowed filter's energy the
filter window removes (dB; 0 when it removes nothing, more than 1 dB when it
cuts into the filter itself), and the largest boost and the largest cut (dB,
both 0 or more, with the frequency where each occurs) of the correction the
design uses: after the limits and the soft edges, before the user filter and
the filter window.

  --json   one JSON object with the keys sampleRate, taps, peakGainDb,
           peakGainHz, dcGainDb, maxAbsCoefficient, peakSample, peakMs,
           latencySamples, latencyMs, groupDelayMs1k, minimumPhase,
           windowLossDb, largestBoostDb, largestBoostHz, largestCutDb and
           largestCutHz; a value that is not a finite number is null

A project of several channels prints, for each channel in project order,
its name, its alignment delay (the samples its filter is delayed by so that
the corrected channels' main peaks arrive together; 0 with the alignment
off) and its summary as above (of the filter before the delay). With --json
it prints one object: alignChannels (true or false) and channels, an array
of objects each holding name, alignmentDelay (samples), alignmentDelayMs,
fits (false when the delayed filter no longer fits in the IR length, which
export refuses) and the keys above.

A project that is refused prints the message as "TITLE: TEXT" on standard
error and exits with 1. Wrong arguments exit with 2.
)";
} // namespace

int runInfoCommand (const juce::StringArray& args)
{
    juce::StringArray positional;
    bool json = false;

    for (const auto& arg : args)
    {
        if (arg == "--help" || arg == "-h")
        {
            std::cout << infoHelpText;
            return 0;
        }
        if (arg == "--json")
            json = true;
        else if (arg.startsWith ("--"))
            return cli::usage ("unknown option " + arg, "kelvo-cli info --help");
        else
            positional.add (arg);
    }

    if (positional.size() != 1)
        return cli::usage ("info needs PROJECT", "kelvo-cli info --help");

    Project project;
    if (auto failure = ProjectFile::load (project, fileFromPath (positional[0])))
        return cli::report (*failure);

    if (project.isMultiChannel())
    {
        std::cout << channelsInfo (project, json);
        return 0;
    }

    auto& design = project.channels.front().design;
    recalculate (design);

    const auto summary = summariseDesign (design);
    const auto extremes = correctionExtremes (design.filterResponse.correction, design.frequencyGrid);
    std::cout << (json ? asJson (summary, extremes) : asText (summary, extremes));
    return 0;
}

} // namespace kelvo
