#include "plot/FigureComponent.h"

#include "plot/CurvePath.h"
#include "plot/TextLayouts.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace kelvo
{

namespace
{

// No axis gets more grid lines or ticks than this; a list that would be
// longer (a step that is tiny against the limits, or infinite limits) stays
// empty, since no figure could show the lines apart.
constexpr double maxIntervals = 10000.0;

// Appends start + i * step for i = 0 .. floor(|span / step|).
void appendSteps (juce::Array<double>& values, double start, double span, double step)
{
    if (step == 0.0)
        return;

    const auto intervals = std::floor (std::abs (span / step));

    if (! std::isfinite (intervals) || intervals > maxIntervals)
        return;

    const auto count = static_cast<int> (intervals);

    for (int i = 0; i <= count; ++i)
        values.add (start + i * step);
}

// Calls f (k, 10^k) for every integer k from floor(log10 lo) while k < ceil(log10 hi),
// the power computed in single precision.
template <typename F>
void forEachDecade (double lo, double hi, F&& f)
{
    const auto first = std::floor (std::log10 (lo));
    const auto end = std::ceil (std::log10 (hi));

    if (! std::isfinite (first) || ! std::isfinite (end))
        return;

    for (auto k = static_cast<int> (first); k < static_cast<int> (end); ++k)
        f (static_cast<double> (std::pow (10.0f, static_cast<float> (k))));
}

juce::Colour figureColour (const juce::LookAndFeel& lf, int colourId)
{
    return lf.isColourSpecified (colourId) ? lf.findColour (colourId) : juce::Colours::black;
}

juce::String withoutDecimals (double v)
{
    return juce::String (v, 0);
}

juce::String withTwoDecimals (double v)
{
    return juce::String (v, 2);
}

} // namespace

struct FigureComponent::PaintCache
{
    // Everything the grid image shows.
    struct GridKey
    {
        int width = 0, height = 0;
        double wp = 0, hp = 0;
        juce::Colour colour;
        bool visible = false;
        int scale = 0;
        double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        double zoomX = 0, zoomY = 0, panX = 0, panY = 0;
        juce::Array<double> xValues, yValues;

        bool operator== (const GridKey& o) const
        {
            return width == o.width && height == o.height && wp == o.wp && hp == o.hp && colour == o.colour
                   && visible == o.visible && scale == o.scale && xMin == o.xMin && xMax == o.xMax && yMin == o.yMin
                   && yMax == o.yMax && zoomX == o.zoomX && zoomY == o.zoomY && panX == o.panX && panY == o.panY
                   && xValues == o.xValues && yValues == o.yValues;
        }
    };

    // Horizontal positions of curves on a logarithmic scale, for the values
    // they were computed from: the frequency figures draw several curves
    // over one grid, paint after paint.
    struct Positions
    {
        std::vector<double> source;
        double width = 0, xMin = 0, xMax = 0;
        std::vector<double> positions;
        bool used = false;

        bool matches (const Matrix& x, std::size_t n, const CurveMapping& m) const noexcept
        {
            return width == m.width && xMin == m.xMin && xMax == m.xMax && source.size() == n
                   && std::memcmp (source.data(), x.data(), n * sizeof (double)) == 0;
        }
    };

    const std::vector<double>& horizontalPositions (const Matrix& x, std::size_t n, const CurveMapping& m)
    {
        if (! m.logarithmic)
        {
            mapHorizontal (x, n, m, linearPositions);
            return linearPositions;
        }

        for (auto& entry : logPositions)
        {
            if (entry.matches (x, n, m))
            {
                entry.used = true;
                return entry.positions;
            }
        }

        auto& entry = logPositions.emplace_back();
        entry.source.assign (x.data(), x.data() + n);
        entry.width = m.width;
        entry.xMin = m.xMin;
        entry.xMax = m.xMax;
        entry.used = true;
        mapHorizontal (x, n, m, entry.positions);
        return entry.positions;
    }

    // Keeps the positions that this paint used, for the next one.
    void dropUnusedPositions()
    {
        std::erase_if (logPositions, [] (const Positions& p) { return ! p.used; });

        for (auto& entry : logPositions)
            entry.used = false;
    }

    juce::Image gridImage, curveImage;
    GridKey gridKey;
    std::vector<Positions> logPositions;
    std::vector<double> linearPositions;
    ReducedCurve reduced;
    TextLayouts text;
};

FigureComponent::FigureComponent()
    : paintCache (std::make_unique<PaintCache>())
{
    updateGrid();
    updateTicks();
    setSize (600, 400);
}

FigureComponent::~FigureComponent()
{
    // Unlink iteratively, so a long list does not recurse through its owners.
    while (curves != nullptr)
        curves = std::move (curves->next);
}

void FigureComponent::mouseDown (const juce::MouseEvent& e)
{
    lastMouseX = e.x;
    lastMouseY = e.y;
}

void FigureComponent::mouseDrag (const juce::MouseEvent& e)
{
    panX += e.x - lastMouseX;
    panY += e.y - lastMouseY;
    lastMouseX = e.x;
    lastMouseY = e.y;

    if (xScale == linear || xScale == logarithmic)
        clampPan();

    repaint();
}

void FigureComponent::mouseUp (const juce::MouseEvent&)
{
}

void FigureComponent::mouseMagnify (const juce::MouseEvent& e, float scaleFactor)
{
    const auto l = marginLeft, t = marginTop;
    const auto wm = getWidth() - marginLeft - marginRight;
    const auto hm = getHeight() - marginTop - marginBottom;

    // The point under the cursor, as fractions of the zoomed data extent.
    auto u = ((e.x - l - panX) / zoomX) / wm;
    auto w = ((e.y - t - panY) / zoomY) / hm;

    if (! std::isfinite (u))
        u = 0.0;
    if (! std::isfinite (w))
        w = 0.0;

    zoomX = std::max (1.0, scaleFactor * zoomX);
    zoomY = std::max (1.0, scaleFactor * zoomY);

    if (xScale == linear || xScale == logarithmic)
    {
        panX = (e.x - l) - u * std::trunc (wm) * zoomX;
        panY = (e.y - t) - w * std::trunc (hm) * zoomY;
        clampPan();
    }

    repaint();
}

void FigureComponent::clampPan()
{
    const auto l = marginLeft, t = marginTop;
    const auto wm = getWidth() - marginLeft - marginRight;
    const auto hm = getHeight() - marginTop - marginBottom;

    if (l + panX > l)
        panX = 0.0;

    if (const auto right = std::trunc (wm) * zoomX + l + panX; l + wm > right)
        panX += (l + wm) - right;

    if (t + panY > t)
        panY = 0.0;

    if (const auto bottom = std::trunc (hm) * zoomY + t + panY; t + hm > bottom)
        panY += (t + hm) - bottom;
}

void FigureComponent::resized()
{
}

void FigureComponent::plot (const Matrix& x, const Matrix& y, juce::Colour colour)
{
    xScale = linear;
    addCurve (x, y, colour);
}

void FigureComponent::semilogx (const Matrix& x, const Matrix& y, juce::Colour colour)
{
    xScale = logarithmic;
    addCurve (x, y, colour);
}

void FigureComponent::plot (const Matrix& x, Matrix&& y, juce::Colour colour)
{
    xScale = linear;
    addCurve (x, std::move (y), colour);
}

void FigureComponent::semilogx (const Matrix& x, Matrix&& y, juce::Colour colour)
{
    xScale = logarithmic;
    addCurve (x, std::move (y), colour);
}

void FigureComponent::addCurve (const Matrix& x, Matrix y, juce::Colour colour)
{
    if (! hold)
        curves.reset();

    auto curve = std::make_unique<Curve>();
    curve->colour = colour;
    curve->x = x;
    curve->y = std::move (y);
    curve->axis = currentAxis;

    auto* slot = &curves;
    while (*slot != nullptr)
        slot = &(*slot)->next;

    *slot = std::move (curve);
    repaint();
}

void FigureComponent::clearCurves()
{
    while (curves != nullptr)
        curves = std::move (curves->next);

    repaint();
}

int FigureComponent::getNumCurves() const noexcept
{
    int n = 0;

    for (auto* c = curves.get(); c != nullptr; c = c->next.get())
        ++n;

    return n;
}

void FigureComponent::xlabel (const juce::String& text)
{
    xLabel = text;
}

void FigureComponent::ylabel (const juce::String& text)
{
    if (currentAxis == 1)
        yLabelRight = text;
    else
        yLabelLeft = text;
}

void FigureComponent::yyaxis (const juce::String& side)
{
    if (side == "Left")
    {
        currentAxis = 0;
    }
    else
    {
        hasRightAxis = true;
        currentAxis = 1;
    }
}

void FigureComponent::updateTicks()
{
    xTickValues.clear();
    yTickValues.clear();
    y2TickValues.clear();

    if (xScale == linear)
        appendSteps (xTickValues, xMin, xMax - xMin, xTickStep);
    else if (xScale == logarithmic)
        forEachDecade (xMin, xMax, [this] (double decade) { xTickValues.add (decade); });
    else
        return;

    if (yTickStep == 0.0)
        return;

    appendSteps (yTickValues, yMin, yMax - yMin, yTickStep);

    if (hasRightAxis)
    {
        // As many intervals as the left axis, so the right ticks line up with the left ones.
        const auto rightStep = (y2Max - y2Min) / ((yMax - yMin) / yTickStep);

        if (std::isfinite (rightStep))
            appendSteps (y2TickValues, y2Min, y2Max - y2Min, rightStep);
    }
}

void FigureComponent::updateGrid()
{
    xGridValues.clear();
    yGridValues.clear();

    if (xScale == linear)
    {
        appendSteps (xGridValues, xMin, xMax - xMin, xGridStep);
    }
    else if (xScale == logarithmic)
    {
        forEachDecade (xMin, xMax, [this] (double decade)
        {
            for (int j = 1; j <= 9; ++j)
                xGridValues.add (j * decade);
        });
    }
    else
    {
        return;
    }

    appendSteps (yGridValues, yMin, yMax - yMin, yGridStep);
}

double FigureComponent::plotAreaWidth() const noexcept
{
    const auto allowance = (xScale == logarithmic && hasRightAxis) ? 20.0 : 0.0;
    return getWidth() - marginLeft - marginRight - allowance;
}

double FigureComponent::plotAreaHeight() const noexcept
{
    return getHeight() - marginTop - marginBottom;
}

void FigureComponent::paint (juce::Graphics& g)
{
    const auto& lf = getLookAndFeel();
    g.fillAll (figureColour (lf, backgroundColourId));

    if (xScale != linear && xScale != logarithmic)
        return;

    const auto gridColour = figureColour (lf, gridColourId);
    const auto textColour = figureColour (lf, textColourId);

    const auto W = static_cast<double> (getWidth());
    const auto H = static_cast<double> (getHeight());
    const auto l = marginLeft, r = marginRight, t = marginTop, b = marginBottom;
    const auto wp = plotAreaWidth();
    const auto hp = plotAreaHeight();
    const auto imageWidth = static_cast<int> (wp);
    const auto imageHeight = static_cast<int> (hp);
    const bool hasPlotArea = imageWidth > 0 && imageHeight > 0;

    CurveMapping left;
    left.logarithmic = xScale == logarithmic;
    left.width = wp;
    left.height = hp;
    left.xMin = xMin;
    left.xMax = xMax;
    left.lo = yMin;
    left.hi = yMax;
    left.leftYMin = yMin;
    left.zoomX = zoomX;
    left.zoomY = zoomY;
    left.panX = panX;
    left.panY = panY;

    auto right = left;
    right.lo = y2Min;
    right.hi = y2Max;

    auto& cache = *paintCache;

    // Frame and grid, in an image the size of the plot area, drawn again only
    // when something it shows has changed. The curve image is reused too.
    if (hasPlotArea && (cache.gridImage.getWidth() != imageWidth || cache.gridImage.getHeight() != imageHeight))
    {
        cache.gridImage = juce::Image (juce::Image::ARGB, imageWidth, imageHeight, true);
        cache.curveImage = juce::Image (juce::Image::ARGB, imageWidth, imageHeight, true);
        cache.gridKey = {};
    }

    PaintCache::GridKey gridKey { imageWidth, imageHeight, wp, hp, gridColour, gridVisible, static_cast<int> (xScale),
                                  xMin, xMax, yMin, yMax, zoomX, zoomY, panX, panY, xGridValues, yGridValues };

    if (hasPlotArea && ! (gridKey == cache.gridKey))
    {
        cache.gridKey = std::move (gridKey);
        auto& gridImage = cache.gridImage;
        gridImage.clear (gridImage.getBounds());
        juce::Graphics gg (gridImage);
        gg.setColour (gridColour);
        gg.drawRect (juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (wp), static_cast<float> (hp)), 1.0f);

        if (gridVisible)
        {
            for (auto v : xGridValues)
            {
                if (v < xMin || v > xMax)
                    continue;

                const auto X = static_cast<float> (wp * left.xFraction (v) * zoomX + panX);
                gg.drawLine (X, 0.0f, X, static_cast<float> (hp), 1.0f);
            }

            for (auto v : yGridValues)
            {
                if (v < yMin || v > yMax)
                    continue;

                const auto Y = static_cast<float> (hp * left.yFraction (v) * zoomY + panY);
                gg.drawLine (0.0f, Y, static_cast<float> (wp), Y, 1.0f);
            }
        }
    }

    // Tick labels and axis labels, on the component itself.
    g.setFont (12.0f);
    g.setColour (figureColour (lf, tickColourId));

    for (auto v : xTickValues)
    {
        if (v < xMin || v > xMax)
            continue;

        g.setColour (textColour);
        const auto L = wp * left.xFraction (v) * zoomX + l - 50.0 + panX;

        if (L < W - l - r - 9.5)
            cache.text.draw (g, withoutDecimals (v), { static_cast<int> (L), static_cast<int> (H - b + 2.0), 100,
                                                      static_cast<int> (b) }, juce::Justification::centredTop);
    }

    const auto labelAreaHeight = std::trunc (H - t - b);

    for (auto v : yTickValues)
    {
        if (v < yMin || v > yMax)
            continue;

        g.setColour (textColour);
        const auto T = labelAreaHeight * left.yFraction (v) * zoomY + t - 10.0 + panY;

        if (T < H - b - 9.5)
            cache.text.draw (g, withoutDecimals (v), { 0, static_cast<int> (T), static_cast<int> (l - 3.0), 20 },
                                 juce::Justification::centredRight);
    }

    if (xScale == logarithmic && hasRightAxis)
    {
        const bool decimals = std::abs (y2Max) < 100.0;

        for (auto v : y2TickValues)
        {
            if (v < y2Min || v > y2Max)
                continue;

            g.setColour (textColour);
            const auto T = labelAreaHeight * right.yFraction (v) * zoomY + t - 10.0 + panY;

            if (T < H - b - 9.5)
                cache.text.draw (g, decimals ? withTwoDecimals (v) : withoutDecimals (v),
                                 { static_cast<int> (wp + l), static_cast<int> (T), 30, 20 },
                                 juce::Justification::centredRight);
        }
    }

    g.setColour (textColour);
    cache.text.draw (g, xLabel, { static_cast<int> (l), static_cast<int> (hp + t + 10.0), static_cast<int> (wp), 20 },
                     juce::Justification::centred);

    const auto halfWidth = getWidth() / 2;
    const auto rotation = juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi,
                                                           static_cast<float> (W / 2.0), static_cast<float> (H / 2.0));
    {
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (rotation);
        g.addTransform (juce::AffineTransform::translation (0.0f, static_cast<float> (10 - halfWidth)));
        cache.text.draw (g, yLabelLeft, getLocalBounds(), juce::Justification::centred);
    }

    if (hasRightAxis)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (rotation);
        g.addTransform (juce::AffineTransform::translation (0.0f, static_cast<float> (halfWidth - 10)));
        cache.text.draw (g, yLabelRight, getLocalBounds(), juce::Justification::centred);
    }

    if (! hasPlotArea)
        return;

    // Curves, in a second image the size of the plot area, which clips them.
    auto& curveImage = cache.curveImage;
    curveImage.clear (curveImage.getBounds());
    {
        juce::Graphics cg (curveImage);

        for (auto* c = curves.get(); c != nullptr; c = c->next.get())
        {
            const auto n = std::min ({ c->numPoints(), c->x.size(), c->y.size() });

            if (n < 2)
                continue;

            const auto& mapping = c->axis == 1 ? right : left;
            reduceCurve (cache.horizontalPositions (c->x, n, mapping), c->x, c->y, n, mapping, cache.reduced);
            cg.setColour (c->colour);
            drawCurve (cg, cache.reduced, 2.0f);
        }
    }

    cache.dropUnusedPositions();

    const auto origin = juce::AffineTransform::translation (static_cast<float> (static_cast<int> (l)),
                                                            static_cast<float> (static_cast<int> (t)));
    g.drawImageTransformed (cache.gridImage, origin);
    g.drawImageTransformed (curveImage, origin);
}

} // namespace kelvo
