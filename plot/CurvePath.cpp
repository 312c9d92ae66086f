#include "plot/CurvePath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kelvo
{

double CurveMapping::xFraction (double v) const noexcept
{
    if (logarithmic)
        return (std::log10 (v) - std::log10 (xMin)) / (std::log10 (xMax) - std::log10 (xMin));

    return (v - xMin) / (xMax - xMin);
}

double CurveMapping::yFraction (double v) const noexcept
{
    return (hi - v) / (hi - lo);
}

void mapHorizontal (const Matrix& x, std::size_t n, const CurveMapping& m, std::vector<double>& positions)
{
    n = std::min (n, x.size());
    positions.resize (n);
    const auto* values = x.data();

    // The same expressions as xFraction, with the limits' logarithms taken once.
    if (m.logarithmic)
    {
        const auto logMin = std::log10 (m.xMin);
        const auto logSpan = std::log10 (m.xMax) - logMin;

        for (std::size_t k = 0; k < n; ++k)
            positions[k] = m.width * ((std::log10 (values[k]) - logMin) / logSpan);
    }
    else
    {
        const auto span = m.xMax - m.xMin;

        for (std::size_t k = 0; k < n; ++k)
            positions[k] = m.width * ((values[k] - m.xMin) / span);
    }
}

namespace
{

struct PixelPoint
{
    double x, y;
};

double limitPixel (double v) noexcept
{
    if (std::isnan (v))
        return 0.0;

    return std::clamp (v, -curvePixelLimit, curvePixelLimit);
}

double finiteOrZero (double v) noexcept
{
    return std::isfinite (v) ? v : 0.0;
}

// Appends vertices to the polyline. On the logarithmic scale every segment
// runs from the rounded-down horizontal position of its start to the
// rounded-up position of its end; an inner vertex therefore enters at its
// ceiling and leaves from its floor.
class VertexWriter
{
public:
    VertexWriter (std::vector<juce::Point<float>>& v, bool log) : vertices (v), logarithmic (log) {}

    // Returns the index of the vertex at which the polyline reaches p.
    std::size_t add (PixelPoint p)
    {
        const auto y = static_cast<float> (p.y);

        if (! logarithmic)
        {
            vertices.push_back ({ static_cast<float> (p.x), y });
            return vertices.size() - 1;
        }

        const auto down = std::floor (p.x);

        if (vertices.empty())
        {
            vertices.push_back ({ static_cast<float> (down), y });
            return 0;
        }

        if (leaveFromFloor)
            vertices.push_back ({ static_cast<float> (pendingX), pendingY });

        const auto up = std::ceil (p.x);
        vertices.push_back ({ static_cast<float> (up), y });

        leaveFromFloor = down != up;
        pendingX = down;
        pendingY = y;
        return vertices.size() - 1;
    }

private:
    std::vector<juce::Point<float>>& vertices;
    const bool logarithmic;
    bool leaveFromFloor = false;
    double pendingX = 0;
    float pendingY = 0;
};

// Consecutive unreplaced points in one pixel column, kept as their first,
// lowest, highest and last points, with the vertical distance the curve
// travels between them and its vertical extent in each slice of the column.
class ColumnRun
{
public:
    explicit ColumnRun (bool log) : logarithmic (log) {}

    bool isActive() const noexcept { return active; }
    double column() const noexcept { return runColumn; }

    // Whether a point at x lies in the run's column, that is floor (x) is
    // the column (compared: without SSE4.1 rounding down takes a conversion
    // and a correction).
    bool extends (double x) const noexcept { return active && x >= runColumn && x < runColumn + 1.0; }

    void start (std::size_t k, PixelPoint p, double c) noexcept
    {
        active = true;
        runColumn = c;
        travel = 0;
        first = low = high = last = { k, p };
        top.fill (std::numeric_limits<double>::infinity());
        bottom.fill (-std::numeric_limits<double>::infinity());
        lastSlice = sliceOf (p.x);
        cover (lastSlice, p.y);
    }

    void add (std::size_t k, PixelPoint p) noexcept
    {
        travel += std::abs (p.y - last.point.y);

        // The slices are read on the linear scale only. The last point is
        // already covered, so a segment within one slice adds its end alone.
        if (! logarithmic)
        {
            // Within the last point's slice when its position in slices
            // rounds down to that slice (the usual case, told without floor).
            const auto position = (p.x - runColumn) * bandSlicesPerPixel;
            const auto sliceStart = static_cast<double> (lastSlice);

            if (position >= sliceStart && position < sliceStart + 1.0)
            {
                cover (lastSlice, p.y);
            }
            else
            {
                const auto slice = sliceOf (p.x);
                cover (lastSlice, slice, last.point.y, p.y);
                lastSlice = slice;
            }
        }

        if (p.y < low.point.y)
            low = { k, p };
        if (p.y > high.point.y)
            high = { k, p };
        last = { k, p };
    }

    // Spans more than bandMinimumSpan pixels and runs through the span at
    // least twice: the stroke paints the whole column over that span.
    bool isDense() const noexcept
    {
        const auto span = high.point.y - low.point.y;
        return span > bandMinimumSpan && travel >= 2.0 * span;
    }

    // Writes the kept points in their order. Returns the column with the
    // vertex indices of the first and the last of them.
    ReducedCurve::Column flush (VertexWriter& writer)
    {
        std::array<Entry, 4> kept { first, low, high, last };
        std::sort (kept.begin(), kept.end(), [] (const Entry& a, const Entry& b) { return a.index < b.index; });

        ReducedCurve::Column column;
        column.left = static_cast<float> (runColumn);

        for (std::size_t i = 0; i < kept.size(); ++i)
        {
            if (i > 0 && kept[i].index == kept[i - 1].index)
                continue;

            column.last = writer.add (kept[i].point);

            if (i == 0)
                column.first = column.last;
        }

        for (std::size_t i = 0; i < top.size(); ++i)
        {
            // On the logarithmic scale every point of a column is drawn
            // across the whole column.
            column.top[i] = static_cast<float> (logarithmic ? low.point.y : top[i]);
            column.bottom[i] = static_cast<float> (logarithmic ? high.point.y : bottom[i]);
        }

        active = false;
        return column;
    }

private:
    struct Entry
    {
        std::size_t index;
        PixelPoint point;
    };

    std::size_t sliceOf (double x) const noexcept
    {
        const auto slice = std::floor ((x - runColumn) * bandSlicesPerPixel);
        return static_cast<std::size_t> (std::clamp (slice, 0.0, static_cast<double> (bandSlicesPerPixel - 1)));
    }

    void cover (std::size_t slice, double y) noexcept
    {
        top[slice] = std::min (top[slice], y);
        bottom[slice] = std::max (bottom[slice], y);
    }

    // The segment between two points of the column lies in the slices from
    // the one of its start to the one of its end.
    void cover (std::size_t from, std::size_t to, double ya, double yb) noexcept
    {
        for (auto s = std::min (from, to); s <= std::max (from, to); ++s)
        {
            top[s] = std::min ({ top[s], ya, yb });
            bottom[s] = std::max ({ bottom[s], ya, yb });
        }
    }

    const bool logarithmic;
    bool active = false;
    double runColumn = 0;
    double travel = 0;
    std::size_t lastSlice = 0;  // the slice of the last point
    Entry first {}, low {}, high {}, last {};
    std::array<double, bandSlicesPerPixel> top {}, bottom {};
};

// Collects the runs of dense columns that follow each other without a gap.
class BandCollector
{
public:
    explicit BandCollector (ReducedCurve& c) : curve (c) {}

    void flush (ColumnRun& run, VertexWriter& writer)
    {
        if (! run.isActive())
            return;

        const bool dense = run.isDense();
        const auto column = run.column();

        if (open && ! (dense && column == lastColumn + 1.0))
            close();

        const auto flushed = run.flush (writer);

        if (! dense)
            return;

        if (! open)
        {
            open = true;
            band.first = flushed.first;
            band.firstColumn = curve.columns.size();
        }

        curve.columns.push_back (flushed);
        band.last = flushed.last;
        band.lastColumn = curve.columns.size() - 1;
        lastColumn = column;
    }

    void close()
    {
        if (open && band.last > band.first)
            curve.bands.push_back (band);

        open = false;
    }

private:
    ReducedCurve& curve;
    ReducedCurve::Band band;
    double lastColumn = 0;
    bool open = false;
};

} // namespace

void reduceCurve (const std::vector<double>& xPositions, const Matrix& x, const Matrix& y, std::size_t n,
                  const CurveMapping& m, ReducedCurve& out)
{
    out.vertices.clear();
    out.columns.clear();
    out.bands.clear();
    out.logarithmic = m.logarithmic;
    n = std::min ({ n, xPositions.size(), x.size(), y.size() });

    if (n < 2)
        return;

    VertexWriter writer (out.vertices, m.logarithmic);
    BandCollector bands (out);
    ColumnRun run (m.logarithmic);
    const auto* levels = y.data();

    for (std::size_t k = 0; k < n; ++k)
    {
        auto px = xPositions[k];
        auto py = m.height * m.yFraction (levels[k]);
        bool replaced = false;

        if (! std::isfinite (px))
        {
            replaced = true;

            if (m.logarithmic)
                px = k == 0 ? m.width * m.xFraction (0.0001) : 0.0;
            else
                px = k == 0 ? m.xMin - 1.0 : m.xMin;

            px = finiteOrZero (px);
        }

        if (! std::isfinite (py))
        {
            replaced = true;

            if (m.logarithmic)
                py = 2.0 * m.leftYMin;
            else
                py = k == 0 ? m.leftYMin - 1.0 : m.leftYMin;

            py = finiteOrZero (py);
        }

        const PixelPoint p { limitPixel (m.zoomX * px + m.panX), limitPixel (m.zoomY * py + m.panY) };

        if (replaced)
        {
            bands.flush (run, writer);
            bands.close();
            writer.add (p);
            continue;
        }

        if (run.extends (p.x))
        {
            run.add (k, p);
        }
        else
        {
            bands.flush (run, writer);
            run.start (k, p, std::floor (p.x));
        }
    }

    bands.flush (run, writer);
    bands.close();
}

ReducedCurve reduceCurve (const Matrix& x, const Matrix& y, std::size_t n, const CurveMapping& m)
{
    std::vector<double> positions;
    mapHorizontal (x, n, m, positions);
    ReducedCurve reduced;
    reduceCurve (positions, x, y, n, m, reduced);
    return reduced;
}

std::vector<juce::Point<float>> curveVertices (const Matrix& x, const Matrix& y, std::size_t n, const CurveMapping& m)
{
    return reduceCurve (x, y, n, m).vertices;
}

juce::Path makeCurvePath (const Matrix& x, const Matrix& y, std::size_t n, const CurveMapping& m)
{
    juce::Path path;
    const auto vertices = curveVertices (x, y, n, m);

    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        if (i == 0)
            path.startNewSubPath (vertices[i]);
        else
            path.lineTo (vertices[i]);
    }

    return path;
}

