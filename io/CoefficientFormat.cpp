#include "io/CoefficientFormat.h"

namespace kelvo
{

CoefficientFormat formatForFile (const juce::File& file)
{
    const auto extension = file.getFileExtension().toLowerCase();

    if (extension == ".wav")
        return CoefficientFormat::wavFloat32;
    if (extension == ".f32")
        return CoefficientFormat::rawFloat32;
    if (extension == ".f64")
        return CoefficientFormat::rawFloat64;
    return CoefficientFormat::text;
}

std::optional<CoefficientFormat> formatNamed (const juce::String& name)
{
    if (name == "text")  return CoefficientFormat::text;
    if (name == "wav")   return CoefficientFormat::wavFloat32;
    if (name == "wav24") return CoefficientFormat::wavInt24;
    if (name == "wav16") return CoefficientFormat::wavInt16;
    if (name == "f32")   return CoefficientFormat::rawFloat32;
    if (name == "f64")   return CoefficientFormat::rawFloat64;
    return std::nullopt;
}

bool isWav (CoefficientFormat format) noexcept
{
    return wavBitDepth (format) != 0;
}

int wavBitDepth (CoefficientFormat format) noexcept
{
    switch (format)
    {
        case CoefficientFormat::wavFloat32: return 32;
        case CoefficientFormat::wavInt24:   return 24;
        case CoefficientFormat::wavInt16:   return 16;
        case CoefficientFormat::text:
        case CoefficientFormat::rawFloat32:
        case CoefficientFormat::rawFloat64: break;
    }
    return 0;
}

CoefficientFormat wavFormatWithBitDepth (int bits) noexcept
{
    if (bits == 24)
        return CoefficientFormat::wavInt24;
    if (bits == 16)
        return CoefficientFormat::wavInt16;
    return CoefficientFormat::wavFloat32;
}

} // namespace kelvo
