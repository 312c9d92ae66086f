#include "io/FileAccess.h"

#include <sys/stat.h>

namespace kelvo
{

juce::File fileFromPath (const juce::String& path)
{
    if (path.isEmpty())
        return {};
    if (juce::File::isAbsolutePath (path))
        return juce::File (path);
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

juce::String missingFileText (const juce::File& file)
{
    const auto path = file.getFullPathName();
    return "File does not exist: " + (path.isEmpty() ? juce::String ("(no file named)") : path);
}

Result<juce::MemoryBlock> readWholeFile (const juce::File& file, const juce::String& failureTitle,
                                         juce::int64 maximumSize, const juce::String& refusal)
{
    if (! file.existsAsFile())
        return Failure { failureTitle, missingFileText (file) };

    // Devices and pipes may never end, and opening a pipe waits for a writer.
    struct stat info;
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode)
        || info.st_size > maximumSize)
        return Failure { failureTitle, refusal };

    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return Failure { failureTitle, refusal };

    // The file may have grown since it was looked at.
    juce::MemoryBlock content;
    if (static_cast<juce::int64> (in.readIntoMemoryBlock (content, static_cast<ssize_t> (maximumSize + 1))) > maximumSize)
        return Failure { failureTitle, refusal };
    return content;
}

} // namespace kelvo
