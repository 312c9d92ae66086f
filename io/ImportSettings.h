// The settings the import setup dialog edits. Every import starts from fresh
// defaults; nothing is remembered from the previous one.
#pragma once

#include "io/LineGrammar.h"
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

// The columns (counted from 1) a measurement is read from. Nothing chosen
// (frequency or magnitude 0): columns 1, 2 and 3 of a three-column file,
// 1 and 2 of a two-column one. A phase of 0 means none: the phase is then the
// minimum phase of the magnitude.
struct ColumnChoice
{
    int frequency = 0, magnitude = 0, phase = 0;

    bool chosen() const noexcept { return frequency > 0 && magnitude > 0; }
    bool operator== (const ColumnChoice&) const = default;
};

struct ImportSettings
{
    int magnitudeUnit = MagnitudeUnit::decibels;
    int phaseUnit = PhaseUnit::degrees;
    juce::String delimiter { automaticDelimiter };    // as typed; see decodeDelimiter
    double targetLevel = 80.0;                        // dB, 0 to 200
    bool importAsMinimumPhase = false;
    ColumnChoice columns;

    // Where the user chooses the columns, as the message that asks for a
    // choice names it.
    juce::String columnChoiceHint { "in the import setup" };

    // A WAV impulse response is in full-scale units: its level starts at 0 dB.
    static constexpr double impulseResponseLevel = 0.0;

    static ImportSettings forMeasurement() { return {}; }
    static ImportSettings forCsv() { return {}; }
};

} // namespace kelvo
