// The program's plot widget: polyline curves against one horizontal axis
// (linear or logarithmic) and a left and an optional right vertical axis, with
// grid lines, tick labels and axis labels. The mouse wheel and the magnify
// gesture zoom about the cursor, dragging pans the zoomed view, a double-click
// shows everything again; hovering shows the values under the cursor. All
// drawing colours come from the look and feel's figure colour IDs.
#pragma once

#include "numeric/Matrix.h"
#include "uikit/ColourIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kelvo
{

// One plotted curve. The figure keeps its curves as a singly linked list that
// owns its elements through `next`.
struct Curve
{
    juce::String name;                          // not drawn
    juce::Colour colour { 0xFF0000FF };
    Matrix x;                                   // horizontal values
    Matrix y;                                   // vertical values, as many as x
    int axis = 0;                               // 0 left, 1 right
    std::unique_ptr<Curve> next;

    // The number of points: the larger of the row and column counts of x.
    std::size_t numPoints() const noexcept { return std::max (x.rows(), x.cols()); }
};

class CursorReadout;
class FigureRenderGroup;
struct CurveMapping;

class FigureComponent : public juce::Component
{
public:
    enum ColourIds
    {
        backgroundColourId = colourIds::figureBackground,  // fill of the whole component
        gridColourId       = colourIds::figureGrid,        // frame of the plot area and grid lines
        tickColourId       = colourIds::figureTick,        // current colour before the tick labels
        textColourId       = colourIds::figureText         // tick labels and axis labels
    };

    // Horizontal scale. Any other value draws only the background.
    enum XScale : int
    {
        linear = 0,
        logarithmic = 1
    };

    FigureComponent();
    ~FigureComponent() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseMagnify (const juce::MouseEvent& e, float scaleFactor) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Zooms both axes by factor about the component position (x, y), within
    // 1 .. maxZoom, keeping the point under it in place unless that would
    // show anything beyond the axis limits. Repaints.
    void zoomAbout (double x, double y, double factor);

    // Zoom 1 and no pan: the whole of the limits in view. Repaints.
    void resetView();

    static constexpr double maxZoom = 1000.0;

    // The zoom of one step of a mouse wheel: 3 to the power of the wheel's
    // vertical delta (about 1.24 for one notch).
    static constexpr double wheelZoomBase = 3.0;

    // Adds a curve on a linear (plot) or logarithmic (semilogx) horizontal
    // scale, against the current axis. Without hold, the existing curves are
    // deleted first. Repaints; ticks and grid are not recomputed.
    void plot (const Matrix& x, const Matrix& y, juce::Colour colour);
    void semilogx (const Matrix& x, const Matrix& y, juce::Colour colour);

    // The same, taking over vertical values that the caller no longer needs.
    void plot (const Matrix& x, Matrix&& y, juce::Colour colour);
    void semilogx (const Matrix& x, Matrix&& y, juce::Colour colour);

    // Sets the horizontal limits and the limits of the current vertical axis;
    // recomputes the ticks, and the grid when the left axis is current.
    void axis (double xMinimum, double xMaximum, double yMinimum, double yMaximum)
    {
        xMin = xMinimum;
        xMax = xMaximum;

        if (currentAxis == 1)
        {
            y2Min = yMinimum;
            y2Max = yMaximum;
        }
        else
        {
            yMin = yMinimum;
            yMax = yMaximum;
            updateGrid();
        }

        updateTicks();
    }

    void xlabel (const juce::String& text);
    void ylabel (const juce::String& text);

    // "Left" selects the left axis; any other text selects the right axis and
    // marks it as in use.
    void yyaxis (const juce::String& side);

    void updateTicks();
    void updateGrid();

    // The horizontal tick step of the tick list: xTickStep, or with
    // xStepsFollowView the step chosen for the size and the view when the
    // list was last computed.
    double xTickStepInUse() const noexcept { return tickStepInUse; }

    // The vertical tick steps of the tick lists, chosen for the size and the
    // view when the lists were last computed. The left axis takes the finest
    // step of the series 1, 2, 5 x 10^k, not below yTickStep / zoomY, at
    // which the labels in view stand apart (yTickStep wherever it fits), and
    // the grid keeps yGridStep's ratio to it. The right axis takes the step
    // that keeps its ticks level with the left ones, unless that step needs
    // more decimals than its labels show; then the readable step of the
    // series for its own span. The tick and grid lists hold the multiples of
    // the steps in view.
    double yTickStepInUse() const noexcept { return leftStepInUse; }
    double y2TickStepInUse() const noexcept { return rightStepInUse; }

    // The cursor readout: visible while the mouse hovers over the plot area,
    // one line for the horizontal value and one per curve that covers it.
    struct ReadoutLine
    {
        juce::String text;
        juce::Colour swatch;          // transparent for the horizontal value
    };
    bool isReadoutVisible() const noexcept;
    std::vector<ReadoutLine> getReadoutLines() const;
    juce::Rectangle<int> getReadoutBounds() const;

    // Deletes every curve and repaints.
    void clearCurves();
    int getNumCurves() const noexcept;

    // Tells the figure that the values of its curves were changed in place;
    // repaints.
    void curvesChanged();

    // The plot area (background, frame, grid and curves) is drawn into an
    // image of its own, again only when something it shows has changed;
    // curves change through plot, semilogx, clearCurves and curvesChanged
    // alone. Returns the work that brings the image up to date, or nothing
    // when it is. Called on the message thread, which it needs for the look
    // and feel; the work it returns touches nothing but this figure's images
    // and may run on any thread while the message thread waits for it.
    std::function<void()> plotAreaUpdate();

    // With a group, the figure's paint brings every figure of the group up to
    // date at once (see FigureRenderGroup); without, only itself.
    void setRenderGroup (FigureRenderGroup* group) noexcept { renderGroup = group; }

    // Pixel geometry of the plot area for the current size and scale.
    double plotAreaWidth() const noexcept;   // Wp, includes the right-axis allowance
    double plotAreaHeight() const noexcept;  // Hp

    std::unique_ptr<Curve> curves;
    bool gridVisible = true;
    bool hold = false;
    double xMin = 10.0, xMax = 20000.0;
    double yMin = -120.0, yMax = 10.0;
    double y2Min = -120.0, y2Max = 10.0;
    double xGridStep = 10.0;
    double yGridStep = 10.0;
    double xTickStep = 10.0;
    double yTickStep = 10.0;
    double zoomX = 1.0, zoomY = 1.0;
    double panX = 0.0, panY = 0.0;
    double lastMouseX = 0.0, lastMouseY = 0.0;
    double marginTop = 20.0, marginBottom = 30.0, marginLeft = 45.0, marginRight = 30.0;
    juce::Array<double> xGridValues, yGridValues;
    juce::Array<double> xTickValues, yTickValues, y2TickValues;
    XScale xScale = logarithmic;
    bool hasRightAxis = false;
    int currentAxis = 0;
    juce::String xLabel, yLabelLeft, yLabelRight;

    // On a linear scale, let the horizontal tick and grid steps follow the
    // size and the zoom: the finest steps of the series 1, 2, 5 x 10^k, not
    // below xTickStep / zoomX, at which the visible tick labels stand apart
    // (today's xTickStep wherever it fits). Grid lines keep their ratio to
    // the ticks. The tick and grid lists then hold the values in view.
    bool xStepsFollowView = false;

private:
    void addCurve (const Matrix& x, Matrix y, juce::Colour colour);
    void clampPan();
    void viewChanged();

    // The horizontal tick step for the current size and view.
    double chooseXTickStep() const;
    double tickStepInUse = 10.0;

    // The horizontal values from the left to the right edge of the plot area.
    juce::Range<double> visibleXRange() const;

    // The values of a vertical axis with limits lo .. hi from the bottom to
    // the top edge of the plot area, within the limits.
    juce::Range<double> visibleYRange (double lo, double hi) const;

    // The readable step of a vertical axis with limits lo .. hi for the view,
    // not below finest; the step of the right axis; the decimals of the
    // right axis's labels.
    double chooseYTickStep (double lo, double hi, double finest) const;
    double chooseY2TickStep() const;
    int y2LabelDecimals() const;
    double leftStepInUse = 10.0, rightStepInUse = 0.0;

    // The right axis's labels are drawn beside logarithmic plots only, in
    // boxes this wide.
    bool showsRightLabels() const noexcept { return xScale == logarithmic && hasRightAxis; }
    static constexpr int rightLabelWidth = 30;

    // Painting: the plot-area image brought up to date, the tick labels, the
    // axis labels, then the image onto the component. The image is the grid
    // image (background, frame and grid) with the curves drawn over it.
    struct PaintGeometry;
    PaintGeometry paintGeometry() const;
    void bringPlotAreaUpToDate();
    void renderPlotArea (const PaintGeometry& p);
    void renderGrid (const PaintGeometry& p);
    void drawGrid (juce::Image& image, const PaintGeometry& p) const;
    void renderCurves (const PaintGeometry& p);
    void paintTickLabels (juce::Graphics& g, const PaintGeometry& p);
    // The labels of one vertical axis's ticks in view, right-aligned in
    // boxes from x, width pixels wide, beside their ticks.
    void paintVerticalTickLabels (juce::Graphics& g, const PaintGeometry& p, const juce::Array<double>& values,
                                  const CurveMapping& mapping, int x, int width,
                                  const std::function<juce::String (double)>& format);

    // The vertical position of value v of an axis in the component.
    double verticalPosition (const PaintGeometry& p, const CurveMapping& mapping, double v) const;

    // The leftmost pixel column of the right axis's labels that reach down
    // into the row of the horizontal labels, or the component's width.
    double rightLabelsLeftEdge (juce::Graphics& g, const PaintGeometry& p);
    void paintAxisLabels (juce::Graphics& g, const PaintGeometry& p);

    // Shows the values at a component position, or hides the readout when
    // the position is outside the plot area.
    void showReadoutAt (juce::Point<int> position);
    void refreshReadout();

    // What one paint leaves for the next: the two plot-area images, the grid
    // drawn into the first while nothing it shows has changed, horizontal
    // positions of the curves, text layouts and working storage.
    struct PaintCache;
    std::unique_ptr<PaintCache> paintCache;

    // Counts the changes of the curves, for the plot-area image.
    std::uint64_t curveGeneration = 0;
    FigureRenderGroup* renderGroup = nullptr;

    std::unique_ptr<CursorReadout> readout;
    juce::Point<int> readoutPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FigureComponent)
};

} // namespace kelvo
