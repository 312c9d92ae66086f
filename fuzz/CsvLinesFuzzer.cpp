// Target-curve CSV files: both readers on the same text, and a design with
// the curves as its user-defined targets.
#include "FuzzDesign.h"
#include "io/TargetCsv.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace kelvo;
    if (size < 1)
        return 0;

    const fuzz::Control control (data[0]);
    const auto* text = reinterpret_cast<const char*> (data + 1);
    const auto delimiter = juce::String::fromUTF8 (control.delimiter());

    auto design = fuzz::smallDesign();
    auto& target = design.targetResponse;
    auto magnitude = parseMagnitudeCsv (text, size - 1, delimiter, control.magnitudeUnit());
    auto phase = parsePhaseCsv (text, size - 1, delimiter, control.phaseUnit());
    target.userDefinedMagFreq = std::move (magnitude.frequencies);
    target.userDefinedMag = std::move (magnitude.values);
    target.userDefinedPhiFreq = std::move (phase.frequencies);
    target.userDefinedPhi = std::move (phase.values);
    target.targetMagnitude = 3;
    target.targetPhase = control.flag() ? 4 : 2;

    recalculate (design);
    return 0;
}
