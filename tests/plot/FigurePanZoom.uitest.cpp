/*
 * Tests mouse pan and zoom on a 600 x 400 figure. The magnify gesture and the wheel scale zoomX
 * and zoomY together about the cursor, a drag shifts panX and panY, and a double click resets
 * both. The helpers turn a component position back into the data fraction under it, so the tests
 * can check that this point stays under the cursor. They also check that pan stays between 0 and
 * the plot size minus size times zoom, and that zoom stays between 1 and maxZoom.
 */
#include "FigureImages.h"
#include "plot/FigureComponent.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

// 600 x 400 figure: Wm = 525, Hm = 350, plot area at (45, 20).
constexpr double Wm = 525.0, Hm = 350.0, l = 45.0, t = 20.0;

using test::mouseAt;

// A press, one drag step and a release at the end point, so the whole movement from (x0, y0) to
// (x1, y1) arrives as a single step.
void drag (FigureComponent& f, float x0, float y0, float x1, float y1)
{
    f.mouseDown (mouseAt (f, x0, y0));
    f.mouseDrag (mouseAt (f, x1, y1));
    f.mouseUp (mouseAt (f, x1, y1));
}

// The data fraction that lies under a component position.
double fractionX (const FigureComponent& f, double x) { return ((x - l - f.panX) / f.zoomX) / Wm; }
// Inverts y = t + panY + zoomY * Hm * fraction; unzoomed, row 195 gives (195 - 20) / 350 = 0.5,
// the middle of the data.
double fractionY (const FigureComponent& f, double y) { return ((y - t - f.panY) / f.zoomY) / Hm; }

// Pan may only move the data left or up, as far as its far edge reaching the plot area's far edge:
// at zoom 4, panX lies in [525 - 2100, 0] = [-1575, 0]. The 1e-9 allows for rounding.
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

    // A factor of 0.5 would take zoom to 0.5; it is held at 1 with no pan.
    figure.mouseMagnify (mouseAt (figure, 300, 200), 0.5f);
    EXPECT_EQ (figure.zoomX, 1.0);
    EXPECT_EQ (figure.zoomY, 1.0);
    EXPECT_EQ (figure.panX, 0.0);
    EXPECT_EQ (figure.panY, 0.0);

    // At zoom 1 the pan range is [0, 0], so the drag moves nothing, yet the last mouse position is
    // still recorded.
    drag (figure, 100, 100, 180, 40);
    EXPECT_EQ (figure.panX, 0.0);
    EXPECT_EQ (figure.panY, 0.0);
    EXPECT_EQ (figure.lastMouseX, 180.0);
    EXPECT_EQ (figure.lastMouseY, 40.0);

    // Zooming in and back out returns to the unzoomed view.
    figure.mouseMagnify (mouseAt (figure, 400, 100), 3.0f);
    // 3 * 0.1 = 0.3 falls below 1, so zoom clamps to 1 and pan returns to 0 even though the cursor
    // moved between the two gestures.
    figure.mouseMagnify (mouseAt (figure, 200, 300), 0.1f);
    EXPECT_EQ (figure.zoomX, 1.0);
    EXPECT_EQ (figure.panX, 0.0);
    EXPECT_EQ (figure.panY, 0.0);
}

// A cursor position in component coordinates and the magnify factor applied on top of the starting
// zoom of 1.5.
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

    // The data fractions under the cursor before the zoom, to compare with those after it.
    const auto u = fractionX (figure, c.x), w = fractionY (figure, c.y);
    figure.mouseMagnify (mouseAt (figure, c.x, c.y), c.factor);

    // The expected zoom is 1.5 times the factor, floored at 1: 0.8 gives 1.2, and 0.2 gives 0.3,
    // which becomes 1.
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

// The cases zoom in, zoom out while staying above 1, zoom out below 1, and zoom at the two corners
// of the plot area.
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

    // A drag far down and right would push pan above 0; it stops at exactly 0.
    drag (figure, 300, 200, 1300, 1200);
    EXPECT_EQ (figure.panX, 0.0);
    EXPECT_EQ (figure.panY, 0.0);

    drag (figure, 300, 200, -3000, -3000);
    // The far ends at zoom 4: 525 - 2100 = -1575 and 350 - 1400 = -1050.
    EXPECT_DOUBLE_EQ (figure.panX, Wm - Wm * 4.0);
    EXPECT_DOUBLE_EQ (figure.panY, Hm - Hm * 4.0);

    // From the far end, 10 px to the right moves panX 10 back inside the range. The 5 px upward
    // move would take panY past its bound, so panY stays where it is.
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

    // A 3x zoom about the crossing at (255, 107) leaves both lines on that column and that row.
    figure.mouseMagnify (mouseAt (figure, 255, 107), 3.0f);
    const auto image = test::paintComponent (figure);
    figure.setLookAndFeel (nullptr);

    // The crossing stays under the cursor; the rest of the lines moved away.
    EXPECT_GE (test::countNear (image, { 253, 60, 5, 20 }, red), 38) << "the vertical line stays at column 255";
    EXPECT_GE (test::countNear (image, { 100, 106, 40, 5 }, red), 40) << "the horizontal line stays at row 107";
    // Neither line passes through this box at the crossing's column or row, so red here would mean
    // a line had moved into it.
    EXPECT_EQ (test::countNear (image, { 45, 20, 200, 80 }, red), 0);
}

} // namespace
} // namespace kelvo

