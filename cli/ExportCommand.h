// The "export" subcommand of kelvo-cli: a project's filter in any of the
// coefficient formats, normalised on request, for one or several sample rates.
#pragma once

#include <juce_core/juce_core.h>

namespace kelvo
{

// Runs the subcommand on the arguments that follow "export"; returns the
// exit status.
int runExportCommand (const juce::StringArray& args);

} // namespace kelvo
