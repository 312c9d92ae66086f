// The "curves" subcommand of kelvo-cli: a project's measurement, prepared
// spectrum, target, filter and result as a CSV file (io/CurvesExport.h).
#pragma once

#include <juce_core/juce_core.h>

namespace kelvo
{

// Runs the subcommand on the arguments that follow "curves"; returns the
// exit status.
int runCurvesCommand (const juce::StringArray& args);

} // namespace kelvo
