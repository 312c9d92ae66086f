#include "design/MeasurementPreparation.h"

#include "design/DesignIds.h"
#include "design/FrequencyDependentWindow.h"
#include "design/MeasurementAverage.h"
#include "design/Smoothing.h"
#include "design/TimeOrigin.h"
#include "design/TimeWindows.h"
#include "numeric/Operations.h"
#include "numeric/Parallel.h"
#include "numeric/RowBuffer.h"
#include "numeric/Spectral.h"
#include "numeric/Units.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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

// One measurement shifted and gated: the gate is placed around its peak, and
// a centred response (time zero at sample n/2) gets time zero back at
// sample 0. `align`, when set, also shifts it circularly so that its peak
// falls on that sample of the gated response.
struct Gated
{
    ComplexMatrix samples;   // n samples, time zero at sample 0
    std::size_t peak = 0;    // of samples
};

Gated gate (const InputData& in, const Matrix& impulse, bool centred, std::size_t n, Matrix& shifted, Matrix& window,
            std::optional<std::size_t> align)
{
    const std::size_t half = n / 2;
    circularShift (shifted, impulse, in.shift);
    auto peak = peakPosition (shifted);
    if (align && n > 0)
    {
        // Where the peak would land in the gated response, moved onto *align.
        const std::size_t landing = centred ? halfTurn (peak, half, n) : peak;
        const Matrix unaligned = shifted;
        circularShift (shifted, unaligned, static_cast<long long> (*align) - static_cast<long long> (landing));
        peak = peakPosition (shifted);
    }

    const auto at = static_cast<long long> (peak);
    const std::uint64_t length = in.windowLength;
    switch (in.windowType)
    {
        case WindowType::hann:
            placeHannWindow (window, n, length, at + 1 - static_cast<long long> (length / 2));
            break;
        case WindowType::hannHalf:
            placeHannFadeOut (window, n, length, at);
            break;
        default:
            fillOnes (window, n);
            break;
    }

    // Gate, and for a centred response move time zero back to sample 0, in one pass.
    Gated g { ComplexMatrix (1, n), 0 };
    for (std::size_t j = 0; j < n; ++j)
    {
        const std::size_t i = centred ? halfTurn (j, half, n) : j;
        if (i < shifted.size())
            g.samples[j] = Complex (window[i] * shifted[i], 0.0);
    }
    g.peak = centred && n > 0 ? halfTurn (peak, half, n) : peak;
    return g;
}

// The one-sided spectrum of a gated measurement at the reference level,
// through the frequency-dependent window when it is on.
ComplexMatrix spectrumOf (const Gated& g, const DesignDocument& design)
{
    const auto n = static_cast<std::size_t> (design.nfft);
    const std::size_t half = n / 2;
    const auto& room = design.inputData.room;
    ComplexMatrix X = fft (g.samples, n);
    if (const FdwCycles cycles { room.fdwCycles, room.fdwCyclesHigh }; cycles.isOn() && n > 0)
        X = fdwSpectrum (g.samples, X, g.peak, design.fs, cycles);

    const double level = dbToGain (design.inputData.refLevel);
    ComplexMatrix S (1, half + 1);
    for (std::size_t k = 0; k <= half; ++k)
        S[k] = X[k] * level;
    return S;
}

// The spectra of the additional measurements, each gated like the main one
// (and aligned to its peak for a vector average).
std::vector<ComplexMatrix> additionalSpectra (const DesignDocument& design, std::size_t mainPeak)
{
    const auto& in = design.inputData;
    const auto n = static_cast<std::size_t> (design.nfft);
    const auto& extra = in.room.additionalMeasurements;
    std::vector<ComplexMatrix> spectra (extra.size());
    const auto align = in.room.averaging == Averaging::vector ? std::optional<std::size_t> (mainPeak) : std::nullopt;

    parallelFor (extra.size(), [&] (std::size_t i) {
        Matrix shifted, window;
        const bool centred = ! extra[i].minimumPhase && ! extra[i].fileName.empty();
        spectra[i] = spectrumOf (gate (in, extra[i].impulseResponse, centred, n, shifted, window, align), design);
    });
    return spectra;
}
} // namespace

void prepareMeasurement (DesignDocument& design)
{
    auto& in = design.inputData;
    const auto& room = in.room;
    const auto n = static_cast<std::size_t> (design.nfft);

    const bool centred = ! in.minimumPhase && ! in.fileName.empty();
    const Gated main = gate (in, in.impulseResponse, centred, n, in.shiftedImpulseResponse, in.window, std::nullopt);

    std::vector<ComplexMatrix> extra;
    runSideBySide ([&] { in.spectrum = spectrumOf (main, design); },
                   [&] { extra = additionalSpectra (design, main.peak); });

    if (! extra.empty())
    {
        std::vector<WeightedSpectrum> spectra { { &in.spectrum, room.weight } };
        for (std::size_t i = 0; i < extra.size(); ++i)
            spectra.push_back ({ &extra[i], room.additionalMeasurements[i].weight });
        in.spectrum = averageSpectra (spectra, room.averaging, n);
    }

    smoothMagnitude (in.spectrum, design.frequencyGrid, room.smoothing, room.smoothingOctaves);
}

} // namespace kelvo
