#include "design/DesignDocument.h"

#include "numeric/Operations.h"
#include "numeric/Units.h"

namespace kelvo
{

void DesignDocument::rebuildGrid()
{
    frequencyGrid = linspace (0.0, fs / 2.0, numBins());
    // 1000 i / fs, formed as a project load forms it.
    timeAxis = linspace (0.0, static_cast<double> (nfft - 1), static_cast<std::size_t> (nfft)) / fs * 1000.0;
}

void DesignDocument::setDefaults()
{
    auto rangeFrequencies = std::move (targetResponse.rangeFrequencies);
    auto rangeValues = std::move (targetResponse.rangeValues);

    fs = defaultFs;
    nfft = defaultNfft;
    inputData = {};
    targetResponse = {};
    filterResponse = {};
    projectFile.clear();

    targetResponse.rangeFrequencies = std::move (rangeFrequencies);
    targetResponse.rangeValues = std::move (rangeValues);

    // The default grid, with the time axis in steps of 1 / 48 ms.
    frequencyGrid = linspace (0.0, defaultFs / 2.0, numBins());
    timeAxis = linspace (0.0, static_cast<double> (defaultNfft - 1), static_cast<std::size_t> (defaultNfft))
             / (defaultFs / 1000.0);

    // The curves of a design without measurement, target or filter: a unit
    // impulse at the reference level in, nothing changed out.
    const auto n = static_cast<std::size_t> (nfft);
    const auto bins = numBins();
    const Complex level (dbToGain (inputData.refLevel), 0.0);

    auto& in = inputData;
    in.impulseResponse = unitImpulse (n);
    in.resampledResponse = ComplexMatrix (1, bins, level);
    in.shiftedImpulseResponse = unitImpulse (n);
    in.spectrum = ComplexMatrix (1, bins, level);
    in.window = ones (1, n);

    targetResponse.target = ComplexMatrix (1, bins);

    auto& f = filterResponse;
    f.impulseResponse = unitImpulse (n);
    f.coefficients = unitImpulse (n);
    f.window = ones (1, n);
    f.response = ComplexMatrix (1, bins, Complex (1.0, 0.0));
    f.correction = ComplexMatrix (1, bins, Complex (1.0, 0.0));
    f.windowedResponse = ComplexMatrix (1, bins, Complex (1.0, 0.0));
    recalculationMemo.forget();
}

} // namespace kelvo
