// The design panel keeps the filter whole through ordinary changes: a new IR
// length scales both windows with the buffer, Minimum Phase Design takes a
// Hann filter window along to the filter's new time origin, each change is
// undoable, and a window that cuts into the filter is named in the summary.
#include "DesignComponentFixture.h"

#include "app/DesignHistory.h"
#include "design/DesignIds.h"

namespace kelvo::test
{
namespace
{

class PanelTimeSettings : public DesignPanelTest
{
protected:
    void openExample (int filterWindow)
    {
        ASSERT_TRUE (panel.loadProject (juce::File (KELVO_SOURCE_DIR).getChildFile ("examples/two_way_flat.firProj")));
        ASSERT_TRUE (scripted.messages.empty());
        panel.comboBoxWindowFilter.setSelectedId (filterWindow, juce::sendNotificationSync);
        ASSERT_EQ (panel.design.filterResponse.windowType, filterWindow);
    }

    void chooseIrLength (std::uint64_t nfft)
    {
        panel.comboBoxNfft.setText (juce::String (nfft), juce::sendNotificationSync);
        ASSERT_EQ (panel.design.nfft, nfft);
    }

    void switchMinimumPhase (bool on)
    {
        panel.toggleMinimumPhase.setToggleState (on, juce::sendNotificationSync);
        ASSERT_EQ (panel.design.filterResponse.minimumPhase, on);
    }
};

TEST_F (PanelTimeSettings, IrLengthAndMinimumPhaseKeepTheFilterWhole)
{
    // Each step from the one before; "min" switches Minimum Phase Design.
    const struct
    {
        const char* step;
        std::uint64_t nfft;     // 0: Minimum Phase Design switched instead
        bool minimumPhase;
    } steps[] = {
        { "16384", 16384, false }, { "65536", 65536, false }, { "min on at 65536", 0, true },
        { "4096", 4096, true },    { "min off at 4096", 0, false }, { "16384 again", 16384, false },
        { "4096 again", 4096, false },
    };

    for (const int window : { WindowType::hann, WindowType::hannHalf })
    {
        SCOPED_TRACE (window == WindowType::hann ? "Hann" : "Hann 50%");
        openExample (window);
        const double designPeakDb = panel.filterSummary.peakGainDb;
        EXPECT_LT (panel.filterSummary.windowLossDb, windowLossWarningDb);

        for (const auto& s : steps)
        {
            if (s.nfft != 0)
                chooseIrLength (s.nfft);
            else
                switchMinimumPhase (s.minimumPhase);
            EXPECT_NEAR (panel.filterSummary.peakGainDb, designPeakDb, 2.0) << s.step;
            EXPECT_LT (panel.filterSummary.windowLossDb, windowLossWarningDb) << s.step;
            EXPECT_EQ (panel.labelWindowLoss.getText(), "") << s.step;
            EXPECT_EQ (panel.sliderWindowShiftFilter.getValue(), panel.design.filterResponse.windowShift) << s.step;
            EXPECT_EQ (panel.sliderWindowLengthFilter.getValue(),
                       static_cast<double> (panel.design.filterResponse.windowLength)) << s.step;
        }

        // Back at the saved settings: the windows are where the file has them.
        EXPECT_EQ (panel.design.filterResponse.windowShift, -148);
        EXPECT_EQ (panel.design.filterResponse.windowLength, 4096u);
        EXPECT_EQ (panel.design.inputData.windowLength, 4096u);
    }
}

TEST_F (PanelTimeSettings, TheWindowsFollowTheBufferAndUndoPutsThemBack)
{
    openExample (WindowType::hann);
    DesignHistory history (panel);

    chooseIrLength (65536);
    EXPECT_EQ (panel.design.filterResponse.windowShift, -148 * 16);
    EXPECT_EQ (panel.design.filterResponse.windowLength, 65536u);
    EXPECT_EQ (panel.design.inputData.windowLength, 65536u);
    EXPECT_EQ (panel.labelWindowShiftTimeFilter.getText(), "-49.33 ms");

    switchMinimumPhase (true);
    EXPECT_EQ (panel.design.filterResponse.windowShift, -148 * 16 - 32768);
    EXPECT_EQ (panel.sliderWindowShiftFilter.getValue(), -148.0 * 16 - 32768);

    ASSERT_TRUE (history.undo());
    EXPECT_FALSE (panel.design.filterResponse.minimumPhase);
    EXPECT_EQ (panel.design.filterResponse.windowShift, -148 * 16);
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (panel.design.nfft, 4096u);
    EXPECT_EQ (panel.design.filterResponse.windowShift, -148);
    EXPECT_EQ (panel.design.inputData.windowLength, 4096u);
}

TEST_F (PanelTimeSettings, AWindowThatCutsIntoTheFilterIsNamedInTheWarningColour)
{
    openExample (WindowType::hann);
    EXPECT_EQ (panel.labelWindowLoss.getText(), "");

    // A window that ends long before the filter's main peak at n/2.
    panel.sliderWindowLengthFilter.setValue (1000.0, juce::sendNotificationSync);
    panel.sliderWindowShiftFilter.setValue (0.0, juce::sendNotificationSync);
    const double loss = panel.filterSummary.windowLossDb;
    EXPECT_GT (loss, 20.0);
    EXPECT_EQ (panel.labelWindowLoss.getText(), "Window removes " + juce::String (loss, 1) + " dB");
    EXPECT_EQ (panel.labelWindowLoss.findColour (juce::Label::textColourId), juce::Colour (palette::warning));

    // Put back over the peak: the warning goes.
    panel.sliderWindowShiftFilter.setValue (1500.0, juce::sendNotificationSync);
    EXPECT_LT (panel.filterSummary.windowLossDb, windowLossWarningDb);
    EXPECT_EQ (panel.labelWindowLoss.getText(), "");
}

} // namespace
} // namespace kelvo::test
