// WAV impulse responses: the decoder, the spectrum at the file's own rate,
// the padding of the range and the design made from it.
#include "FuzzDesign.h"
#include "io/ImpulseResponseImport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace kelvo;

    const juce::MemoryBlock bytes (data, size);
    const auto decoded = decodeWav (bytes);
    if (! decoded)
        return 0;

    auto design = fuzz::smallDesign();
    auto points = spectrumPoints (decoded.value(), design.fs, design.nfft);
    padToTheGrid (points, design.fs, design.nfft);

    fuzz::designFrom (design, points, "impulse.wav", size % 2 == 0);
    return 0;
}
