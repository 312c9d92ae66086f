// Small helpers shared by the readers and writers of this folder.
#pragma once

#include "io/Failure.h"

#include <juce_core/juce_core.h>

namespace kelvo
{

// The file a path names: empty stays empty, a relative path is taken from
// the current working directory.
juce::File fileFromPath (const juce::String& path);

// The largest measurement or target-curve file the readers take, in bytes.
constexpr juce::int64 maximumTextFileSize = juce::int64 (256) << 20;

// "File does not exist: /full/path/name", the text of a failure for a path
// that names no file.
juce::String missingFileText (const juce::File& file);

// Reads a whole file for a reader, with the given title on a failure:
// missingFileText when the path names nothing or a folder; refusal (by
// default "Failed to open.") when it cannot be opened, is no regular file (a
// device, a pipe) or holds more than maximumSize bytes. Such files are
// refused before anything is read from them.
Result<juce::MemoryBlock> readWholeFile (const juce::File& file, const juce::String& failureTitle,
                                         juce::int64 maximumSize, const juce::String& refusal = "Failed to open.");

} // namespace kelvo
