// The "info" subcommand of kelvo-cli: the summary of a project's filter
// (sample rate, taps, peak gain, gain at 0 Hz, largest coefficient and where
// it sits, minimum phase), as text or as one JSON object.
#pragma once

#include <juce_core/juce_core.h>

namespace kelvo
{

// Runs the subcommand on the arguments that follow "info"; returns the exit
// status.
int runInfoCommand (const juce::StringArray& args);

} // namespace kelvo
