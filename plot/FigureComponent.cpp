#include "plot/FigureComponent.h"

#include "plot/CurvePath.h"
#include "plot/CursorReadout.h"
#include "plot/FigureRenderGroup.h"
#include "plot/TextLayouts.h"
#include "plot/TickSteps.h"

#include <cmath>
#include <cstring>
#include <limits>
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

// Appends start + i * step for the i from 0 .. floor(|span / step|) whose
// values lie within [from, to] (give or take a rounding error).
void appendStepsWithin (juce::Array<double>& values, double start, double span, double step, double from, double to)
{
    if (step <= 0.0 || ! std::isfinite (from) || ! std::isfinite (to))
    {
        appendSteps (values, start, span, step);
        return;
    }

    constexpr double slack = 1.0e-9;
    const auto last = std::floor (std::abs (span / step));
    const auto first = std::max (0.0, std::ceil ((from - start) / step - slack));
    const auto end = std::min (last, std::floor ((to - start) / step + slack));

    if (! std::isfinite (end) || end - first > maxIntervals)
        return;

    for (auto i = first; i <= end; ++i)
        values.add (start + i * step);
}

// Appends the multiples of step that lie within view (give or take a
// rounding error).
void appendMultiplesWithin (juce::Array<double>& values, double step, juce::Range<double> view)
{
    if (! (step > 0.0) || ! std::isfinite (step) || ! std::isfinite (view.getStart()) || ! std::isfinite (view.getEnd()))
        return;

    constexpr double slack = 1.0e-9;
    const auto first = std::ceil (view.getStart() / step - slack);
    const auto last = std::floor (view.getEnd() / step + slack);

    if (! std::isfinite (first) || ! std::isfinite (last) || last - first > maxIntervals)
        return;

    for (auto i = first; i <= last; ++i)
        values.add (i * step + 0.0);  // + 0.0: no label "-0"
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

// The text of a vertical tick label with the given decimals, fixed or with
// trailing zeros left out; beyond four decimals as a multiple of a power of
// ten ("5e-5").
juce::String verticalTickText (double v, int decimals, bool trimZeros)
{
    if (decimals > 4)
    {
        const auto multiple = std::llround (v * std::pow (10.0, decimals));
        return multiple == 0 ? juce::String ("0") : juce::String (multiple) + "e-" + juce::String (decimals);
    }

    if (decimals <= 0)
        return juce::String (std::llround (v));

    auto text = juce::String (v, decimals);

    if (trimZeros)
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    return text == "-0" ? juce::String ("0") : text;
}

// The height of the font of every text of the figure.
constexpr float tickFontHeight = 12.0f;

// Neighbouring tick labels keep at least this many pixels between their
// texts, and the horizontal ones as much from the right axis's labels.
constexpr double tickLabelGap = 2.0;

// The right axis's labels show this many decimals at least while its limits
// lie within +-100, none beyond.
int baseDecimals (double y2Max)
{
    return std::abs (y2Max) < 100.0 ? 2 : 0;
}

// The text of a horizontal tick label with the decimals of its step.
juce::String horizontalTickText (double v, int decimals)
{
    return decimals > 0 ? juce::String (v, decimals) : withoutDecimals (v);
}

// Copies the pixels of one image into another of the same size and format.
void copyPixels (const juce::Image& from, juce::Image& to)
{
    const juce::Image::BitmapData source (from, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData destination (to, juce::Image::BitmapData::writeOnly);
    const auto rowBytes = static_cast<std::size_t> (source.width * source.pixelStride);

    for (int y = 0; y < source.height; ++y)
        std::memcpy (destination.getLinePointer (y), source.getLinePointer (y), rowBytes);
}

} // namespace

struct FigureComponent::PaintCache
{
    // Everything the grid image shows.
    struct GridKey
    {
        int width = 0, height = 0;
        double wp = 0, hp = 0;
        juce::Colour background, colour;
        bool visible = false;
        int scale = 0;
        double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        double zoomX = 0, zoomY = 0, panX = 0, panY = 0;
        juce::Array<double> xValues, yValues;

        bool operator== (const GridKey& o) const
        {
            return width == o.width && height == o.height && wp == o.wp && hp == o.hp && background == o.background
                   && colour == o.colour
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

    // The last horizontal tick step chosen for the view, and what it was
    // chosen for: the plots set their limits again after every change of the
    // design, mostly to the same values.
    struct StepChoice
    {
        double origin = 0, lo = 0, hi = 0, pixelsPerUnit = 0, finest = 0, step = 0;
    };
    StepChoice stepChoice;

    // Everything the plot-area image shows: the grid image, the right
    // axis's limits and the curves.
    struct PlotKey
    {
        GridKey grid;
        double y2Min = 0, y2Max = 0;
        std::uint64_t curveGeneration = 0;

        bool operator== (const PlotKey& o) const
        {
            return grid == o.grid && y2Min == o.y2Min && y2Max == o.y2Max && curveGeneration == o.curveGeneration;
        }
    };

    juce::Image gridImage, plotImage;
    GridKey gridKey;
    PlotKey plotKey;
    std::vector<Positions> logPositions;
    std::vector<double> linearPositions;
    ReducedCurve reduced;
    TextLayouts text;
};

FigureComponent::FigureComponent()
    : paintCache (std::make_unique<PaintCache>()),
      readout (std::make_unique<CursorReadout>())
{
    addChildComponent (*readout);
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

void FigureComponent::resized()
{
    // The steps that follow the view depend on the plot area's size.
    viewChanged();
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
    ++curveGeneration;
    refreshReadout();
    repaint();
}

void FigureComponent::clearCurves()
{
    while (curves != nullptr)
        curves = std::move (curves->next);

    ++curveGeneration;
    refreshReadout();
    repaint();
}

void FigureComponent::curvesChanged()
{
    ++curveGeneration;
    refreshReadout();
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

    tickStepInUse = chooseXTickStep();

    if (xScale == linear && xStepsFollowView)
    {
        const auto step = tickStepInUse;
        const auto inView = visibleXRange();
        appendStepsWithin (xTickValues, xMin, xMax - xMin, step, inView.getStart(), inView.getEnd());
    }
    else if (xScale == linear)
        appendSteps (xTickValues, xMin, xMax - xMin, xTickStep);
    else if (xScale == logarithmic)
        forEachDecade (xMin, xMax, [this] (double decade) { xTickValues.add (decade); });
    else
        return;

    if (yTickStep == 0.0)
        return;

    leftStepInUse = chooseYTickStep (yMin, yMax, std::abs (yTickStep) / zoomY);
    appendMultiplesWithin (yTickValues, leftStepInUse, visibleYRange (yMin, yMax));

    if (hasRightAxis)
    {
        rightStepInUse = chooseY2TickStep();
        appendMultiplesWithin (y2TickValues, rightStepInUse, visibleYRange (y2Min, y2Max));
    }
}

void FigureComponent::updateGrid()
{
    xGridValues.clear();
    yGridValues.clear();

    if (xScale == linear && xStepsFollowView)
    {
        // The grid keeps its ratio to the ticks.
        tickStepInUse = chooseXTickStep();
        const auto step = xTickStep != 0.0 ? xGridStep * (tickStepInUse / xTickStep) : xGridStep;
        const auto inView = visibleXRange();
        appendStepsWithin (xGridValues, xMin, xMax - xMin, step, inView.getStart(), inView.getEnd());
    }
    else if (xScale == linear)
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

    if (yTickStep == 0.0)
    {
        appendSteps (yGridValues, yMin, yMax - yMin, yGridStep);
        return;
    }

    // The grid keeps its ratio to the ticks.
    leftStepInUse = chooseYTickStep (yMin, yMax, std::abs (yTickStep) / zoomY);
    appendMultiplesWithin (yGridValues, std::abs (yGridStep * (leftStepInUse / yTickStep)), visibleYRange (yMin, yMax));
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

juce::Range<double> FigureComponent::visibleXRange() const
{
    const auto extent = plotAreaWidth() * zoomX;
    const auto from = -panX / extent, to = (plotAreaWidth() - panX) / extent;

    if (! (extent > 0.0) || ! std::isfinite (from) || ! std::isfinite (to))
        return { xMin, xMax };

    return { xMin + from * (xMax - xMin), xMin + to * (xMax - xMin) };
}

juce::Range<double> FigureComponent::visibleYRange (double lo, double hi) const
{
    // Fractions of the zoomed data extent at the top and the bottom edge,
    // counted from the top as the curves are mapped.
    const auto extent = plotAreaHeight() * zoomY;
    const auto top = -panY / extent, bottom = (plotAreaHeight() - panY) / extent;

    if (! (extent > 0.0) || ! (hi > lo) || ! std::isfinite (top) || ! std::isfinite (bottom))
        return { std::min (lo, hi), std::max (lo, hi) };

    return { std::max (lo, hi - bottom * (hi - lo)), std::min (hi, hi - top * (hi - lo)) };
}

double FigureComponent::chooseYTickStep (double lo, double hi, double finest) const
{
    const auto inView = visibleYRange (lo, hi);
    TickSpan span;
    span.lo = inView.getStart();
    span.hi = inView.getEnd();
    span.pixelsPerUnit = plotAreaHeight() * zoomY / (hi - lo);

    // Labels stacked above each other need a line of the font each.
    const auto height = [] (double, int) { return static_cast<double> (tickFontHeight); };
    return readableTickStep (span, finest, height, tickLabelGap);
}

double FigureComponent::chooseY2TickStep() const
{
    if (! (yMax > yMin) || ! (y2Max > y2Min))
        return 0.0;

    // The step level with the left ticks, where its labels can show it.
    const auto level = leftStepInUse * (y2Max - y2Min) / (yMax - yMin);

    if (! std::isfinite (level) || ! (level > 0.0))
        return 0.0;

    const auto decimals = baseDecimals (y2Max);

    if (exactDecimals (level, decimals) <= decimals)
        return level;

    return chooseYTickStep (y2Min, y2Max, std::max (level, std::pow (10.0, -decimals)));
}

int FigureComponent::y2LabelDecimals() const
{
    return std::max (baseDecimals (y2Max), tickDecimals (rightStepInUse));
}

double FigureComponent::chooseXTickStep() const
{
    if (! xStepsFollowView || xScale != linear || xTickStep == 0.0)
        return xTickStep;

    const auto inView = visibleXRange();
    TickSpan span;
    span.origin = xMin;
    span.lo = std::max (xMin, inView.getStart());
    span.hi = std::min (xMax, inView.getEnd());
    span.pixelsPerUnit = plotAreaWidth() * zoomX / (xMax - xMin);

    const auto finest = std::abs (xTickStep) / zoomX;
    auto& last = paintCache->stepChoice;

    if (last.origin == span.origin && last.lo == span.lo && last.hi == span.hi
        && last.pixelsPerUnit == span.pixelsPerUnit && last.finest == finest)
        return last.step;

    const juce::Font font (tickFontHeight);
    const auto width = [&font] (double v, int decimals)
    {
        return static_cast<double> (font.getStringWidthFloat (horizontalTickText (v, decimals)));
    };

    const auto step = readableTickStep (span, finest, width, tickLabelGap);
    last = { span.origin, span.lo, span.hi, span.pixelsPerUnit, finest, step };
    return step;
}

struct FigureComponent::PaintGeometry
{
    double W = 0, H = 0;                 // component size
    double l = 0, r = 0, t = 0, b = 0;   // margins
    double wp = 0, hp = 0;               // plot area
    int imageWidth = 0, imageHeight = 0;
    bool hasPlotArea = false;
    CurveMapping left, right;            // mappings of the two vertical axes
    juce::Colour backgroundColour, gridColour, textColour, tickColour;
};

FigureComponent::PaintGeometry FigureComponent::paintGeometry() const
{
    const auto& lf = getLookAndFeel();
    PaintGeometry p;
    p.W = static_cast<double> (getWidth());
    p.H = static_cast<double> (getHeight());
    p.l = marginLeft;
    p.r = marginRight;
    p.t = marginTop;
    p.b = marginBottom;
    p.wp = plotAreaWidth();
    p.hp = plotAreaHeight();
    p.imageWidth = static_cast<int> (p.wp);
    p.imageHeight = static_cast<int> (p.hp);
    p.hasPlotArea = p.imageWidth > 0 && p.imageHeight > 0;

    auto& left = p.left;
    left.logarithmic = xScale == logarithmic;
    left.width = p.wp;
    left.height = p.hp;
    left.xMin = xMin;
    left.xMax = xMax;
    left.lo = yMin;
    left.hi = yMax;
    left.leftYMin = yMin;
    left.zoomX = zoomX;
    left.zoomY = zoomY;
    left.panX = panX;
    left.panY = panY;

    p.right = left;
    p.right.lo = y2Min;
    p.right.hi = y2Max;

    p.backgroundColour = figureColour (lf, backgroundColourId);
    p.gridColour = figureColour (lf, gridColourId);
    p.textColour = figureColour (lf, textColourId);
    p.tickColour = figureColour (lf, tickColourId);
    return p;
}

void FigureComponent::paint (juce::Graphics& g)
{
    g.fillAll (figureColour (getLookAndFeel(), backgroundColourId));

    if (xScale != linear && xScale != logarithmic)
        return;

    bringPlotAreaUpToDate();
    const auto p = paintGeometry();
    paintTickLabels (g, p);
    paintAxisLabels (g, p);

    if (p.hasPlotArea)
        g.drawImageAt (paintCache->plotImage, static_cast<int> (p.l), static_cast<int> (p.t));
}

void FigureComponent::bringPlotAreaUpToDate()
{
    if (renderGroup != nullptr)
        renderGroup->bringUpToDate();

    // A figure outside a group, or one its group skipped (a hidden figure
    // painted into an image all the same), draws its own.
    if (auto update = plotAreaUpdate())
        update();
}

std::function<void()> FigureComponent::plotAreaUpdate()
{
    if (xScale != linear && xScale != logarithmic)
        return {};

    const auto p = paintGeometry();

    if (! p.hasPlotArea)
        return {};

    auto& cache = *paintCache;
    PaintCache::PlotKey key { { p.imageWidth, p.imageHeight, p.wp, p.hp, p.backgroundColour, p.gridColour,
                                gridVisible, static_cast<int> (xScale), xMin, xMax, yMin, yMax, zoomX, zoomY, panX,
                                panY, xGridValues, yGridValues },
                              y2Min, y2Max, curveGeneration };

    if (key == cache.plotKey && cache.plotImage.isValid())
        return {};

    cache.plotKey = std::move (key);
    return [this, p] { renderPlotArea (p); };
}

void FigureComponent::renderPlotArea (const PaintGeometry& p)
{
    auto& cache = *paintCache;

    if (cache.plotImage.getWidth() != p.imageWidth || cache.plotImage.getHeight() != p.imageHeight)
    {
        cache.gridImage = juce::Image (juce::Image::RGB, p.imageWidth, p.imageHeight, false);
        cache.plotImage = juce::Image (juce::Image::RGB, p.imageWidth, p.imageHeight, false);
        cache.gridKey = {};
    }

    renderGrid (p);
    renderCurves (p);
}

void FigureComponent::renderGrid (const PaintGeometry& p)
{
    auto& cache = *paintCache;

    // Background, frame and grid, drawn again only when something they show
    // has changed.
    if (! (cache.plotKey.grid == cache.gridKey))
    {
        cache.gridKey = cache.plotKey.grid;
        drawGrid (cache.gridImage, p);
    }

    copyPixels (cache.gridImage, cache.plotImage);
}

void FigureComponent::drawGrid (juce::Image& image, const PaintGeometry& p) const
{
    juce::Graphics gg (image);
    gg.fillAll (p.backgroundColour);
    gg.setColour (p.gridColour);
    gg.drawRect (juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (p.wp), static_cast<float> (p.hp)), 1.0f);

    if (! gridVisible)
        return;

    for (auto v : xGridValues)
    {
        if (v < xMin || v > xMax)
            continue;

        const auto X = static_cast<float> (p.wp * p.left.xFraction (v) * zoomX + panX);
        gg.drawLine (X, 0.0f, X, static_cast<float> (p.hp), 1.0f);
    }

    for (auto v : yGridValues)
    {
        if (v < yMin || v > yMax)
            continue;

        const auto Y = static_cast<float> (p.hp * p.left.yFraction (v) * zoomY + panY);
        gg.drawLine (0.0f, Y, static_cast<float> (p.wp), Y, 1.0f);
    }
}

void FigureComponent::renderCurves (const PaintGeometry& p)
{
    auto& cache = *paintCache;
    juce::Graphics cg (cache.plotImage);

    for (auto* c = curves.get(); c != nullptr; c = c->next.get())
    {
        const auto n = std::min ({ c->numPoints(), c->x.size(), c->y.size() });

        if (n < 2)
            continue;

        const auto& mapping = c->axis == 1 ? p.right : p.left;
        reduceCurve (cache.horizontalPositions (c->x, n, mapping), c->x, c->y, n, mapping, cache.reduced);
        cg.setColour (c->colour);
        drawCurve (cg, cache.reduced, 2.0f);
    }

    cache.dropUnusedPositions();
}

void FigureComponent::paintTickLabels (juce::Graphics& g, const PaintGeometry& p)
{
    auto& text = paintCache->text;
    const auto W = p.W, H = p.H, l = p.l, r = p.r, b = p.b;

    // This font serves all text of the figure.
    g.setFont (tickFontHeight);
    g.setColour (p.tickColour);

    // A label that would come closer to the one drawn before it than the gap
    // between labels is left out, so that labels never run together.
    const auto decimals = xStepsFollowView && xScale == linear ? tickDecimals (tickStepInUse) : 0;
    auto lastRight = -std::numeric_limits<double>::infinity();
    const auto rightEdge = rightLabelsLeftEdge (g, p) - tickLabelGap;

    for (auto v : xTickValues)
    {
        if (v < xMin || v > xMax)
            continue;

        g.setColour (p.textColour);
        const auto L = p.wp * p.left.xFraction (v) * zoomX + l - 50.0 + panX;

        // Only the labels of ticks in view, give or take half a pixel.
        if (L >= W - l - r - 9.5 || L + 50.0 < l - 0.5 || L + 50.0 > l + p.wp + 0.5)
            continue;

        const auto label = horizontalTickText (v, decimals);
        const auto halfWidth = text.width (g.getCurrentFont(), label) / 2.0;

        if (L + 50.0 - halfWidth < lastRight + tickLabelGap || L + 50.0 + halfWidth > rightEdge)
            continue;

        lastRight = L + 50.0 + halfWidth;
        text.draw (g, label, { static_cast<int> (L), static_cast<int> (H - b + 2.0), 100, static_cast<int> (b) },
                   juce::Justification::centredTop);
    }

    const auto leftDecimals = tickDecimals (leftStepInUse);
    paintVerticalTickLabels (g, p, yTickValues, p.left, 0, static_cast<int> (l - 3.0),
                             [leftDecimals] (double v) { return verticalTickText (v, leftDecimals, true); });

    if (! showsRightLabels())
        return;

    const auto rightDecimals = y2LabelDecimals();
    paintVerticalTickLabels (g, p, y2TickValues, p.right, static_cast<int> (p.wp + l), rightLabelWidth,
                             [rightDecimals] (double v) { return verticalTickText (v, rightDecimals, false); });
}

double FigureComponent::verticalPosition (const PaintGeometry& p, const CurveMapping& mapping, double v) const
{
    const auto labelAreaHeight = std::trunc (p.H - p.t - p.b);
    return labelAreaHeight * mapping.yFraction (v) * zoomY + p.t + panY;
}

void FigureComponent::paintVerticalTickLabels (juce::Graphics& g, const PaintGeometry& p,
                                               const juce::Array<double>& values, const CurveMapping& mapping,
                                               int x, int width, const std::function<juce::String (double)>& format)
{
    for (auto v : values)
    {
        // Only the labels of ticks in view, give or take half a pixel.
        const auto Y = verticalPosition (p, mapping, v);

        if (! (Y >= p.t - 0.5 && Y < p.H - p.b + 0.5))
            continue;

        g.setColour (p.textColour);
        paintCache->text.draw (g, format (v), { x, static_cast<int> (Y - 10.0), width, 20 },
                               juce::Justification::centredRight);
    }
}

double FigureComponent::rightLabelsLeftEdge (juce::Graphics& g, const PaintGeometry& p)
{
    auto edge = p.W;

    if (! showsRightLabels())
        return edge;

    // A label's glyphs reach half the font's height below its tick; the
    // horizontal labels' row starts 2 pixels below the plot area.
    const auto decimals = y2LabelDecimals();
    const auto rowTop = p.H - p.b + 2.0;

    for (auto v : y2TickValues)
    {
        const auto Y = verticalPosition (p, p.right, v);

        if (! (Y >= p.t - 0.5 && Y < p.H - p.b + 0.5) || Y + tickFontHeight / 2.0 <= rowTop)
            continue;

        const auto width = paintCache->text.width (g.getCurrentFont(), verticalTickText (v, decimals, false));
        edge = std::min (edge, p.wp + p.l + rightLabelWidth - width);
    }

    return edge;
}

void FigureComponent::paintAxisLabels (juce::Graphics& g, const PaintGeometry& p)
{
    auto& text = paintCache->text;

    // Centred under the plot area, in a box that reaches as far to both sides
    // as the figure allows, so that a narrow plot does not cut its label.
    g.setColour (p.textColour);
    const auto left = static_cast<int> (p.l), width = static_cast<int> (p.wp);
    const auto spare = std::max (0, std::min (left, getWidth() - left - width));
    text.draw (g, xLabel, { left - spare, static_cast<int> (p.hp + p.t + 10.0), width + 2 * spare, 20 },
               juce::Justification::centred);

    // The vertical labels read upwards, centred 10 pixels from each side.
    const auto halfWidth = getWidth() / 2;
    const auto rotation = juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi,
                                                           static_cast<float> (p.W / 2.0), static_cast<float> (p.H / 2.0));
    {
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (rotation);
        g.addTransform (juce::AffineTransform::translation (0.0f, static_cast<float> (10 - halfWidth)));
        text.draw (g, yLabelLeft, getLocalBounds(), juce::Justification::centred);
    }

    if (hasRightAxis)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (rotation);
        g.addTransform (juce::AffineTransform::translation (0.0f, static_cast<float> (halfWidth - 10)));
        text.draw (g, yLabelRight, getLocalBounds(), juce::Justification::centred);
    }
}

} // namespace kelvo
