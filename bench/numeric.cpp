// Numeric core: transforms at the design's sizes, resampling a dense
// measurement onto the design grid, and the minimum-phase conversion.
#include "numeric/Interpolation.h"
#include "numeric/Operations.h"
#include "numeric/Spectral.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace
{
using namespace kelvo;

ComplexMatrix randomSignal (std::size_t n)
{
    std::mt19937 generator (1);
    std::normal_distribution<double> normal;
    ComplexMatrix x (1, n);
    for (auto& v : x)
        v = Complex (normal (generator), normal (generator));
    return x;
}

void fftForward (benchmark::State& state)
{
    const auto n = static_cast<std::size_t> (state.range (0));
    const auto x = randomSignal (n);
    benchmark::DoNotOptimize (fft (x, n)); // plans once, outside the timing

    for (auto _ : state)
        benchmark::DoNotOptimize (fft (x, n));
}
BENCHMARK (fftForward)->Arg (4096)->Arg (65536)->Arg (131072)->Unit (benchmark::kMicrosecond);

void fftInverse (benchmark::State& state)
{
    const auto n = static_cast<std::size_t> (state.range (0));
    const auto x = randomSignal (n);
    benchmark::DoNotOptimize (ifft (x, n));

    for (auto _ : state)
        benchmark::DoNotOptimize (ifft (x, n));
}
BENCHMARK (fftInverse)->Arg (4096)->Arg (65536)->Arg (131072)->Unit (benchmark::kMicrosecond);

// A 20000-point measurement on a logarithmic frequency axis, resampled onto
// the 32769-point grid of a 65536-point design at 48 kHz.
void interp1Spline (benchmark::State& state)
{
    const std::size_t points = 20000, gridPoints = 32769;
    Matrix f (1, points), magnitude (1, points);
    for (std::size_t i = 0; i < points; ++i)
    {
        f[i] = i == 0 ? 0.0 : 10.0 * std::pow (3000.0, double (i) / double (points - 1));
        magnitude[i] = 80.0 + 6.0 * std::sin (0.01 * double (i));
    }
    const auto grid = linspace (0.0, 24000.0, gridPoints);

    for (auto _ : state)
        benchmark::DoNotOptimize (interp1 (f, magnitude, grid, "spline"));
}
BENCHMARK (interp1Spline)->Unit (benchmark::kMillisecond);

// The minimum-phase conversion of a full Hermitian spectrum of a real,
// decaying impulse response, as the synthesis runs it at the largest IR length.
void toMinimumPhase65536 (benchmark::State& state)
{
    const std::size_t n = 65536;
    std::mt19937 generator (2);
    std::normal_distribution<double> normal;
    ComplexMatrix h (1, n);
    for (std::size_t i = 0; i < n; ++i)
        h[i] = normal (generator) * std::exp (-double (i) / 2000.0);
    const auto spectrum = hermitianExtend (fft (h, n), n);
    benchmark::DoNotOptimize (toMinimumPhase (spectrum));

    for (auto _ : state)
        benchmark::DoNotOptimize (toMinimumPhase (spectrum));
}
BENCHMARK (toMinimumPhase65536)->Unit (benchmark::kMillisecond);

} // namespace