namespace
{
constexpr int perPixel = bandSlicesPerPixel;
constexpr double sliceWidth = 1.0 / perPixel;
constexpr auto none = std::numeric_limits<double>::infinity();

// The slices a band's outline is built on: `count` slices of 1 / perPixel
// pixel over the band's extent, with room for the widening on both sides,
// the first one starting at pixel firstSlice / perPixel.
struct BandSlices
{
    double firstSlice = 0.0;
    std::size_t count = 0;
    int reach = 0;      // slices the half thickness reaches on each side
    double half = 0.0;  // the half thickness in pixels

    BandSlices (const ReducedCurve& curve, const ReducedCurve::Band& band, float thickness)
    {
        const auto& vertices = curve.vertices;
        half = thickness / 2.0;
        reach = static_cast<int> (std::ceil (half * perPixel));

        auto minX = static_cast<double> (vertices[band.first].x), maxX = minX;

        for (auto i = band.first; i <= band.last; ++i)
        {
            minX = std::min (minX, static_cast<double> (vertices[i].x));
            maxX = std::max (maxX, static_cast<double> (vertices[i].x));
        }

        // The band's vertices lie in neighbouring columns of points, so there
        // are at most a few slices per vertex.
        firstSlice = std::floor (minX * perPixel) - reach;
        count = static_cast<std::size_t> (std::ceil (maxX * perPixel) - firstSlice) + static_cast<std::size_t> (reach) + 1;
    }

