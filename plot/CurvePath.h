// Turns a curve's points into what the figure draws: every point is mapped to
// its exact pixel position in the plot image (non-finite coordinates replaced
// by fixed positions), then each run of consecutive points in one pixel column
// is reduced to its first, lowest, highest and last points. A replaced point
// is never merged into a run.
//
// Where neighbouring columns are crossed by the curve several times over a
// tall span (a densely wrapping phase), the stroke would paint each of them
// solid from its highest to its lowest point; such stretches are filled as one
// band instead of being stroked, which the rasteriser does in a fraction of
// the time.
#pragma once

#include "numeric/Matrix.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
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

// A column is drawn as part of a band when its points span more than this
// many pixels vertically and the curve runs through that span at least twice
// (down and up again), so that the stroke paints the column's whole width
// from its highest to its lowest point.
inline constexpr double bandMinimumSpan = 4.0;

// A band's outline follows the curve in slices of this fraction of a pixel.
inline constexpr int bandSlicesPerPixel = 8;

// The reduced polyline of a curve, in plot-image pixels, and the stretches of
// it that are filled as bands rather than stroked.
struct ReducedCurve
{
    // A dense column: its kept points are vertices first .. last; the curve's
    // vertical extent within each slice of the column (top > bottom where no
    // part of the curve lies in a slice).
    struct Column
    {
        std::size_t first = 0, last = 0;
        float left = 0;  // the column's left edge
        std::array<float, bandSlicesPerPixel> top {}, bottom {};
    };

    // A run of neighbouring dense columns: columns[firstColumn .. lastColumn],
    // drawn from vertex first to vertex last. The stroke ends at first and
    // resumes at last.
    struct Band
    {
        std::size_t first = 0, last = 0;
        std::size_t firstColumn = 0, lastColumn = 0;
    };

    std::vector<juce::Point<float>> vertices;
    std::vector<Column> columns;
    std::vector<Band> bands;
    bool logarithmic = false;  // drawn with bevelled joints
};

// Horizontal pixel positions Wp * fraction (x[k]) of the first n points,
// before zoom and pan; not-finite where the fraction is.
void mapHorizontal (const Matrix& x, std::size_t n, const CurveMapping& mapping, std::vector<double>& positions);

// Reduces the first n points of a curve whose horizontal positions come from
// mapHorizontal with the same mapping. n < 2 gives no vertices. The result is
// written into out, whose storage is reused.
void reduceCurve (const std::vector<double>& xPositions, const Matrix& x, const Matrix& y, std::size_t n,
                  const CurveMapping& mapping, ReducedCurve& out);

ReducedCurve reduceCurve (const Matrix& x, const Matrix& y, std::size_t n, const CurveMapping& mapping);

// The reduced polyline through the first n points, and the same as one path.
std::vector<juce::Point<float>> curveVertices (const Matrix& x, const Matrix& y, std::size_t n,
                                               const CurveMapping& mapping);
juce::Path makeCurvePath (const Matrix& x, const Matrix& y, std::size_t n, const CurveMapping& mapping);

// The filled outline of a band: in every slice, from the highest to the
// lowest point of the curve within it, widened by half the thickness as a
// stroke widens the curve.
juce::Path makeBandPath (const ReducedCurve& curve, const ReducedCurve::Band& band, float thickness);

// Draws a reduced curve in the current colour: its bands filled, the rest of
// the polyline stroked with the given thickness, with rounded joints on the
// linear scale and bevelled ones on the logarithmic scale. Long polylines are
// stroked in overlapping pieces: the rasteriser's cost grows with the square
// of the edges that cross one pixel row.
void drawCurve (juce::Graphics& g, const ReducedCurve& curve, float thickness);

} // namespace kelvo
