// The sample rate as the design panel's field shows it and reads it back.
#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace kelvo
{

// The rates the field takes, in Hz.
constexpr double minimumSampleRate = 8000.0;
constexpr double maximumSampleRate = 768000.0;

// "48000", "44100.5": the rate in Hz without trailing zeros (at most three
// decimals).
juce::String sampleRateText (double fs);

// The rate a typed text names: a number in Hz, decimals allowed, optionally
// followed by "Hz", from minimumSampleRate to maximumSampleRate. Anything
// else gives nothing. The rate is rounded to the millihertz shown.
std::optional<double> parseSampleRate (const juce::String& typed);

// The message that refuses a typed text.
juce::String refusedSampleRateText (const juce::String& typed);

} // namespace kelvo
