#include "io/FileAccess.h"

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

Result<juce::MemoryBlock> readWholeFile (const juce::File& file, const juce::String& failureTitle)
{
    if (! file.existsAsFile())
        return Failure { failureTitle, "File does not exist" };

    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return Failure { failureTitle, "Failed to open." };

    juce::MemoryBlock content;
    in.readIntoMemoryBlock (content);
    return content;
}

} // namespace kelvo
