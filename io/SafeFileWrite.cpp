#include "io/SafeFileWrite.h"

namespace kelvo
{

namespace
{
Failure cannotOpen (const juce::String& title, const juce::String& description)
{
    return { title, "Could not open file for writing. " + description };
}

Failure cannotWrite (const juce::String& title, const juce::String& description)
{
    return { title, "Could not write to file. " + description };
}
} // namespace

MaybeFailure replaceFileContent (const juce::File& target, const void* data, std::size_t size,
                                 const juce::String& failureTitle)
{
    if (target == juce::File())
        return cannotOpen (failureTitle, "No file was given.");
    if (target.isDirectory())
        return cannotOpen (failureTitle, "Is a directory");

    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile());
        if (out.failedToOpen())
            return cannotOpen (failureTitle, out.getStatus().getErrorMessage());

        const bool written = out.write (data, size);
        out.flush();

        if (out.getStatus().failed())
            return cannotWrite (failureTitle, out.getStatus().getErrorMessage());
        if (! written)
            return cannotWrite (failureTitle, "Not all of the data could be written.");
    }

    // A short write from the stream's buffer is not reported by its status;
    // the size of what arrived is.
    if (temporary.getFile().getSize() != static_cast<juce::int64> (size))
        return cannotWrite (failureTitle, "Not all of the data could be written.");

    if (! temporary.overwriteTargetFileWithTemporary())
        return cannotWrite (failureTitle, "The file could not be replaced.");

    return std::nullopt;
}

} // namespace kelvo
