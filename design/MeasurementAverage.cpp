#include "design/MeasurementAverage.h"

#include "design/RoomCorrection.h"
#include "numeric/Spectral.h"

#include <cmath>

namespace kelvo
{

ComplexMatrix averageSpectra (const std::vector<WeightedSpectrum>& spectra, int averaging, std::size_t nfft)
{
    const std::size_t bins = spectra.empty() ? 0 : spectra.front().spectrum->size();
    double totalWeight = 0.0;
    for (const auto& s : spectra)
        totalWeight += s.weight;

    ComplexMatrix mean (1, bins);
    for (std::size_t k = 0; k < bins; ++k)
    {
        Complex sum = 0.0;
        for (const auto& s : spectra)
        {
            const Complex x = (*s.spectrum)[k];
            if (averaging == Averaging::vector)
                sum += s.weight * x;
            else if (averaging == Averaging::db)
                sum += s.weight * std::log (std::abs (x));
            else
                sum += s.weight * std::norm (x);
        }
        const Complex m = sum / totalWeight;
        if (averaging == Averaging::vector)
            mean[k] = m;
        else
            mean[k] = averaging == Averaging::db ? std::exp (m.real()) : std::sqrt (m.real());
    }

    if (averaging == Averaging::vector || bins == 0)
        return mean;

    // The magnitude stays as averaged; the phase is the minimum phase's.
    const ComplexMatrix minimum = toMinimumPhase (hermitianExtend (mean, nfft));
    for (std::size_t k = 0; k < bins; ++k)
    {
        // |mean| e^(i arg minimum), without taking the angle and turning it back.
        const double m = std::abs (minimum[k]);
        mean[k] = m > 0.0 ? minimum[k] * (mean[k].real() / m) : mean[k];
    }
    return mean;
}

} // namespace kelvo
