// The shapes a target magnitude is multiplied by: a tilt about a pivot, a
// bass shelf and a crossover (a high pass and a low pass). Each shape is an
// analogue system answered at a frequency; every shape is off by default.
#pragma once

#include "numeric/Choice.h"
#include "numeric/Matrix.h"

#include <array>

namespace kelvo
{

// The family of the crossover's high pass and low pass (project key
// "crossoverType").
namespace CrossoverType
{
    inline constexpr int linkwitzRiley = 1; // orders 2, 4, 6, 8: a Butterworth of half the order, squared
    inline constexpr int butterworth = 2;   // orders 1 to 8

    inline constexpr std::array<Choice, 2> choices { { { linkwitzRiley, "Linkwitz-Riley" }, { butterworth, "Butterworth" } } };
} // namespace CrossoverType

// Keys of "TargetResponse"; a corner of 0 Hz turns its pass off.
struct TargetShapes
{
    double tiltDbPerOctave = 0.0;
    double tiltPivotHz = 1000.0;
    double bassShelfDb = 0.0;
    double bassShelfHz = 100.0;
    double highPassHz = 0.0;
    int highPassOrder = 4;
    double lowPassHz = 0.0;
    int lowPassOrder = 4;
    int crossoverType = CrossoverType::linkwitzRiley;

    bool operator== (const TargetShapes&) const = default;
};

// Whether any shape is on (a new design has none).
inline bool anyShapeOn (const TargetShapes& s)
{
    return s.tiltDbPerOctave != 0.0 || s.bassShelfDb != 0.0 || s.highPassHz > 0.0 || s.lowPassHz > 0.0;
}

inline bool crossoverOn (const TargetShapes& s)
{
    return s.highPassHz > 0.0 || s.lowPassHz > 0.0;
}

// Whether order is one the crossover family offers.
bool isCrossoverOrder (int crossoverType, int order);

// The analogue responses at frequency f (Hz), H(j 2 pi f):
// (j f / pivot)^(tilt / 20 log10 2): tilt * log2 (f / pivot) dB, a constant
// phase; below 1 Hz it keeps its value at 1 Hz.
Complex tiltResponse (double f, double dbPerOctave, double pivotHz);

// The second-order low shelf, Q = 1/sqrt 2: gainDb at 0 Hz, 0 dB far above
// cornerHz, gainDb / 2 at the corner.
Complex lowShelfResponse (double f, double gainDb, double cornerHz);

// The Butterworth or Linkwitz-Riley high pass or low pass of that order.
Complex highPassResponse (double f, double cornerHz, int crossoverType, int order);
Complex lowPassResponse (double f, double cornerHz, int crossoverType, int order);

// The product of the shapes that are on; the crossover alone with the other.
Complex shapesResponse (const TargetShapes& s, double f);
Complex crossoverResponse (const TargetShapes& s, double f);

// shapesResponse on every frequency of the grid.
ComplexMatrix shapesOnGrid (const TargetShapes& s, const Matrix& grid);

} // namespace kelvo
