#include "FigureImages.h"
#include "plot/FigureComponent.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

// 600 x 400 figure: Wm = 525, Hm = 350, plot area at (45, 20).
constexpr double Wm = 525.0, Hm = 350.0, l = 45.0, t = 20.0;

juce::MouseEvent mouseAt (juce::Component& c, float x, float y)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, {},
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, { x, y }, now, 1, false);
}

void drag (FigureComponent& f, float x0, float y0, float x1, float y1)
{
    f.mouseDown (mouseAt (f, x0, y0));
    f.mouseDrag (mouseAt (f, x1, y1));
    f.mouseUp (mouseAt (f, x1, y1));
}

// The data fraction that lies under a component position.
double fractionX (const FigureComponent& f, double x) { return ((x - l - f.panX) / f.zoomX) / Wm; }
double fractionY (const FigureComponent& f, double y) { return ((y - t - f.panY) / f.zoomY) / Hm; }

void expectPanWithinBounds (const FigureComponent& f)
{
    EXPECT_LE (f.panX, 0.0);
    EXPECT_GE (f.panX, Wm - Wm * f.zoomX - 1e-9);
    EXPECT_LE (f.panY, 0.0);
    EXPECT_GE (f.panY, Hm - Hm * f.zoomY - 1e-9);
}

TEST (FigurePanZoom, ZoomNeverGoesBelowOneAndDragAtOneDoesNotPan)
{
    FigureComponent figure;

    figure.mouseMagnify (mouseAt (figure, 300, 200), 0.5f);
    EXPECT_EQ (figure.zoomX, 1.0);
    EXPECT_EQ (figure.zoomY, 1.0);
    EXPECT_EQ (figure.panX, 0.0);
    EXPECT_EQ (figure.panY, 0.0);

    drag (figure, 100, 100, 180, 40);
    EXPECT_EQ (figure.panX, 0.0);
    EXPECT_EQ (figure.panY, 0.0);
    EXPECT_EQ (figure.lastMouseX, 180.0);
    EXPECT_EQ (figure.lastMouseY, 40.0);

    // Zooming in and back out returns to the unzoomed view.
    figure.mouseMagnify (mouseAt (figure, 400, 100), 3.0f);
    figure.mouseMagnify (mouseAt (figure, 200, 300), 0.1f);
    EXPECT_EQ (figure.zoomX, 1.0);
    EXPECT_EQ (figure.panX, 0.0);
    EXPECT_EQ (figure.panY, 0.0);
}

struct ZoomCase
{
    float x, y, factor;
};

class FigureZoom : public ::testing::TestWithParam<ZoomCase>
{
};

TEST_P (FigureZoom, ThePointUnderTheCursorStaysUnlessTheViewWouldLeaveTheData)
{
    const auto c = GetParam();
    FigureComponent figure;
    figure.mouseMagnify (mouseAt (figure, 250, 150), 1.5f);  // start from a zoomed, panned view

    const auto u = fractionX (figure, c.x), w = fractionY (figure, c.y);
    figure.mouseMagnify (mouseAt (figure, c.x, c.y), c.factor);

    EXPECT_NEAR (figure.zoomX, std::max (1.0, 1.5 * c.factor), 1e-6);
    EXPECT_EQ (figure.zoomX, figure.zoomY);
    expectPanWithinBounds (figure);

    // Unless a clamp had to move the view, the data point stays under the cursor.
    const bool clampedX = figure.panX == 0.0 || std::abs (figure.panX - (Wm - Wm * figure.zoomX)) < 1e-9;
    const bool clampedY = figure.panY == 0.0 || std::abs (figure.panY - (Hm - Hm * figure.zoomY)) < 1e-9;
    if (! clampedX)
    {
        EXPECT_NEAR (fractionX (figure, c.x), u, 1e-9);
    }
    if (! clampedY)
    {
        EXPECT_NEAR (fractionY (figure, c.y), w, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, FigureZoom,
                          ::testing::Values (ZoomCase { 300, 200, 2.0f },   // middle, in
                                             ZoomCase { 120, 300, 1.7f },   // off-centre, in
                                             ZoomCase { 300, 200, 0.8f },   // middle, out but above 1
                                             ZoomCase { 50, 25, 4.0f },     // at the top-left corner
                                             ZoomCase { 565, 365, 4.0f },   // at the bottom-right corner
                                             ZoomCase { 300, 200, 0.2f })); // out below 1

TEST (FigurePanZoom, PanStopsAtTheEndsOfTheZoomedData)
{
    FigureComponent figure;
    figure.mouseMagnify (mouseAt (figure, 307, 195), 4.0f);

    drag (figure, 300, 200, 1300, 1200);
    EXPECT_EQ (figure.panX, 0.0);
    EXPECT_EQ (figure.panY, 0.0);

    drag (figure, 300, 200, -3000, -3000);
    EXPECT_DOUBLE_EQ (figure.panX, Wm - Wm * 4.0);
    EXPECT_DOUBLE_EQ (figure.panY, Hm - Hm * 4.0);

    drag (figure, 300, 200, 310, 195);
    EXPECT_DOUBLE_EQ (figure.panX, Wm - Wm * 4.0 + 10.0);
    EXPECT_DOUBLE_EQ (figure.panY, Hm - Hm * 4.0);
}

TEST (FigurePanZoom, ZoomedCurveKeepsThePointUnderTheCursorInThePicture)
{
    test::FigureLookAndFeel lookAndFeel;
    FigureComponent figure;
    figure.setLookAndFeel (&lookAndFeel);
    figure.gridVisible = false;

    // A vertical line at x = 4 of 0..10 (column 45 + 210 = 255), and a horizontal one at 0.5 (row 20 + 87.5).
    const juce::Colour red (0xffff0000);
    figure.plot ({ 4, 4 }, { -1, 1 }, red);
    figure.hold = true;
    figure.plot ({ 0, 10 }, { 0.5, 0.5 }, red);
    figure.axis (0, 10, -1, 1);

    figure.mouseMagnify (mouseAt (figure, 255, 107), 3.0f);
    const auto image = test::paintComponent (figure);
    figure.setLookAndFeel (nullptr);

    // The crossing stays under the cursor; the rest of the lines moved away.
    EXPECT_GE (test::countNear (image, { 253, 60, 5, 20 }, red), 38) << "the vertical line stays at column 255";
    EXPECT_GE (test::countNear (image, { 100, 106, 40, 5 }, red), 40) << "the horizontal line stays at row 107";
    EXPECT_EQ (test::countNear (image, { 45, 20, 200, 80 }, red), 0);
}

} // namespace
} // namespace kelvo
