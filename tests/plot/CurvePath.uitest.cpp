#include "plot/CurvePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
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

// The stroke of thickness 2 through every point, at the pixel positions the
// figure gives them. On the linear scale one polyline with rounded joints; on
// the logarithmic scale one line per pair of neighbouring points, from the
// rounded-down horizontal position of its start to the rounded-up position of
// its end, all filled together.
juce::Image strokeThroughEveryPoint (const Matrix& x, const Matrix& y, const CurveMapping& m)
{
    juce::Path full;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const auto px = m.width * m.xFraction (x[i]);
        const auto py = static_cast<float> (m.height * m.yFraction (y[i]));
        if (m.logarithmic && i > 0)
        {
            full.startNewSubPath (static_cast<float> (std::floor (m.width * m.xFraction (x[i - 1]))),
                                  static_cast<float> (m.height * m.yFraction (y[i - 1])));
            full.lineTo (static_cast<float> (std::ceil (px)), py);
        }
        else if (i == 0)
        {
            full.startNewSubPath (static_cast<float> (px), py);
        }
        else
        {
            full.lineTo (static_cast<float> (px), py);
        }
    }
    return stroke (full);
}

juce::Image drawReduced (const ReducedCurve& reduced)
{
    juce::Image drawn (juce::Image::ARGB, 500, 200, true);
    juce::Graphics g (drawn);
    g.setColour (juce::Colours::black);
    drawCurve (g, reduced, 2.0f);
    return drawn;
}

// Mean absolute difference of coverage over the pixels that either picture
// inks, as a fraction of full coverage.
double meanCoverageDifference (const juce::Image& a, const juce::Image& b)
{
    int inked = 0;
    long difference = 0;
    for (int py = 0; py < a.getHeight(); ++py)
        for (int px = 0; px < a.getWidth(); ++px)
        {
            const int alphaA = a.getPixelAt (px, py).getAlpha(), alphaB = b.getPixelAt (px, py).getAlpha();
            inked += (alphaA > 0 || alphaB > 0) ? 1 : 0;
            difference += std::abs (alphaA - alphaB);
        }
    return inked == 0 ? 0.0 : static_cast<double> (difference) / inked / 255.0;
}

int inkedColumns (const juce::Image& image)
{
    int columns = 0;
    for (int px = 0; px < image.getWidth(); ++px)
        for (int py = 0; py < image.getHeight(); ++py)
            if (image.getPixelAt (px, py).getAlpha() > 0)
            {
                ++columns;
                break;
            }
    return columns;
}

// A phase in units of pi, wrapped into -1 .. 1.
double wrapped (double phase)
{
    const auto p = std::fmod (phase, 2.0);
    return p < -1.0 ? p + 2.0 : (p > 1.0 ? p - 2.0 : p);
}

struct CurveCase
{
    const char* name;
    bool logarithmic;                       // 20 .. 2000 evenly spaced; else 0 .. 50
    std::size_t points;
    std::function<double (double x)> level; // the vertical value at horizontal value x
    std::optional<bool> banded;             // whether some stretch is filled as a band
    double tolerance = 0.05;                // mean coverage difference allowed
};

void PrintTo (const CurveCase& c, std::ostream* os) { *os << c.name; }

double impulse (double x)
{
    // A spike and its ringing at x = 25, 400 points per unit.
    const auto i = std::round (400.0 * x) - 10000.0;
    if (i == 0)
        return 0.95;
    if (i == 1)
        return -0.6;
    return i > 1 && i < 200 ? 0.3 * std::sin (0.5 * i) * std::exp (-i / 60.0) : 0.0;
}

const CurveCase curveCases[] = {
    // About 40 points per pixel column, several pixels apart.
    { "randomWalk", false, 20000, {}, std::nullopt },
    // The windowed filter's phase: steep lines at the left, several wraps
    // per column at the right.
    { "denselyWrappingPhaseLog", true, 32769, [] (double x) { return wrapped (-0.9 * x); }, true },
    { "wrapsStartingToCrowdLog", true, 4097, [] (double x) { return wrapped (-0.0001 * x * x); }, true },
    // A level that changes by less than a pixel per column, and a phase
    // falling steeply through each column once.
    { "gentleLevelLog", true, 4097, [] (double x) { return 0.5 * std::sin (x / 300.0); }, false },
    // Each of the 40 lines in a column runs across the whole column, which
    // the reduction to four points draws as one steep line.
    { "steepPhaseLog", true, 4097, [] (double x) { return wrapped (-0.02 * x); }, false, 0.1 },
    { "denselyWrappingPhaseLinear", false, 40000, [] (double x) { return wrapped (-25.0 * x); }, true },
    { "impulseInDenseTimeAxis", false, 20000, impulse, true },
    // Four points per column falling 30 pixels, wrapping every few columns:
    // one pass through each column, so nothing is banded.
    { "steepMonotoneLines", false, 2000, [] (double x) { return wrapped (-3.0 * x); }, false },
    { "smoothSweep", false, 20000, [] (double x) { return 0.8 * std::sin (0.002 * x * x * x); }, std::nullopt },
};

class CurveDrawing : public ::testing::TestWithParam<CurveCase>
{
};

TEST_P (CurveDrawing, ReducedCurveDrawsLikeTheStrokeThroughEveryPoint)
{
    const auto& c = GetParam();
    auto m = linearMapping();
    m.logarithmic = c.logarithmic;
    if (c.logarithmic)
    {
        m.xMin = 20;
        m.xMax = 2000;
    }

    Matrix x (1, c.points), y (1, c.points);
    std::mt19937 random (7);
    std::normal_distribution<double> step (0.0, 0.02);
    double walk = 0;
    for (std::size_t i = 0; i < c.points; ++i)
    {
        const auto t = static_cast<double> (i) / static_cast<double> (c.points - 1);
        x[i] = c.logarithmic ? 20.0 + 1980.0 * t : 50.0 * t;
        walk = std::clamp (walk + step (random), -0.9, 0.9);
        y[i] = c.level ? c.level (x[i]) : walk;
    }

    const auto reduced = reduceCurve (x, y, c.points, m);
    EXPECT_LE (reduced.vertices.size(), (c.logarithmic ? 8u : 4u) * 501u) << "at most four points per pixel column";
    if (c.banded.has_value())
    {
        EXPECT_EQ (! reduced.bands.empty(), *c.banded);
    }

    // Off by less than the tolerance (5 % of full coverage) on average over
    // the pixels either picture inks.
    const auto exact = strokeThroughEveryPoint (x, y, m);
    const auto drawn = drawReduced (reduced);
    const auto difference = meanCoverageDifference (exact, drawn);
    RecordProperty ("coverageDifferencePermille", static_cast<int> (std::lround (1000.0 * difference)));
    EXPECT_GT (inkedColumns (exact), 400);
    EXPECT_LT (difference, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P (Cases, CurveDrawing, ::testing::ValuesIn (curveCases),
                          [] (const auto& p) { return std::string (p.param.name); });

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
