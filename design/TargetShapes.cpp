#include "design/TargetShapes.h"

#include "numeric/Units.h"

#include <cmath>
#include <numbers>

namespace kelvo
{

namespace
{
constexpr Complex j { 0.0, 1.0 };

// The Butterworth low pass of order n at s = j f / corner: 1 over the product
// of (s - p) over its poles p = exp (j pi (2k + n - 1) / 2n), k = 1 .. n, which
// lie on the left half of the unit circle; the product of -p is 1, so the gain
// at 0 Hz is 1.
Complex butterworthLowPass (Complex s, int n)
{
    Complex denominator { 1.0, 0.0 };
    for (int k = 1; k <= n; ++k)
        denominator *= s - std::polar (1.0, std::numbers::pi * (2.0 * k + n - 1.0) / (2.0 * n));
    return 1.0 / denominator;
}

// The low pass of the family at normalised s; the high pass is the same at 1 / s.
Complex lowPassPrototype (Complex s, int crossoverType, int order)
{
    if (crossoverType == CrossoverType::linkwitzRiley)
    {
        const Complex h = butterworthLowPass (s, order / 2);
        return h * h;
    }
    return butterworthLowPass (s, order);
}
} // namespace

bool isCrossoverOrder (int crossoverType, int order)
{
    if (crossoverType == CrossoverType::linkwitzRiley)
        return order >= 2 && order <= 8 && order % 2 == 0;
    if (crossoverType == CrossoverType::butterworth)
        return order >= 1 && order <= 8;
    return false;
}

Complex tiltResponse (double f, double dbPerOctave, double pivotHz)
{
    // |(j x)^alpha| = x^alpha, 20 alpha log10 x dB = 20 alpha log10 2 dB per octave.
    const double alpha = dbPerOctave / (20.0 * std::log10 (2.0));
    const double x = std::max (f, 1.0) / pivotHz;
    return std::polar (std::pow (x, alpha), alpha * std::numbers::pi / 2.0);
}

Complex lowShelfResponse (double f, double gainDb, double cornerHz)
{
    // The analogue low shelf of the usual biquad: A (s^2 + sqrt(A)/Q s + A) / (A s^2 + sqrt(A)/Q s + 1),
    // A = 10^(gain / 40), s normalised to the corner.
    const double A = std::pow (10.0, gainDb / 40.0);
    const double rootAOverQ = std::sqrt (A) * std::numbers::sqrt2;
    const Complex s = j * (f / cornerHz);
    return A * (s * s + rootAOverQ * s + A) / (A * s * s + rootAOverQ * s + 1.0);
}

Complex highPassResponse (double f, double cornerHz, int crossoverType, int order)
{
    if (f <= 0.0)
        return { 0.0, 0.0 };
    return lowPassPrototype (1.0 / (j * (f / cornerHz)), crossoverType, order);
}

Complex lowPassResponse (double f, double cornerHz, int crossoverType, int order)
{
    return lowPassPrototype (j * (f / cornerHz), crossoverType, order);
}

Complex crossoverResponse (const TargetShapes& s, double f)
{
    Complex h { 1.0, 0.0 };
    if (s.highPassHz > 0.0)
        h *= highPassResponse (f, s.highPassHz, s.crossoverType, s.highPassOrder);
    if (s.lowPassHz > 0.0)
        h *= lowPassResponse (f, s.lowPassHz, s.crossoverType, s.lowPassOrder);
    return h;
}

Complex shapesResponse (const TargetShapes& s, double f)
{
    Complex h = crossoverResponse (s, f);
    if (s.tiltDbPerOctave != 0.0)
        h *= tiltResponse (f, s.tiltDbPerOctave, s.tiltPivotHz);
    if (s.bassShelfDb != 0.0)
        h *= lowShelfResponse (f, s.bassShelfDb, s.bassShelfHz);
    return h;
}

ComplexMatrix shapesOnGrid (const TargetShapes& s, const Matrix& grid)
{
    ComplexMatrix h (1, grid.size());
    for (std::size_t k = 0; k < grid.size(); ++k)
        h[k] = shapesResponse (s, grid[k]);
    return h;
}

} // namespace kelvo
