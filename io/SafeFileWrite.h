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
// - A writable file that the folder does not let us replace (a file of
//   another user in a folder with the sticky bit, such as the system's
//   temporary folder) is overwritten in place too, its old content kept in a
//   hidden backup beside it until the new content is complete, where there
//   is room for one.
// - The temporary names are reached from their folder, within the longest
//   file name: a path near the longest a path may be is written as well.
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

// Whether replaceFileContent could write target, without writing anything:
// the failure it would start with for a folder, a missing folder, or a file
// or folder the user may not write. Lets a caller that writes several files
// check them all before it writes the first.
MaybeFailure checkWritable (const juce::File& target, const juce::String& failureTitle);

// Writes size bytes to an open file descriptor (standard output, for pipes),
// with the failure messages of replaceFileContent.
MaybeFailure writeToDescriptor (int descriptor, const void* data, std::size_t size,
                                const juce::String& failureTitle);

} // namespace kelvo
