// Turns a curve's points into the path that the figure strokes: every point is
// mapped to its exact pixel position in the plot image (non-finite coordinates
// replaced by fixed positions), then each run of consecutive points in one
// pixel column is reduced to its first, lowest, highest and last points. A
// replaced point is never merged into a run.
#pragma once

#include "numeric/Matrix.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace kelvo
{

struct CurveMapping
{
    bool logarithmic = true;
    double width = 0, height = 0;       // plot image size in pixels (Wp, Hp)
    double xMin = 0, xMax = 1;          // horizontal limits
    double lo = 0, hi = 1;              // limits of the curve's vertical axis
    double leftYMin = 0;                // the left axis minimum, used by the replacements
    double zoomX = 1, zoomY = 1;
    double panX = 0, panY = 0;

    // Fractions of the data extent, before the pixel size is applied.
    double xFraction (double v) const noexcept;
    double yFraction (double v) const noexcept;
};

// Pixel coordinates further out than this are clamped to it before they reach
// the renderer, which works in single precision.
inline constexpr double curvePixelLimit = 1.0e6;

// The polyline through the first n points of x and y, in plot-image pixels,
// after the reduction. n < 2 gives no vertices.
std::vector<juce::Point<float>> curveVertices (const Matrix& x, const Matrix& y, std::size_t n,
                                               const CurveMapping& mapping);

// The same polyline as one path.
juce::Path makeCurvePath (const Matrix& x, const Matrix& y, std::size_t n, const CurveMapping& mapping);

// Strokes the polyline with the given thickness and rounded joints. Long
// polylines are stroked in overlapping pieces: the rasteriser's cost grows
// with the square of the edges that cross one pixel row, and a wrapped phase
// crosses every row hundreds of times.
void strokeCurve (juce::Graphics& g, const std::vector<juce::Point<float>>& vertices, float thickness);

} // namespace kelvo
