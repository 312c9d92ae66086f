#include "design/MeasurementPreparation.h"

#include "design/DesignIds.h"
#include "design/TimeOrigin.h"
#include "design/TimeWindows.h"
#include "numeric/Operations.h"
#include "numeric/RowBuffer.h"
#include "numeric/Spectral.h"
#include "numeric/Units.h"

#include <algorithm>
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

// circshift (x, shift) into out: sample i moves to i + shift, around the buffer.
void circularShift (Matrix& out, const Matrix& x, long long shift)
{
    const auto n = x.size();
    makeRow (out, n);
    if (n == 0)
        return;
    // A shift of whole turns of the buffer changes nothing.
    const auto turn = static_cast<long long> (n);
    const auto k = static_cast<std::size_t> (((shift % turn) + turn) % turn);
    std::copy (x.begin(), x.end() - k, out.begin() + k);
    std::copy (x.end() - k, x.end(), out.begin());
}
} // namespace

void prepareMeasurement (DesignDocument& design)
{
    auto& in = design.inputData;
    const auto n = static_cast<std::size_t> (design.nfft);

    circularShift (in.shiftedImpulseResponse, in.impulseResponse, in.shift);
    const Matrix& shifted = in.shiftedImpulseResponse;

    const auto peak = static_cast<long long> (peakPosition (shifted));
    const std::uint64_t length = in.windowLength;

    switch (in.windowType)
    {
        case WindowType::hann:
            placeHannWindow (in.window, n, length, peak + 1 - static_cast<long long> (length / 2));
            break;
        case WindowType::hannHalf:
            placeHannFadeOut (in.window, n, length, peak);
            break;
        default:
            fillOnes (in.window, n);
            break;
    }

    // Gate, and for a centred response move time zero back to sample 0, in one pass.
    const bool centred = ! in.minimumPhase && ! in.fileName.empty();
    const std::size_t half = n / 2;
    ComplexMatrix gated (1, n);
    for (std::size_t j = 0; j < n; ++j)
    {
        const std::size_t i = centred ? halfTurn (j, half, n) : j;
        if (i < shifted.size())
            gated[j] = Complex (in.window[i] * shifted[i], 0.0);
    }

    const ComplexMatrix X = fft (gated, n);
    const double level = dbToGain (in.refLevel);
    makeRow (in.spectrum, half + 1);
    for (std::size_t k = 0; k <= half; ++k)
        in.spectrum[k] = X[k] * level;
}

} // namespace kelvo
