// What the mouse does on a figure: the wheel and the magnify gesture zoom
// about the cursor, a drag pans the zoomed view, a double-click shows the
// whole of the limits again, and hovering over the plot area shows the values
// under the cursor in the readout.
#include "plot/FigureComponent.h"

#include "plot/CursorReadout.h"

#include <cmath>

namespace kelvo
{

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

    readoutPosition = e.getPosition();
    viewChanged();
    repaint();
}

void FigureComponent::mouseUp (const juce::MouseEvent&)
{
}

void FigureComponent::mouseMagnify (const juce::MouseEvent& e, float scaleFactor)
{
    zoomAbout (e.x, e.y, scaleFactor);
}

void FigureComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A sideways wheel has nothing to zoom; it goes to the parent.
    if (wheel.deltaY == 0.0f)
    {
        Component::mouseWheelMove (e, wheel);
        return;
    }

    const auto delta = static_cast<double> (wheel.isReversed ? -wheel.deltaY : wheel.deltaY);
    zoomAbout (e.x, e.y, std::pow (wheelZoomBase, delta));
}

void FigureComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    resetView();
}

void FigureComponent::mouseEnter (const juce::MouseEvent& e)
{
    showReadoutAt (e.getPosition());
}

void FigureComponent::mouseMove (const juce::MouseEvent& e)
{
    showReadoutAt (e.getPosition());
}

void FigureComponent::mouseExit (const juce::MouseEvent&)
{
    showReadoutAt ({ -1, -1 });
}

void FigureComponent::zoomAbout (double x, double y, double factor)
{
    const auto l = marginLeft, t = marginTop;
    const auto wm = getWidth() - marginLeft - marginRight;
    const auto hm = getHeight() - marginTop - marginBottom;

    // The point under the cursor, as fractions of the zoomed data extent.
    auto u = ((x - l - panX) / zoomX) / wm;
    auto w = ((y - t - panY) / zoomY) / hm;

    if (! std::isfinite (u))
        u = 0.0;
    if (! std::isfinite (w))
        w = 0.0;

    if (! std::isfinite (factor) || factor <= 0.0)
        factor = 1.0;

    zoomX = juce::jlimit (1.0, maxZoom, factor * zoomX);
    zoomY = juce::jlimit (1.0, maxZoom, factor * zoomY);

    if (xScale == linear || xScale == logarithmic)
    {
        panX = (x - l) - u * std::trunc (wm) * zoomX;
        panY = (y - t) - w * std::trunc (hm) * zoomY;
        clampPan();
    }

    viewChanged();
    repaint();
}

void FigureComponent::resetView()
{
    zoomX = zoomY = 1.0;
    panX = panY = 0.0;
    viewChanged();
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

void FigureComponent::viewChanged()
{
    // Steps that follow the view change with the zoom and the size, and
    // their lists hold the values in view, which move with the pan.
    updateTicks();
    updateGrid();

    refreshReadout();
}

//==============================================================================
bool FigureComponent::isReadoutVisible() const noexcept
{
    return readout->isVisible();
}

std::vector<FigureComponent::ReadoutLine> FigureComponent::getReadoutLines() const
{
    return readout->getLines();
}

juce::Rectangle<int> FigureComponent::getReadoutBounds() const
{
    return readout->getBounds();
}

void FigureComponent::refreshReadout()
{
    if (readout->isVisible())
        showReadoutAt (readoutPosition);
}

void FigureComponent::showReadoutAt (juce::Point<int> position)
{
    readoutPosition = position;
    auto lines = cursorReadoutLines (*this, position);

    if (lines.empty())
    {
        readout->setVisible (false);
        return;
    }

    readout->setLines (std::move (lines));

    // The readout sits in the top right corner of the plot area, or in the
    // top left one while the cursor is under the right one. While it stays
    // visible it only grows, so that no part of the figure is uncovered and
    // painted again as the cursor moves.
    const auto needed = readout->neededSize();
    const auto wasVisible = readout->isVisible();
    const auto width = wasVisible ? std::max (needed.x, readout->getWidth()) : needed.x;
    const auto height = wasVisible ? std::max (needed.y, readout->getHeight()) : needed.y;
    const auto left = static_cast<int> (marginLeft) + readoutInset;
    const auto right = static_cast<int> (marginLeft + plotAreaWidth()) - readoutInset - width;
    const auto top = static_cast<int> (marginTop) + readoutInset;

    auto bounds = juce::Rectangle<int> (right, top, width, height);
    if (wasVisible && readout->getX() == left)
        bounds.setX (left);
    if (bounds.expanded (readoutInset).contains (position))
        bounds.setX (bounds.getX() == left ? right : left);

    readout->setBounds (bounds);
    readout->setVisible (true);
}

} // namespace kelvo
