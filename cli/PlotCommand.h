// The "plot" subcommand of kelvo-cli: draws a design's plots into image files.
#pragma once

#include <juce_core/juce_core.h>

namespace kelvo
{

// Runs the subcommand on the arguments that follow "plot"; returns the exit
// status.
int runPlotCommand (const juce::StringArray& args);

} // namespace kelvo
