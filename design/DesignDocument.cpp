#include "design/DesignDocument.h"

#include "numeric/Operations.h"

#include <cmath>

namespace kelvo
{

namespace
{
Matrix unitImpulse (std::size_t n)
{
    Matrix m = zeros (1, n);
    m[0] = 1.0;
    return m;
}
} // namespace

void DesignDocument::rebuildGrid()
{
    frequencyGrid = linspace (0.0, fs / 2.0, numBins());
    // 1000 i / fs, formed as a project load forms it.
    timeAxis = linspace (0.0, static_cast<double> (nfft - 1), static_cast<std::size_t> (nfft)) / fs * 1000.0;
}

void DesignDocument::setDefaults()
{
    nfft = 4096;
    fs = 48000.0;
    frequencyGrid = linspace (0.0, 24000.0, 2049);
    timeAxis = linspace (0.0, 4095.0, 4096) / 48.0;
    projectFile.clear();

    const auto n = static_cast<std::size_t> (nfft);
    const auto bins = numBins();

    auto& in = inputData;
    in.windowType = 1;
    in.windowLength = nfft;
    in.shift = 0;
    in.refLevel = 80.0;
    in.fileName.clear();
    in.minimumPhase = false;
    in.fi = Matrix();
    in.mag_i = Matrix();
    in.phi_i = Matrix();
    in.impulseResponse = unitImpulse (n);
    const double level = std::pow (10.0, in.refLevel / 20.0);
    in.resampledResponse = ComplexMatrix (1, bins, Complex (level, 0.0));
    in.shiftedImpulseResponse = unitImpulse (n);
    in.spectrum = ComplexMatrix (1, bins, Complex (level, 0.0));
    in.window = ones (1, n);

    auto& t = targetResponse;
    t.targetMagnitude = 1;
    t.targetPhase = 1;
    t.fminMagnitude = 93.75;
    t.fmaxMagnitude = 24000.0;
    t.nominalTargetLevel = 80.0;
    t.limitBoostCut = 12.0;
    t.fminPhase = 93.75;
    t.fmaxPhase = 24000.0;
    t.target = ComplexMatrix (1, bins);
    t.userDefinedMagFreq = Matrix();
    t.userDefinedMag = Matrix();
    t.userDefinedPhiFreq = Matrix();
    t.userDefinedPhi = Matrix();
    // rangeFrequencies and rangeValues keep their content until the next recalculation.

    auto& f = filterResponse;
    f.filterType = 1;
    f.windowType = 1;
    f.windowLength = nfft;
    f.windowShift = 0;
    f.minimumPhase = false;
    f.numUserValues = 0;
    f.numIIRs = 0;
    f.impulseResponse = unitImpulse (n);
    f.coefficients = unitImpulse (n);
    f.window = ones (1, n);
    f.response = ComplexMatrix (1, bins, Complex (1.0, 0.0));
    f.correction = ComplexMatrix (1, bins, Complex (1.0, 0.0));
    f.windowedResponse = ComplexMatrix (1, bins, Complex (1.0, 0.0));
    f.fi = Matrix();
    f.mag = Matrix();
    f.phi = Matrix();
    f.type = IndexMatrix();
    f.gain = Matrix();
    f.freq = Matrix();
    f.q = Matrix();
    f.userFilterMemo = UserFilterMemo();
    recalculationMemo.forget();
}

} // namespace kelvo
