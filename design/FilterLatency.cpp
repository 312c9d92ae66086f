#include "design/FilterLatency.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace kelvo
{

double groupDelaySamples (const Matrix& coefficients, double frequencyHz, double fs)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    if (! (fs > 0.0) || ! (frequencyHz >= 0.0) || frequencyHz > fs / 2.0)
        return nan;

    // H(w) = sum h[n] e^{-jwn}; -dphi/dw = Re{ sum n h[n] e^{-jwn} / H(w) }.
    // The phasor turns by e^{-jw} from one tap to the next and is computed
    // afresh every 256 taps, so rounding cannot build up over long filters.
    const double omega = 2.0 * std::numbers::pi * frequencyHz / fs;
    const auto step = std::polar (1.0, -omega);
    std::complex<double> h (0.0), nh (0.0), phasor;
    double sumOfMagnitudes = 0.0;
    for (std::size_t n = 0; n < coefficients.size(); ++n)
    {
        if (n % 256 == 0)
            phasor = std::polar (1.0, -omega * static_cast<double> (n));
        const std::complex<double> term = coefficients[n] * phasor;
        h += term;
        nh += static_cast<double> (n) * term;
        sumOfMagnitudes += std::abs (coefficients[n]);
        phasor *= step;
    }

    // A zero of H: what is left of the sum is rounding, its phase meaningless.
    if (! (std::abs (h) > 1e-12 * sumOfMagnitudes))
        return nan;
    return (nh / h).real();
}

FilterLatency filterLatency (const Matrix& coefficients, double fs)
{
    FilterLatency latency;
    double largest = 0.0;
    for (std::size_t i = 0; i < coefficients.size(); ++i)
    {
        const double magnitude = std::abs (coefficients[i]);
        if (magnitude > largest)
        {
            largest = magnitude;
            latency.latencySamples = i;
        }
    }
    latency.latencyMs = static_cast<double> (latency.latencySamples) / fs * 1000.0;
    latency.groupDelayMs1k = groupDelaySamples (coefficients, latencyReferenceHz, fs) / fs * 1000.0;
    return latency;
}

} // namespace kelvo
