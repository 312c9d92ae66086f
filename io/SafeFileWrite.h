// Writing a file's new content the way the file asks for.
//
// - A regular file (new, or existing and writable) is replaced as a whole: the
//   bytes go into a temporary file in the same folder, which is flushed to
//   disk and renamed over the target only after everything was written, so a
//   failure never costs the old content. An existing file keeps its permission
//   bits, and its owner and group where the process may set them.
// - A symbolic link is followed: its final target is replaced that way and the
//   link stays a link.
// - A writable file in a folder that does not let us create the temporary
//   file is overwritten in place.
// - A file that is not a regular file (a named pipe, a device) is written
//   directly.
// - A file the user may not write is refused and left untouched.
#pragma once

#include "io/Failure.h"

#include <juce_core/juce_core.h>

namespace kelvo
{

// Writes size bytes to target as described above. A failure carries the title
// with "Could not open file for writing. " or "Could not write to file. "
// followed by the system's description; no temporary file is left behind,
// and the target is untouched unless it was being written in place or
// directly.
MaybeFailure replaceFileContent (const juce::File& target, const void* data, std::size_t size,
                                 const juce::String& failureTitle);

// Writes size bytes to an open file descriptor (standard output, for pipes),
// with the failure messages of replaceFileContent.
MaybeFailure writeToDescriptor (int descriptor, const void* data, std::size_t size,
                                const juce::String& failureTitle);

} // namespace kelvo
