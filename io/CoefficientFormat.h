// The file formats a filter is exported in, and how an export is asked for.
#pragma once

#include "io/ConvolverConfig.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace kelvo
{

enum class CoefficientFormat
{
    text,        // one coefficient per line, 16 decimals
    wavFloat32,  // mono WAV at the design's sample rate, 32-bit float
    wavInt24,    // the same, 24-bit integer
    wavInt16,    // the same, 16-bit integer
    rawFloat32,  // little-endian 32-bit floats, nothing else
    rawFloat64   // little-endian 64-bit floats, nothing else
};

struct ExportOptions
{
    CoefficientFormat format = CoefficientFormat::text;
    bool normalise = false;   // scale the file's filter to 0 dB peak gain
    std::optional<Convolver> configuration {};   // a configuration written beside a WAV file (ConvolverExport.h)
    bool stereo = false;                         // the configuration plays the filter on Left and Right
};

// The format a file's extension asks for: ".wav" a 32-bit float WAV file,
// ".f32" and ".f64" raw floats, anything else text. Case does not matter.
CoefficientFormat formatForFile (const juce::File& file);

// The format of a command-line name: text, wav, wav24, wav16, f32, f64.
std::optional<CoefficientFormat> formatNamed (const juce::String& name);

bool isWav (CoefficientFormat format) noexcept;

// Bits per sample of a WAV format (32, 24 or 16); 0 for the others.
int wavBitDepth (CoefficientFormat format) noexcept;

// The WAV format with that many bits per sample: 24 and 16 are integer,
// anything else 32-bit float.
CoefficientFormat wavFormatWithBitDepth (int bits) noexcept;

} // namespace kelvo
