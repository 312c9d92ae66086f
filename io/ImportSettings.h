// The settings the import setup dialog edits. Every import starts from fresh
// defaults; nothing is remembered from the previous one.
#pragma once

#include <juce_core/juce_core.h>

namespace kelvo
{

struct ImportSettings
{
    int magnitudeUnit = 2;                // 1 "Linear", 2 "Decibels [dB]"
    int phaseUnit = 1;                    // 1 "Degrees [°]", 2 "Radians [rad]"
    juce::String delimiter { "\\t" };     // as typed; see decodeDelimiter
    double targetLevel = 80.0;            // dB, 0 to 200
    bool importAsMinimumPhase = false;

    static ImportSettings forMeasurement() { return {}; }

    static ImportSettings forCsv()
    {
        ImportSettings settings;
        settings.delimiter = ",";
        return settings;
    }
};

} // namespace kelvo
