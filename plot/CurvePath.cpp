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

// Appends vertices to the path. On the logarithmic scale every segment runs
// from the rounded-down horizontal position of its start to the rounded-up
// position of its end; an inner vertex therefore enters at its ceiling and
// leaves from its floor.
class PathWriter
{
public:
    PathWriter (juce::Path& p, bool log) : path (p), logarithmic (log) {}

    void add (PixelPoint p)
    {
        const auto y = static_cast<float> (p.y);

        if (! logarithmic)
        {
            if (started)
                path.lineTo (static_cast<float> (p.x), y);
            else
                path.startNewSubPath (static_cast<float> (p.x), y);

            started = true;
            return;
        }

        const auto down = std::floor (p.x);

        if (! started)
        {
            path.startNewSubPath (static_cast<float> (down), y);
            started = true;
            return;
        }

        if (leaveFromFloor)
            path.lineTo (static_cast<float> (pendingX), pendingY);

        const auto up = std::ceil (p.x);
        path.lineTo (static_cast<float> (up), y);

        leaveFromFloor = down != up;
        pendingX = down;
        pendingY = y;
    }

private:
    juce::Path& path;
    const bool logarithmic;
    bool started = false;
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

    void flush (PathWriter& writer)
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

juce::Path makeCurvePath (const Matrix& x, const Matrix& y, std::size_t n, const CurveMapping& m)
{
    juce::Path path;

    if (n < 2)
        return path;

    PathWriter writer (path, m.logarithmic);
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
    return path;
}

} // namespace kelvo
