#include "design/FilterSynthesis.h"

#include "design/DesignIds.h"
#include "design/TimeOrigin.h"
#include "design/TimeWindows.h"
#include "numeric/Operations.h"
#include "numeric/RowBuffer.h"
#include "numeric/Spectral.h"

#include <algorithm>

namespace kelvo
{

void formFilterImpulseResponse (DesignDocument& design)
{
    auto& filter = design.filterResponse;
    const auto n = static_cast<std::size_t> (design.nfft);
    const std::size_t half = n / 2;

    // The desired response: the user filter times the correction.
    ComplexMatrix& response = filter.response;
    const std::size_t bins = std::min (response.size(), filter.correction.size());
    for (std::size_t k = 0; k < bins; ++k)
        response[k] *= filter.correction[k];

    ComplexMatrix H = hermitianExtend (response, n);
    if (filter.minimumPhase)
        H = toMinimumPhase (H);
    const ComplexMatrix x = ifft (H, n);

    // Real part; the ordinary design moves time zero from sample 0 to n/2.
    Matrix& impulseResponse = filter.impulseResponse;
    makeRow (impulseResponse, n);
    for (std::size_t i = 0; i < n; ++i)
        impulseResponse[i] = x[filter.minimumPhase ? i : halfTurn (i, half, n)].real();
}

void windowFilter (DesignDocument& design)
{
    auto& filter = design.filterResponse;
    const auto n = static_cast<std::size_t> (design.nfft);
    const std::size_t half = n / 2;
    const Matrix& impulseResponse = filter.impulseResponse;

    const auto shift = static_cast<long long> (filter.windowShift);
    switch (filter.windowType)
    {
        case WindowType::hann:
            placeHannWindow (filter.window, n, filter.windowLength, shift);
            break;
        case WindowType::hannHalf:
            placeHannFadeOut (filter.window, n, filter.windowLength, static_cast<long long> (half) + shift);
            break;
        default:
            fillOnes (filter.window, n);
            break;
    }

    // Coefficients, and the transform input with time zero back at sample 0
    // so that the windowed response carries no delay of n/2 samples.
    makeRow (filter.coefficients, n);
    ComplexMatrix shifted (1, n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const double c = filter.window[i] * impulseResponse[i];
        filter.coefficients[i] = c;
        shifted[filter.minimumPhase ? i : halfTurn (i, half, n)] = Complex (c, 0.0);
    }

    const ComplexMatrix E = fft (shifted, n);
    makeRow (filter.windowedResponse, half + 1);
    std::copy (E.begin(), E.begin() + static_cast<std::ptrdiff_t> (half + 1), filter.windowedResponse.begin());
}

void synthesizeFilter (DesignDocument& design)
{
    formFilterImpulseResponse (design);
    windowFilter (design);
}

} // namespace kelvo
