// Small helpers shared by the readers and writers of this folder.
#pragma once

#include "io/Failure.h"

#include <juce_core/juce_core.h>

namespace kelvo
{

// The file a path names: empty stays empty, a relative path is taken from
// the current working directory.
juce::File fileFromPath (const juce::String& path);

// Reads a whole file for a reader: "File does not exist" when the path names
// nothing or a folder, "Failed to open." when it cannot be opened, both with
// the given title.
Result<juce::MemoryBlock> readWholeFile (const juce::File& file, const juce::String& failureTitle);

} // namespace kelvo
