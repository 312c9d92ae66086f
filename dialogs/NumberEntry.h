// Numbers typed into the fields of the design panel and its dialogs that take
// a count or a weight: 0 or more, decimals allowed.
#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace kelvo
{

// The number a typed text names when the whole text (spaces around it
// aside) is a finite number of 0 or more, rounded to the thousandth that
// numberText shows; nothing otherwise.
std::optional<double> parseNonNegative (const juce::String& typed);

// "15", "1.5", "0.25": the value without trailing zeros (at most three
// decimals).
juce::String numberText (double value);

} // namespace kelvo
