// The settings the import setup dialog edits. Every import starts from fresh
// defaults; nothing is remembered from the previous one.
#pragma once

#include "numeric/Choice.h"

#include <juce_core/juce_core.h>

#include <array>

namespace kelvo
{

// The units of the magnitude column.
namespace MagnitudeUnit
{
    inline constexpr int linear = 1;
    inline constexpr int decibels = 2;

    inline constexpr std::array<Choice, 2> choices { { { linear, "Linear" }, { decibels, "Decibels [dB]" } } };
} // namespace MagnitudeUnit

// The units of the phase column.
namespace PhaseUnit
{
    inline constexpr int degrees = 1;
    inline constexpr int radians = 2;

    inline constexpr std::array<Choice, 2> choices { { { degrees, "Degrees [\xc2\xb0]" }, { radians, "Radians [rad]" } } };
} // namespace PhaseUnit

struct ImportSettings
{
    int magnitudeUnit = MagnitudeUnit::decibels;
    int phaseUnit = PhaseUnit::degrees;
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
