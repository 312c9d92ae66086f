#include "design/MeasurementPreparation.h"

#include "design/TimeWindows.h"
#include "numeric/Operations.h"
#include "numeric/Spectral.h"

#include <cmath>

namespace kelvo
{

namespace
{
// Position (from 0) of the first sample with the largest magnitude; a later
// sample wins only when strictly larger, so NaN samples are never chosen
// unless the first one is NaN.
std::size_t peakPosition (const Matrix& x)
{
    std::size_t peak = 0;
    double largest = x.empty() ? 0.0 : std::abs (x[0]);
    for (std::size_t i = 1; i < x.size(); ++i)
    {
        if (const double m = std::abs (x[i]); m > largest)
        {
            largest = m;
            peak = i;
        }
    }
    return peak;
}
} // namespace

void prepareMeasurement (DesignDocument& design)
{
    auto& in = design.inputData;
    const auto n = static_cast<std::size_t> (design.nfft);
    const auto irLength = static_cast<long long> (in.impulseResponse.size());

    // A shift of whole turns of the buffer changes nothing.
    const long long shift = irLength > 0 ? static_cast<long long> (in.shift) % irLength : 0;
    in.shiftedImpulseResponse = circshift (in.impulseResponse, shift);
    const Matrix& shifted = in.shiftedImpulseResponse;

    const auto peak = static_cast<long long> (peakPosition (shifted));
    const std::uint64_t length = in.windowLength;

    switch (in.windowType)
    {
        case WindowType::hann:
            in.window = placedHannWindow (n, length, peak + 1 - static_cast<long long> (length / 2));
            break;
        case WindowType::hannHalf:
            in.window = hannFadeOutWindow (n, length, peak);
            break;
        default:
            in.window = ones (1, n);
            break;
    }

    // Gate, and for a centred response move time zero back to sample 0, in one pass.
    const bool centred = ! in.minimumPhase && ! in.fileName.empty();
    const std::size_t half = n / 2;
    ComplexMatrix gated (1, n);
    for (std::size_t j = 0; j < n; ++j)
    {
        const std::size_t i = centred ? (j + half) % n : j;
        if (i < shifted.size())
            gated[j] = Complex (in.window[i] * shifted[i], 0.0);
    }

    const ComplexMatrix X = fft (gated, n);
    const double level = std::pow (10.0, in.refLevel / 20.0);
    ComplexMatrix spectrum (1, half + 1);
    for (std::size_t k = 0; k <= half; ++k)
        spectrum[k] = X[k] * level;
    in.spectrum = std::move (spectrum);
}

} // namespace kelvo
