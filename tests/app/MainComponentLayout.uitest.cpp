// The main window's layout from its minimum size up: the design panel keeps
// the width at which its controls stand apart, scrolls when the window is
// shorter than its controls, and takes its share of the window again when
// the window grows.
#include "MainComponentFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo
{
namespace
{

using test::MainComponentTest;

// The panel's controls: every child but the three group boxes.
std::vector<juce::Component*> controlsOf (DesignComponent& panel)
{
    std::vector<juce::Component*> controls;
    for (auto* child : panel.getChildren())
        if (dynamic_cast<juce::GroupComponent*> (child) == nullptr)
            controls.push_back (child);
    return controls;
}

// A label's text must fit the part of its bounds that lies inside the panel.
void expectTextFits (juce::Label& label, int panelWidth)
{
    const auto visible = label.getBounds().getIntersection ({ 0, 0, panelWidth, 100000 });
    // A label squeezes its text down to its minimum horizontal scale before
    // it cuts it.
    const auto scale = label.getMinimumHorizontalScale() > 0.0f ? label.getMinimumHorizontalScale()
                                                                 : juce::Font::getDefaultMinimumHorizontalScaleFactor();
    const auto textWidth = label.getFont().getStringWidthFloat (label.getText().trim()) * scale;
    EXPECT_LE (textWidth, (float) (visible.getWidth() - label.getBorderSize().getLeftAndRight()))
        << label.getName() << " \"" << label.getText() << "\" is cut off";
}

// A toggle button's text must fit beside its tick box in its font's full
// width (the look and feel squeezes a longer one).
void expectToggleTextFits (juce::ToggleButton& button)
{
    const auto fontSize = juce::jmin (15.0f, (float) button.getHeight() * 0.75f);
    const auto room = button.getWidth() - juce::roundToInt (fontSize * 1.1f) - 10 - 2;
    EXPECT_LE (juce::Font (fontSize).getStringWidthFloat (button.getButtonText()), (float) room)
        << button.getName() << " \"" << button.getButtonText() << "\" is squeezed";
}

void expectPanelShowsEverything (MainComponent& main, const std::string& size)
{
    auto& viewport = main.getDesignViewport();
    auto& panel = main.getDesignComponent();
    SCOPED_TRACE (size);

    EXPECT_GE (panel.getWidth(), DesignComponent::minimumWidth);
    EXPECT_LE (panel.getWidth(), viewport.getWidth());
    EXPECT_GE (panel.getHeight(), DesignComponent::minimumHeight);
    EXPECT_EQ (viewport.getViewedComponent(), &panel);

    // Every control lies within the panel, so scrolling reaches it, and no
    // two controls cover each other.
    const auto controls = controlsOf (panel);
    for (auto* c : controls)
    {
        EXPECT_TRUE (c->isVisible()) << c->getName();
        EXPECT_GE (c->getX(), 0) << c->getName();
        EXPECT_LT (c->getX(), panel.getWidth()) << c->getName();
        EXPECT_LE (c->getBottom(), panel.getHeight()) << c->getName();
        if (auto* label = dynamic_cast<juce::Label*> (c))
            expectTextFits (*label, panel.getWidth());
        if (auto* toggle = dynamic_cast<juce::ToggleButton*> (c))
            expectToggleTextFits (*toggle);
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE (controls[i]->getBounds().intersects (controls[j]->getBounds()))
                << controls[i]->getName() << " overlaps " << controls[j]->getName();

    // Scrolled to the end, the last row shows whole.
    viewport.setViewPosition (0, panel.getHeight());
    const auto lastRow = viewport.getLocalArea (&panel, panel.toggleButtonUnwarp.getBounds());
    EXPECT_TRUE (viewport.getLocalBounds().contains (lastRow)) << lastRow.toString().toStdString();
    viewport.setViewPosition (0, 0);

    // The plots keep room for their axes.
    for (int i = 0; i < FigureGridComponent::numFigures; ++i)
    {
        const auto& figure = main.getFigureGrid().getFigure (i);
        EXPECT_GE (figure.plotAreaWidth(), 60.0) << "figure " << i + 1;
        EXPECT_GE (figure.plotAreaHeight(), 96.0) << "figure " << i + 1 << ": 12 px per level label";
    }
}

TEST_F (MainComponentTest, FromTheMinimumSizeUpEveryControlAndPlotShows)
{
    struct Size { int width, height; };
    for (const auto s : { Size { MainComponent::minimumWidth, MainComponent::minimumHeight }, Size { 700, 500 },
                          Size { 800, 600 }, Size { 1024, 768 }, Size { 1920, 1080 } })
    {
        main->setSize (s.width, s.height);
        expectPanelShowsEverything (*main, std::to_string (s.width) + " x " + std::to_string (s.height));
    }

    // The IR length that makes the longest time labels, first with the
    // default lengths and shifts, then with each at the end of its range.
    auto& panel = main->getDesignComponent();
    panel.comboBoxNfft.setSelectedId (12, juce::sendNotificationSync);
    main->setSize (MainComponent::minimumWidth, MainComponent::minimumHeight);
    expectPanelShowsEverything (*main, "minimum size at IR 65536");

    panel.comboBoxWindow.setSelectedId (2, juce::sendNotificationSync);
    for (auto* slider : { &panel.sliderShift, &panel.sliderWindowShiftFilter })
        slider->setValue (slider->getMinimum(), juce::sendNotificationSync);
    for (auto* slider : { &panel.sliderWindowLength, &panel.sliderWindowLengthFilter })
        slider->setValue (slider->getMaximum(), juce::sendNotificationSync);
    ASSERT_EQ (panel.labelWindowLengthTimeFilter.getText(), "1365.33 ms");
    ASSERT_EQ (panel.labelWindowShiftTimeFilter.getText(), "-1365.33 ms");
    expectPanelShowsEverything (*main, "minimum size at IR 65536, longest windows and shifts");
}

TEST_F (MainComponentTest, DesignPanelScrollsOnlyWhenShorterThanItsControls)
{
    auto& viewport = main->getDesignViewport();

    main->setSize (1024, 768);
    EXPECT_FALSE (viewport.getVerticalScrollBar().isVisible());
    EXPECT_EQ (main->getDesignComponent().getWidth(), viewport.getWidth());

    main->setSize (1024, 500);
    EXPECT_TRUE (viewport.getVerticalScrollBar().isVisible());
    EXPECT_EQ (main->getDesignComponent().getWidth(), viewport.getWidth() - viewport.getScrollBarThickness());
    EXPECT_FALSE (viewport.getHorizontalScrollBar().isVisible());

    main->setSize (1024, 768);
    EXPECT_FALSE (viewport.getVerticalScrollBar().isVisible());
    EXPECT_EQ (main->getDesignComponent().getWidth(), viewport.getWidth());
}

TEST_F (MainComponentTest, DesignPanelTakesItsShareAgainWhenTheWindowGrows)
{
    auto& viewport = main->getDesignViewport();
    const auto atStart = viewport.getWidth();

    // Down to the minimum and back: the panel comes back as it was.
    main->setSize (MainComponent::minimumWidth, 768);
    EXPECT_EQ (viewport.getWidth(), DesignComponent::minimumWidth + MainComponent::panelScrollBarThickness);
    main->setSize (1024, 768);
    EXPECT_EQ (viewport.getWidth(), atStart);

    // The bar dragged until the panel is at its narrowest, then the window
    // twice as wide: the panel keeps its share of the window.
    auto& bar = main->getResizerBar();
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent down (source, {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &bar, &bar, now, {}, now, 1, false);
    const juce::MouseEvent move (source, { 5000.0f, 0.0f }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &bar, &bar, now, {}, now, 1, true);
    bar.mouseDown (down);
    bar.mouseDrag (move);
    bar.mouseUp (move);
    const auto narrowest = viewport.getWidth();
    ASSERT_EQ (narrowest, DesignComponent::minimumWidth + MainComponent::panelScrollBarThickness);

    main->setSize (2048, 768);
    EXPECT_NEAR (viewport.getWidth(), narrowest * 2036.0 / 1012.0, 3.0);
    EXPECT_EQ (viewport.getRight(), 2048 - 6);
}

} // namespace
} // namespace kelvo