namespace kelvo
{
namespace
{

using test::wheel;

constexpr float notch = 50.0f / 256.0f;  // one notch of a mouse wheel

// deltaY and reversed go into the wheel details; zoomsIn is the direction the zoom is expected to
// move.
struct WheelCase
{
    const char* name;
    float deltaY;
    bool reversed;
    bool zoomsIn;
};

class FigureWheel : public ::testing::TestWithParam<WheelCase>
{
};

TEST_P (FigureWheel, ZoomsAboutTheCursorLikeTheMagnifyGesture)
{
    const auto& c = GetParam();
    FigureComponent figure;
    figure.mouseMagnify (mouseAt (figure, 300, 195), 4.0f);  // start from a zoomed view
    const auto zoomBefore = figure.zoomX;
    constexpr float x = 320, y = 170;
    const auto u = fractionX (figure, x), w = fractionY (figure, y);

    figure.mouseWheelMove (mouseAt (figure, x, y), wheel (c.deltaY, 0.0f, c.reversed));

    // A reversed wheel flips the sign, so zoom is multiplied by wheelZoomBase raised to the signed
    // delta: three notches give base to the power 3 * notch.
    const auto direction = c.reversed ? -c.deltaY : c.deltaY;
    EXPECT_NEAR (figure.zoomX, zoomBefore * std::pow (FigureComponent::wheelZoomBase, direction), 1e-9);
    EXPECT_EQ (figure.zoomX, figure.zoomY);
    EXPECT_EQ (figure.zoomX > zoomBefore, c.zoomsIn);
    EXPECT_NEAR (fractionX (figure, x), u, 1e-9) << "the point under the cursor stays";
    EXPECT_NEAR (fractionY (figure, y), w, 1e-9);
    expectPanWithinBounds (figure);
}

// Test names come from the index, because the case names contain spaces.
INSTANTIATE_TEST_SUITE_P (Cases, FigureWheel,
                          ::testing::Values (WheelCase { "one notch up", notch, false, true },
                                             WheelCase { "one notch down", -notch, false, false },
                                             WheelCase { "three notches up", 3 * notch, false, true },
                                             WheelCase { "a smooth wheel's small step", 0.02f, false, true },
                                             WheelCase { "reversed wheel up", notch, true, false }),
                          [] (const auto& p) { return "case" + std::to_string (p.index); });

TEST (FigureWheelLimits, ZoomStaysWithinOneAndTheLargestZoom)
{
    FigureComponent figure;
    // A hundred notches in a row pass the largest zoom, so zoom must end at exactly maxZoom.
    for (int i = 0; i < 100; ++i)
        figure.mouseWheelMove (mouseAt (figure, 120, 300), wheel (notch));
    EXPECT_EQ (figure.zoomX, FigureComponent::maxZoom);
    EXPECT_EQ (figure.zoomY, FigureComponent::maxZoom);
    expectPanWithinBounds (figure);

    // A hundred notches back out bring zoom down to 1, and pan returns to 0 however far the
    // earlier zoom had panned.
    for (int i = 0; i < 100; ++i)
        figure.mouseWheelMove (mouseAt (figure, 500, 60), wheel (-notch));
    EXPECT_EQ (figure.zoomX, 1.0);
    EXPECT_EQ (figure.panX, 0.0);
    EXPECT_EQ (figure.panY, 0.0);
}

TEST (FigureWheelLimits, SidewaysWheelGoesToTheParent)
{
    struct Parent : juce::Component
    {
        int wheels = 0;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    } parent;
    FigureComponent figure;
    parent.addAndMakeVisible (figure);

    // A sideways wheel (deltaY 0) does not zoom and is passed on to the parent.
    figure.mouseWheelMove (mouseAt (figure, 300, 200), wheel (0.0f, notch));
    EXPECT_EQ (parent.wheels, 1);
    EXPECT_EQ (figure.zoomX, 1.0);

    figure.mouseWheelMove (mouseAt (figure, 300, 200), wheel (notch));
    EXPECT_EQ (parent.wheels, 1) << "the figure keeps the wheel it zooms with";
}

TEST (FigureDoubleClick, ShowsTheWholeOfTheLimitsAgain)
{
    test::FigureLookAndFeel lookAndFeel;
    const auto drawn = [&lookAndFeel] (FigureComponent& f)
    {
        f.setLookAndFeel (&lookAndFeel);
        f.plot ({ 0, 2, 5, 10 }, { -1, 0.8, -0.3, 1 }, juce::Colour (0xffff0000));
        f.axis (0, 10, -1, 1);
        auto image = test::paintComponent (f);
        f.setLookAndFeel (nullptr);
        return image;
    };

    FigureComponent untouched;
    const auto expected = drawn (untouched);

    FigureComponent figure;
    // Four notches zoom in; the drag up and to the left then makes the pan negative.
    figure.mouseWheelMove (mouseAt (figure, 200, 100), wheel (4 * notch));
    drag (figure, 300, 200, 250, 150);
    ASSERT_GT (figure.zoomX, 1.0);
    ASSERT_LT (figure.panX, 0.0);

    figure.mouseDoubleClick (mouseAt (figure, 400, 300, 2));
    EXPECT_EQ (figure.zoomX, 1.0);
    EXPECT_EQ (figure.zoomY, 1.0);
    EXPECT_EQ (figure.panX, 0.0);
    EXPECT_EQ (figure.panY, 0.0);

    // Comparing every pixel with a figure that was never zoomed shows the reset leaves nothing of
    // the zoomed view behind in painting.
    const auto image = drawn (figure);
    int differing = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            differing += image.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0) << "the picture is that of a figure never zoomed";
}

} // namespace
} // namespace kelvo
