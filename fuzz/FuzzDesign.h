// What every fuzz target does with what it read: put it into a design and
// recalculate it, since anything a reader accepts must compute.
#pragma once

#include "design/DesignDocument.h"
#include "design/Recalculate.h"
#include "io/ImportSettings.h"
#include "io/MeasurementPoints.h"
#include "io/ResampleMeasurement.h"
#include "numeric/Operations.h"

#include <cstddef>
#include <cstdint>

// The entry point libFuzzer calls with each input.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

namespace kelvo::fuzz
{

// A small design, so that many inputs run per second.
inline DesignDocument smallDesign()
{
    DesignDocument design;
    design.nfft = 256;
    design.rebuildGrid();
    design.inputData.windowLength = 256;
    design.filterResponse.windowLength = 256;
    return design;
}

// Takes measurement points as the design's measurement, resamples them onto
// its grid and designs a correction from them.
inline void designFrom (DesignDocument& design, const MeasurementPoints& points, const char* fileName, bool minimumPhase)
{
    auto& in = design.inputData;
    in.fileName = fileName;
    in.minimumPhase = minimumPhase;
    in.fi = Matrix::row (points.fi);
    in.mag_i = Matrix::row (points.mag_i);
    in.phi_i = Matrix::row (points.phi_i);
    design.targetResponse.targetMagnitude = 2;
    design.targetResponse.targetPhase = 3;

    resampleMeasurement (design);
    recalculate (design);
}

// The first byte of an input chooses the settings, the rest is the text.
struct Control
{
    explicit Control (std::uint8_t settings) : bits (settings) {}

    // The empty delimiter is the automatic one.
    const char* delimiter() const
    {
        static const char* const delimiters[] = { "\t", ",", ", ", ";", " ", "\xc2\xb0", "e", "" };
        return delimiters[bits & 7];
    }

    // No choice, or the last columns of a table of four.
    ColumnChoice columns() const
    {
        return ((bits >> 6) & 1) != 0 ? ColumnChoice { 1, 3, 4 } : ColumnChoice {};
    }

    int magnitudeUnit() const { return 1 + ((bits >> 3) & 1); }
    int phaseUnit() const { return 1 + ((bits >> 4) & 1); }
    bool flag() const { return ((bits >> 5) & 1) != 0; }

    std::uint8_t bits;
};

} // namespace kelvo::fuzz
