// WAV impulse responses: the decoder, the spectrum at the file's own rate,
// the padding of the range and the design made from it.
#include "FuzzDesign.h"
#include "io/ImpulseResponseImport.h"
#include "io/ResampleMeasurement.h"
#include "numeric/Operations.h"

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

    auto& in = design.inputData;
    in.fileName = "impulse.wav";
    in.minimumPhase = size % 2 == 0;
    in.fi = Matrix::row (points.fi);
    in.mag_i = Matrix::row (points.mag_i);
    in.phi_i = Matrix::row (points.phi_i);
    design.targetResponse.targetMagnitude = 2;
    design.targetResponse.targetPhase = 3;

    resampleMeasurement (design);
    recalculate (design);
    return 0;
}
