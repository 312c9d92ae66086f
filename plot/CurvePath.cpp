#include "plot/CurvePath.h"

#include <algorithm>
#include <array>
#include <cmath>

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

    void add (PixelPoint p)
    {
        const auto y = static_cast<float> (p.y);

        if (! logarithmic)
        {
            vertices.push_back ({ static_cast<float> (p.x), y });
            return;
        }

        const auto down = std::floor (p.x);

        if (vertices.empty())
        {
            vertices.push_back ({ static_cast<float> (down), y });
            return;
        }

        if (leaveFromFloor)
            vertices.push_back ({ static_cast<float> (pendingX), pendingY });

        const auto up = std::ceil (p.x);
        vertices.push_back ({ static_cast<float> (up), y });

        leaveFromFloor = down != up;
        pendingX = down;
        pendingY = y;
    }

private:
    std::vector<juce::Point<float>>& vertices;
    const bool logarithmic;
    bool leaveFromFloor = false;
    double pendingX = 0;
    float pendingY = 0;
};

// Consecutive unreplaced points in one pixel column, kept as their first,
// lowest, highest and last points.
class ColumnRun
{
public:
    bool extends (double column) const noexcept { return active && column == runColumn; }

    void start (std::size_t k, PixelPoint p, double column) noexcept
    {
        active = true;
        runColumn = column;
        first = low = high = last = { k, p };
    }

    void add (std::size_t k, PixelPoint p) noexcept
    {
        if (p.y < low.point.y)
            low = { k, p };
        if (p.y > high.point.y)
            high = { k, p };
        last = { k, p };
    }

    void flush (VertexWriter& writer)
    {
        if (! active)
            return;

        std::array<Entry, 4> kept { first, low, high, last };
        std::sort (kept.begin(), kept.end(), [] (const Entry& a, const Entry& b) { return a.index < b.index; });

        for (std::size_t i = 0; i < kept.size(); ++i)
            if (i == 0 || kept[i].index != kept[i - 1].index)
                writer.add (kept[i].point);

        active = false;
    }

private:
    struct Entry
    {
        std::size_t index;
        PixelPoint point;
    };

    bool active = false;
    double runColumn = 0;
    Entry first {}, low {}, high {}, last {};
};

} // namespace

std::vector<juce::Point<float>> curveVertices (const Matrix& x, const Matrix& y, std::size_t n, const CurveMapping& m)
{
    std::vector<juce::Point<float>> vertices;

    if (n < 2)
        return vertices;

    VertexWriter writer (vertices, m.logarithmic);
    ColumnRun run;

    for (std::size_t k = 0; k < n; ++k)
    {
        auto px = m.width * m.xFraction (x[k]);
        auto py = m.height * m.yFraction (y[k]);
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
            run.flush (writer);
            writer.add (p);
            continue;
        }

        const auto column = std::floor (p.x);

        if (run.extends (column))
        {
            run.add (k, p);
        }
        else
        {
            run.flush (writer);
            run.start (k, p, column);
        }
    }

    run.flush (writer);
    return vertices;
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

void strokeCurve (juce::Graphics& g, const std::vector<juce::Point<float>>& vertices, float thickness)
{
    // Pieces share their end segments, so every inner vertex gets its rounded
    // joint in one of them.
    constexpr std::size_t pieceLength = 16;
    const juce::PathStrokeType stroke (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt);

    if (vertices.size() < 2)
        return;

    for (std::size_t start = 0; start + 1 < vertices.size(); start += pieceLength - 2)
    {
        const auto end = std::min (vertices.size(), start + pieceLength);
        juce::Path piece;
        piece.preallocateSpace (static_cast<int> (3 * (end - start)));
        piece.startNewSubPath (vertices[start]);

        for (auto i = start + 1; i < end; ++i)
            piece.lineTo (vertices[i]);

        g.strokePath (piece, stroke);

        if (end == vertices.size())
            break;
    }
}

} // namespace kelvo
