// Measurement files: the line grammar, the units, the padding of the range,
// the resampling onto the grid and the design made from it.
#include "FuzzDesign.h"
#include "io/MeasurementImport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace kelvo;
    if (size < 1)
        return 0;

    const fuzz::Control control (data[0]);
    auto design = fuzz::smallDesign();
    auto settings = ImportSettings::forMeasurement();
    settings.delimiter = juce::String::fromUTF8 (control.delimiter());
    settings.magnitudeUnit = control.magnitudeUnit();
    settings.phaseUnit = control.phaseUnit();
    settings.columns = control.columns();
    settings.importAsMinimumPhase = control.flag();
    const auto parsed = parseMeasurement (reinterpret_cast<const char*> (data + 1), size - 1, settings,
                                          design.fs, design.nfft);
    if (! parsed)
        return 0;
    fuzz::designFrom (design, parsed.value(), "measurement.frd", control.flag() || ! parsed.value().hasPhase);
    return 0;
}
