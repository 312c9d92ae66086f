// The "target" subcommand of kelvo-cli: sets a project's target shapes
// (tilt, bass shelf, crossover), boost and cut limits and soft edges in place.
#pragma once

#include <juce_core/juce_core.h>

namespace kelvo
{

// Runs the subcommand on the arguments that follow "target"; returns the
// exit status.
int runTargetCommand (const juce::StringArray& args);

} // namespace kelvo
