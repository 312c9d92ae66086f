// Project files: a text that loads must compute.
#include "FuzzDesign.h"
#include "io/ProjectFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace kelvo;

    DesignDocument design;
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (size));
    if (! ProjectFile::read (design, text, "/fuzz.firProj"))
        recalculate (design);
    return 0;
}