    double start (std::size_t s) const { return (firstSlice + static_cast<double> (s)) * sliceWidth; }

    std::size_t of (double px) const
    {
        return std::min (count - 1, static_cast<std::size_t> (std::max (0.0, std::floor (px * perPixel) - firstSlice)));
    }
};

// A vertical extent per slice: top > bottom where nothing lies in a slice.
struct SliceExtents
{
    explicit SliceExtents (std::size_t count) : top (count, none), bottom (count, -none) {}

    void cover (std::size_t s, double ya, double yb)
    {
        top[s] = std::min ({ top[s], ya, yb });
        bottom[s] = std::max ({ bottom[s], ya, yb });
    }

    bool isEmpty (std::size_t s) const { return top[s] > bottom[s]; }

    std::vector<double> top, bottom;
};

// The curve's extent in each slice: the columns' own slices, and the segments
// that join one column to the next, clipped to each slice they cross.
SliceExtents curveExtents (const ReducedCurve& curve, const ReducedCurve::Band& band, const BandSlices& slices)
{
    const auto& vertices = curve.vertices;
    const auto& columns = curve.columns;
    SliceExtents extents (slices.count);

    for (auto c = band.firstColumn; c <= band.lastColumn; ++c)
    {
        const auto& column = columns[c];
        const auto base = slices.of (column.left);

        for (std::size_t i = 0; i < column.top.size() && base + i < slices.count; ++i)
            if (column.top[i] <= column.bottom[i])
                extents.cover (base + i, column.top[i], column.bottom[i]);
    }

    for (auto c = band.firstColumn; c < band.lastColumn; ++c)
    {
        for (auto i = columns[c].last; i < columns[c + 1].first; ++i)
        {
            double ax = vertices[i].x, ay = vertices[i].y, bx = vertices[i + 1].x, by = vertices[i + 1].y;

            if (bx < ax)
            {
                std::swap (ax, bx);
                std::swap (ay, by);
            }

            if (bx == ax)
            {
                extents.cover (slices.of (ax), ay, by);
                continue;
            }

            const auto slope = (by - ay) / (bx - ax);
            const auto to = slices.of (bx);

            for (auto s = slices.of (ax); s <= to; ++s)
            {
                const auto left = std::max (ax, slices.start (s));
                const auto right = std::min (bx, slices.start (s + 1));
                extents.cover (s, ay + slope * (left - ax), ay + slope * (right - ax));
            }
        }
    }

    return extents;
}

// Widening: the disc of the half thickness around a slice's centre reaches
// the centre of a slice d slices away by sqrt (half^2 - (d / perPixel)^2).
SliceExtents widened (const SliceExtents& extents, const BandSlices& slices)
{
    SliceExtents result (slices.count);
    const auto half = slices.half;

    for (std::size_t s = 0; s < slices.count; ++s)
    {
        if (extents.isEmpty (s))
            continue;

        for (int d = -slices.reach; d <= slices.reach; ++d)
        {
            const auto target = static_cast<std::ptrdiff_t> (s) + d;
            const auto distance = std::abs (d) * sliceWidth;

            if (target < 0 || target >= static_cast<std::ptrdiff_t> (slices.count) || distance >= half)
                continue;

            const auto rise = std::sqrt (half * half - distance * distance);
            const auto t = static_cast<std::size_t> (target);
            result.top[t] = std::min (result.top[t], extents.top[s] - rise);
            result.bottom[t] = std::max (result.bottom[t], extents.bottom[s] + rise);
        }
    }

    return result;
}

// The outline: along the upper edge from left to right, back along the lower
// edge, with a vertex wherever the edge steps. Empty when no slice is covered.
juce::Path outline (const SliceExtents& band, const BandSlices& slices)
{
    juce::Path path;
    const auto& upper = band.top;
    const auto& lower = band.bottom;
    std::size_t first = 0, last = slices.count;

    while (first < slices.count && band.isEmpty (first))
        ++first;
    while (last > first && band.isEmpty (last - 1))
        --last;

    if (first == last)
        return path;

    auto edgeX = [&] (std::size_t s) { return static_cast<float> (slices.start (s)); };
    path.preallocateSpace (static_cast<int> (12 * (last - first) + 4));
    path.startNewSubPath (edgeX (first), static_cast<float> (upper[first]));

    for (auto s = first + 1; s < last; ++s)
    {
        if (upper[s] != upper[s - 1])
        {
            path.lineTo (edgeX (s), static_cast<float> (upper[s - 1]));
            path.lineTo (edgeX (s), static_cast<float> (upper[s]));
        }
    }

    path.lineTo (edgeX (last), static_cast<float> (upper[last - 1]));
    path.lineTo (edgeX (last), static_cast<float> (lower[last - 1]));

    for (auto s = last - 1; s > first; --s)
    {
        if (lower[s] != lower[s - 1])
        {
            path.lineTo (edgeX (s), static_cast<float> (lower[s]));
            path.lineTo (edgeX (s), static_cast<float> (lower[s - 1]));
        }
    }

    path.lineTo (edgeX (first), static_cast<float> (lower[first]));
    path.closeSubPath();
    return path;
}
} // namespace

