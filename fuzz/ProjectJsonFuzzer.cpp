// Project files: a text that loads must compute, every channel of it, and
// write back a text that loads again.
#include "FuzzDesign.h"
#include "io/ProjectFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace kelvo;

    Project project;
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (size));
    if (ProjectFile::read (project, text, "/fuzz.firProj"))
        return 0;

    for (auto& channel : project.channels)
        recalculate (channel.design);

    // What was read is written so that it reads back.
    Project again;
    if (ProjectFile::read (again, ProjectFile::toText (project), "/fuzz.firProj") || again.channels.size() != project.channels.size())
        std::abort();
    return 0;
}
