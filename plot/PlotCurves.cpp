#include "plot/PlotCurves.h"

#include "numeric/Operations.h"
#include "numeric/Spectral.h"

#include <cmath>
#include <numbers>

namespace kelvo
{

Matrix magnitudeDb (const ComplexMatrix& X)
{
    Matrix result (X.rows(), X.cols());

    for (std::size_t i = 0; i < X.size(); ++i)
        result[i] = 20.0 * std::log10 (std::abs (X[i]));

    return result;
}

Matrix phaseInPi (const ComplexMatrix& X, bool unwrapped)
{
    auto phase = angle (X);

    if (unwrapped && X.size() > 1)
        phase = unwrap (phase);

    for (auto& p : phase)
        p /= std::numbers::pi;

    return phase;
}

Matrix resultImpulseResponse (const DesignDocument& design)
{
    const auto L = static_cast<std::size_t> (2 * design.nfft);
    const auto& in = design.inputData;
    const auto gated = times (in.shiftedImpulseResponse, in.window);

    const auto spectrum = times (fft (toComplex (gated), L), fft (toComplex (design.filterResponse.coefficients), L));
    return real (ifft (spectrum, L));
}

Matrix resultTimeAxis (double fs, std::size_t length)
{
    Matrix t (1, length);

    for (std::size_t n = 0; n < length; ++n)
        t[n] = static_cast<double> (n) / fs * 1000.0;

    return t;
}

ComplexMatrix resultResponse (const DesignDocument& design)
{
    return times (design.inputData.spectrum, design.filterResponse.windowedResponse);
}

} // namespace kelvo
