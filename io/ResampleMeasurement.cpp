#include "io/ResampleMeasurement.h"

#include "design/TimeOrigin.h"
#include "design/TimeSettings.h"
#include "numeric/Interpolation.h"
#include "numeric/Operations.h"
#include "numeric/Parallel.h"
#include "numeric/RowBuffer.h"
#include "numeric/Spectral.h"
#include "numeric/Units.h"

#include <algorithm>
#include <cmath>

namespace kelvo
{

namespace
{
Matrix firstValues (const Matrix& m, std::size_t count)
{
    if (m.size() == count)
        return m;
    return Matrix::row (std::vector<double> (m.begin(), m.begin() + static_cast<std::ptrdiff_t> (count)));
}

// The measured points of one measurement on the design's grid (H) and its
// impulse response (see resampleMeasurement).
template <typename Measurement>
void resampleOne (const DesignDocument& design, const Measurement& in, ComplexMatrix& H, Matrix& impulseResponse)
{
    const auto n = static_cast<std::size_t> (design.nfft);
    const std::size_t bins = design.frequencyGrid.size();
    const std::size_t points = std::min ({ in.fi.size(), in.mag_i.size(), in.phi_i.size() });

    // No measurement: a flat response, time zero at sample 0. A measurement
    // of fewer than two points cannot be interpolated and is taken as flat
    // too, with time zero where an ordinary measurement has it.
    if (in.fileName.empty() || points < 2)
    {
        H = ComplexMatrix (1, bins, Complex (1.0, 0.0));
        impulseResponse = unitImpulse (n, in.fileName.empty() || in.minimumPhase ? 0 : n / 2);
        return;
    }

    const Matrix fi = firstValues (in.fi, points);
    // The magnitude and the phase are interpolated side by side.
    Matrix M, P;
    runSideBySide ([&] { M = interp1 (fi, firstValues (in.mag_i, points), design.frequencyGrid, "spline"); },
                   [&] { P = interp1 (fi, unwrap (firstValues (in.phi_i, points)), design.frequencyGrid, "spline"); });

    makeRow (H, bins);
    parallelRanges (bins, 4096, [&] (std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
            H[k] = Complex (M[k] * std::cos (P[k]), M[k] * std::sin (P[k]));
    });

    // The full spectrum of the real response, divided by the reference level.
    const double level = dbToGain (design.inputData.refLevel);
    const std::size_t half = n / 2;
    ComplexMatrix X (1, n);
    for (std::size_t k = 0; k <= half && k < bins; ++k)
        X[k] = H[k] / level;
    for (std::size_t k = half + 1; k < n && n - k < bins; ++k)
        X[k] = std::conj (H[n - k]) / level;

    if (in.minimumPhase)
        X = toMinimumPhase (X);

    const ComplexMatrix x = ifft (X, n);

    // Time zero at sample 0 for a minimum-phase measurement, at n/2 otherwise.
    makeRow (impulseResponse, n);
    for (std::size_t i = 0; i < n; ++i)
        impulseResponse[i] = x[in.minimumPhase ? i : halfTurn (i, half, n)].real();
}

} // namespace

void resampleMeasurement (DesignDocument& design)
{
    auto& in = design.inputData;
    resampleOne (design, in, in.resampledResponse, in.impulseResponse);

    // The additional measurements' responses on the grid are not kept.
    for (auto& m : in.room.additionalMeasurements)
    {
        ComplexMatrix H;
        resampleOne (design, m, H, m.impulseResponse);
    }
}

void fitToGrid (DesignDocument& design)
{
    clampTimeSettings (design);

    // Also without a measurement or with one of a single point: the neutral
    // input then has its time origin where every later resampling puts it.
    resampleMeasurement (design);
}

} // namespace kelvo