juce::Path makeBandPath (const ReducedCurve& curve, const ReducedCurve::Band& band, float thickness)
{
    if (band.last <= band.first || band.last >= curve.vertices.size() || band.lastColumn >= curve.columns.size()
        || band.firstColumn > band.lastColumn)
        return {};

    const BandSlices slices (curve, band, thickness);
    return outline (widened (curveExtents (curve, band, slices), slices), slices);
}

namespace
{

// Strokes vertices first .. last. Pieces share their end segments, so every
// inner vertex gets its rounded joint in one of them.
void strokeRange (juce::Graphics& g, const std::vector<juce::Point<float>>& vertices, std::size_t first,
                  std::size_t last, const juce::PathStrokeType& stroke)
{
    constexpr std::size_t pieceLength = 16;

    if (last >= vertices.size() || last <= first)
        return;

    for (auto start = first; start < last; start += pieceLength - 2)
    {
        const auto end = std::min (last + 1, start + pieceLength);
        juce::Path piece;
        piece.preallocateSpace (static_cast<int> (3 * (end - start)));
        piece.startNewSubPath (vertices[start]);

        for (auto i = start + 1; i < end; ++i)
            piece.lineTo (vertices[i]);

        g.strokePath (piece, stroke);

        if (end == last + 1)
            break;
    }
}

// Rounded joints, except on the logarithmic scale: there every kept point
// turns the polyline back on itself by up to a pixel (from the rounded-up end
// of one segment to the rounded-down start of the next), and JUCE draws a
// rounded joint as 31 arc segments, which made such curves ten times as slow
// to draw as on the linear scale. Bevelled joints there are also closer to
// the separate lines of thickness 2 that each pair of points stands for,
// which end square at their rounded positions.
juce::PathStrokeType curveStroke (float thickness, bool logarithmic)
{
    return { thickness, logarithmic ? juce::PathStrokeType::beveled : juce::PathStrokeType::curved,
             juce::PathStrokeType::butt };
}

} // namespace

void drawCurve (juce::Graphics& g, const ReducedCurve& curve, float thickness)
{
    const auto& vertices = curve.vertices;

    if (vertices.size() < 2)
        return;

    const auto stroke = curveStroke (thickness, curve.logarithmic);
    std::size_t strokeFrom = 0;

    for (const auto& band : curve.bands)
    {
        strokeRange (g, vertices, strokeFrom, band.first, stroke);
        g.fillPath (makeBandPath (curve, band, thickness));
        strokeFrom = band.last;
    }

    strokeRange (g, vertices, strokeFrom, vertices.size() - 1, stroke);
}

} // namespace kelvo
