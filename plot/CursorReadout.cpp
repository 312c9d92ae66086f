#include "plot/CursorReadout.h"

#include "plot/CurvePath.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kelvo
{

namespace
{
constexpr float fontHeight = 12.0f;
constexpr int lineHeight = 15;
constexpr int padding = 4;
constexpr int swatchWidth = 12;

// Decimals that tell apart two values one pixel apart.
int decimalsForResolution (double perPixel)
{
    if (! std::isfinite (perPixel) || perPixel <= 0.0)
        return 2;

    return juce::jlimit (0, 6, static_cast<int> (std::ceil (-std::log10 (perPixel))));
}

juce::String valueText (double v, int decimals, const juce::String& unit)
{
    // A value that rounds to zero shows without a sign.
    if (std::isfinite (v) && std::abs (v) * std::pow (10.0, decimals) < 0.5)
        v = 0.0;

    auto text = decimals == 0 && std::isfinite (v) ? juce::String (std::round (v), 0) : juce::String (v, decimals);
    return unit.isEmpty() ? text : text + " " + unit;
}

juce::Colour readoutColour (const juce::Component& c, int colourId)
{
    const auto& lf = c.getLookAndFeel();
    return lf.isColourSpecified (colourId) ? lf.findColour (colourId) : juce::Colours::black;
}
} // namespace

juce::String unitOfLabel (const juce::String& label)
{
    const auto open = label.lastIndexOfChar ('[');
    const auto close = label.lastIndexOfChar (']');
    return open >= 0 && close > open ? label.substring (open + 1, close).trim() : juce::String();
}

std::optional<double> curveValueAt (const Curve& curve, double x)
{
    const auto n = std::min ({ curve.numPoints(), curve.x.size(), curve.y.size() });

    if (n == 0 || ! std::isfinite (x))
        return std::nullopt;

    const auto* xs = curve.x.data();
    const auto* ys = curve.y.data();

    if (x < xs[0] || x > xs[n - 1])
        return std::nullopt;

    const auto k = static_cast<std::size_t> (std::upper_bound (xs, xs + n, x) - xs);

    if (k == 0)
        return ys[0];
    if (k >= n)
        return ys[n - 1];

    const auto x0 = xs[k - 1], x1 = xs[k];
    if (! (x1 > x0))
        return ys[k - 1];

    const auto a = (x - x0) / (x1 - x0);
    return ys[k - 1] + a * (ys[k] - ys[k - 1]);
}

std::vector<FigureComponent::ReadoutLine> cursorReadoutLines (const FigureComponent& f, juce::Point<int> position)
{
    const bool logarithmic = f.xScale == FigureComponent::logarithmic;
    const auto wp = f.plotAreaWidth(), hp = f.plotAreaHeight();
    const auto px = position.x - f.marginLeft, py = position.y - f.marginTop;

    if ((! logarithmic && f.xScale != FigureComponent::linear) || ! (wp > 0.0 && hp > 0.0) || px < 0.0 || px > wp
        || py < 0.0 || py > hp)
        return {};

    // The inverse of the figure's mapping X = Wp * fraction * zoomX + panX.
    const auto fraction = (px - f.panX) / (wp * f.zoomX);
    double x = 0.0, xPerPixel = 0.0;

    if (logarithmic)
    {
        const auto lo = std::log10 (f.xMin), decades = std::log10 (f.xMax) - lo;
        x = std::pow (10.0, lo + fraction * decades);
        xPerPixel = x * std::log (10.0) * decades / (wp * f.zoomX);
    }
    else
    {
        x = f.xMin + fraction * (f.xMax - f.xMin);
        xPerPixel = (f.xMax - f.xMin) / (wp * f.zoomX);
    }

    std::vector<FigureComponent::ReadoutLine> lines;
    lines.push_back ({ valueText (x, decimalsForResolution (xPerPixel), unitOfLabel (f.xLabel)),
                       juce::Colours::transparentBlack });

    for (auto* c = f.curves.get(); c != nullptr; c = c->next.get())
    {
        const auto value = curveValueAt (*c, x);
        if (! value)
            continue;

        const bool right = c->axis == 1;
        const auto span = right ? f.y2Max - f.y2Min : f.yMax - f.yMin;
        const auto unit = unitOfLabel (right ? f.yLabelRight : f.yLabelLeft);
        lines.push_back ({ valueText (*value, decimalsForResolution (std::abs (span) / (hp * f.zoomY)), unit),
                           c->colour });
    }

    return lines;
}

//==============================================================================
CursorReadout::CursorReadout()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void CursorReadout::setLines (std::vector<FigureComponent::ReadoutLine> newLines)
{
    const auto same = std::equal (lines.begin(), lines.end(), newLines.begin(), newLines.end(),
                                  [] (const auto& a, const auto& b) { return a.text == b.text && a.swatch == b.swatch; });
    if (same)
        return;

    lines = std::move (newLines);
    repaint();
}

juce::Point<int> CursorReadout::neededSize() const
{
    const juce::Font font (fontHeight);
    double widest = 0.0;

    for (const auto& line : lines)
        widest = std::max (widest, static_cast<double> (font.getStringWidthFloat (line.text)));

    return { static_cast<int> (std::ceil (widest)) + 2 * padding + swatchWidth + padding,
             static_cast<int> (lines.size()) * lineHeight + 2 * padding };
}

void CursorReadout::paint (juce::Graphics& g)
{
    // Opaque whatever the figure's background is, as promised to the painter.
    g.fillAll (readoutColour (*this, FigureComponent::backgroundColourId).withAlpha (1.0f));
    g.setColour (readoutColour (*this, FigureComponent::gridColourId));
    g.drawRect (getLocalBounds(), 1);

    g.setFont (fontHeight);
    const auto textColour = readoutColour (*this, FigureComponent::textColourId);
    auto row = getLocalBounds().reduced (padding).withHeight (lineHeight);

    for (const auto& line : lines)
    {
        auto area = row;
        auto swatch = area.removeFromLeft (swatchWidth);
        area.removeFromLeft (padding);

        if (! line.swatch.isTransparent())
        {
            g.setColour (line.swatch);
            g.fillRect (swatch.withSizeKeepingCentre (swatchWidth, 3));
        }

        g.setColour (textColour);
        g.drawText (line.text, area, juce::Justification::centredLeft, false);
        row.translate (0, lineHeight);
    }
}

} // namespace kelvo
