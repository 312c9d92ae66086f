// Replacing a file's content so that a failure never costs the old content:
// the new bytes go into a temporary file in the same folder, which takes the
// target's place only after everything was written and flushed.
#pragma once

#include "io/Failure.h"

#include <juce_core/juce_core.h>

namespace kelvo
{

// Writes size bytes to target. On a failure the target is untouched, no
// temporary file is left, and the failure carries the title with "Could not
// open file for writing. " or "Could not write to file. " followed by the
// system's description.
MaybeFailure replaceFileContent (const juce::File& target, const void* data, std::size_t size,
                                 const juce::String& failureTitle);

} // namespace kelvo
