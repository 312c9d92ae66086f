// Designs and measurements with known answers, shared by the design engine's
// tests and benchmarks.
#pragma once

#include "design/DesignDocument.h"
#include "io/ResampleMeasurement.h"
#include "userfilter/IirSection.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace kelvo::test
{

// A design at the given IR length and sample rate, with both window lengths
// at nfft and the (absent) measurement resampled onto the grid.
inline DesignDocument designAt (std::uint64_t nfft, double fs = 48000.0)
{
    DesignDocument design;
    design.nfft = nfft;
    design.fs = fs;
    design.rebuildGrid();
    design.inputData.windowLength = nfft;
    design.filterResponse.windowLength = nfft;
    resampleMeasurement (design);
    return design;
}

// A linear system made of IIR sections, a delay and a level, as a measuring
// program would see it.
struct KnownSystem
{
    std::vector<IirSection> sections;
    double delaySeconds = 0.0;
    double levelDb = 80.0;
    double fs = 48000.0;

    Complex at (double f) const
    {
        Complex h = std::polar (std::pow (10.0, levelDb / 20.0), -2.0 * std::numbers::pi * f * delaySeconds);
        const Matrix point { f };
        for (const auto& s : sections)
            if (const auto r = iirSectionResponse (s.type, s.freq, s.q, s.gain, fs, point))
                h *= (*r)[0];
        return h;
    }
};

// Stores a measurement of the system in the design as the import stores one:
// `points` log-spaced frequencies from 20 Hz up to fs/2 with linear
// magnitudes and phases wrapped to (-pi, pi], preceded by a point at 0 Hz with
// magnitude and phase 0. Then resamples it.
inline void storeMeasurement (DesignDocument& design, const KnownSystem& system, bool minimumPhase,
                              std::size_t points = 2000)
{
    auto& in = design.inputData;
    std::vector<double> fi { 0.0 }, mag { 0.0 }, phi { 0.0 };
    const double lo = std::log (20.0), hi = std::log (design.fs / 2.0);
    for (std::size_t i = 0; i < points; ++i)
    {
        const double f = i + 1 == points ? design.fs / 2.0
                                         : std::exp (lo + (hi - lo) * static_cast<double> (i) / static_cast<double> (points - 1));
        const Complex h = system.at (f);
        fi.push_back (f);
        mag.push_back (std::abs (h));
        phi.push_back (std::arg (h));
    }
    in.fi = Matrix::row (fi);
    in.mag_i = Matrix::row (mag);
    in.phi_i = Matrix::row (phi);
    in.fileName = "known-system.frd";
    in.minimumPhase = minimumPhase;
    resampleMeasurement (design);
}

inline double toDb (double linear) { return 20.0 * std::log10 (linear); }

} // namespace kelvo::test
