#include "plot/CurvePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace kelvo
{
namespace
{

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

CurveMapping linearMapping()
{
    CurveMapping m;
    m.logarithmic = false;
    m.width = 500;
    m.height = 200;
    m.xMin = 0;
    m.xMax = 50;
    m.lo = m.leftYMin = -1;
    m.hi = 1;
    return m;
}

std::vector<juce::Point<float>> vertices (const juce::Path& path)
{
    std::vector<juce::Point<float>> v;
    for (juce::Path::Iterator it (path); it.next();)
        v.push_back ({ it.x1, it.y1 });
    return v;
}

juce::Image stroke (const juce::Path& path)
{
    juce::Image image (juce::Image::ARGB, 500, 200, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::black);
    g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    return image;
}

// A dense random walk: about 40 points per pixel column.
void randomWalk (Matrix& x, Matrix& y, std::size_t n, double xMax)
{
    std::mt19937 random (7);
    std::normal_distribution<double> step (0.0, 0.02);
    x = Matrix (1, n);
    y = Matrix (1, n);
    double level = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        x[i] = xMax * static_cast<double> (i) / static_cast<double> (n - 1);
        level = std::clamp (level + step (random), -0.9, 0.9);
        y[i] = level;
    }
}

TEST (CurvePath, ReducedPathStrokesLikeThePathThroughEveryPoint)
{
    const auto m = linearMapping();
    Matrix x, y;
    randomWalk (x, y, 20000, 50);

    juce::Path full;
    full.startNewSubPath (static_cast<float> (500 * x[0] / 50), static_cast<float> (100 * (1 - y[0])));
    for (std::size_t i = 1; i < x.size(); ++i)
        full.lineTo (static_cast<float> (500 * x[i] / 50), static_cast<float> (100 * (1 - y[i])));

    const auto reduced = curveVertices (x, y, x.size(), m);
    EXPECT_LE (reduced.size(), 4u * 501u) << "at most four points per pixel column";

    // Against the stroke through every point, the reduced polyline, stroked
    // in pieces as the figure does, is off by less than 5 % of full coverage
    // on average over the inked pixels (one line of thickness 2 per pair of
    // neighbouring points is off by about 7 %).
    juce::Image drawn (juce::Image::ARGB, 500, 200, true);
    {
        juce::Graphics g (drawn);
        g.setColour (juce::Colours::black);
        strokeCurve (g, reduced, 2.0f);
    }
    const auto exact = stroke (full);
    int inked = 0;
    long difference = 0;
    for (int py = 0; py < 200; ++py)
        for (int px = 0; px < 500; ++px)
        {
            const int a = exact.getPixelAt (px, py).getAlpha(), b = drawn.getPixelAt (px, py).getAlpha();
            inked += a > 0 ? 1 : 0;
            difference += std::abs (a - b);
        }

    ASSERT_GT (inked, 5000);
    EXPECT_LT (static_cast<double> (difference) / inked, 0.05 * 255);
}

TEST (CurvePath, EachColumnKeepsItsLowestAndHighestPoint)
{
    for (bool logarithmic : { false, true })
    {
        auto m = linearMapping();
        m.logarithmic = logarithmic;
        m.xMin = logarithmic ? 10 : 0;
        m.xMax = logarithmic ? 1000 : 50;

        // 200 points inside one pixel column; levels rise, fall and rise again.
        Matrix x (1, 200), y (1, 200);
        for (std::size_t i = 0; i < 200; ++i)
        {
            x[i] = logarithmic ? 100.0 * (1.0 + 0.001 * static_cast<double> (i) / 200.0)
                               : 10.0 + 0.05 * static_cast<double> (i) / 200.0;
            y[i] = std::sin (0.05 * static_cast<double> (i));
        }

        const auto path = makeCurvePath (x, y, 200, m);
        const auto v = vertices (path);
        const auto bounds = path.getBounds();

        EXPECT_LE (v.size(), logarithmic ? 8u : 4u);
        const auto highest = *std::max_element (y.begin(), y.end());
        const auto lowest = *std::min_element (y.begin(), y.end());
        EXPECT_NEAR (bounds.getY(), 100 * (1 - highest), 1e-3) << "highest level";
        EXPECT_NEAR (bounds.getBottom(), 100 * (1 - lowest), 1e-3) << "lowest level";
        EXPECT_NEAR (v.front().y, 100.0f, 1e-4f) << "starts at the first point";
        EXPECT_NEAR (v.back().y, static_cast<float> (100 * (1 - y[199])), 1e-4f) << "ends at the last point";

        if (logarithmic)
        {
            // Every segment runs from a whole pixel at its start to a whole pixel at its end.
            for (const auto& p : v)
                EXPECT_EQ (p.x, std::round (p.x));
        }
    }
}

TEST (CurvePath, ReplacedPointsAreNeverMergedIntoAColumn)
{
    const auto m = linearMapping();
    Matrix x (1, 101), y (1, 101);
    for (std::size_t i = 0; i < 101; ++i)
    {
        x[i] = 1.0 + 0.05 * static_cast<double> (i) / 101.0;  // all in column 10
        y[i] = 0.5 * std::cos (0.3 * static_cast<double> (i));
    }
    y[40] = nan;  // a later level: replaced by yMin = -1 pixel
    x[70] = nan;  // a later time: replaced by xMin = 0 pixels

    const auto v = vertices (makeCurvePath (x, y, 101, m));
    auto has = [&v] (float px, float py) {
        return std::any_of (v.begin(), v.end(), [&] (auto p) { return std::abs (p.x - px) < 1e-3f && std::abs (p.y - py) < 1e-3f; });
    };

    EXPECT_TRUE (has (static_cast<float> (10.0 + 0.05 * 40 / 101.0 * 10), -1.0f));
    EXPECT_TRUE (has (0.0f, static_cast<float> (100 * (1 - y[70]))));
    EXPECT_TRUE (has (static_cast<float> (10.0 + 0.05 * 39 / 101.0 * 10), static_cast<float> (100 * (1 - y[39]))))
        << "the point before a replaced one ends its run";
    EXPECT_TRUE (has (static_cast<float> (10.0 + 0.05 * 41 / 101.0 * 10), static_cast<float> (100 * (1 - y[41]))))
        << "the point after a replaced one starts a new run";
    EXPECT_LE (v.size(), 14u);
}

TEST (CurvePath, CoordinatesStayWithinTheRendererRange)
{
    const auto m = linearMapping();
    const auto v = vertices (makeCurvePath ({ 1, 2, 3 }, { 0, 1e300, -1e300 }, 3, m));

    ASSERT_EQ (v.size(), 3u);
    EXPECT_EQ (v[1].y, static_cast<float> (-curvePixelLimit));
    EXPECT_EQ (v[2].y, static_cast<float> (curvePixelLimit));
    for (const auto& p : v)
        EXPECT_TRUE (std::isfinite (p.x) && std::isfinite (p.y));
}

} // namespace
} // namespace kelvo
