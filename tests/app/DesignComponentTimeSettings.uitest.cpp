// The design panel keeps the filter whole through ordinary changes: a new IR
// length scales both windows with the buffer, Minimum Phase Design takes a
// Hann filter window along to the filter's new time origin, each change is
// undoable, and a window that cuts into the filter is named in the summary.
#include "DesignComponentFixture.h"

#include "app/DesignHistory.h"
#include "design/DesignIds.h"
#include "design/FilterSummary.h"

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

    // The peak gain the design asks for at its present settings: that of the
    // filter before the window. A longer IR length resolves the measurement
    // more finely, so this grows with it (6.9 dB at 4096 taps, 8 dB at 65536).
    double designedPeakGainDb() const
    {
        const auto& filter = panel.design.filterResponse;
        return summariseFilter (filter.impulseResponse, panel.design.fs, filter.minimumPhase).peakGainDb;
    }

    void switchMinimumPhase (bool on)
    {
        panel.toggleMinimumPhase.setToggleState (on, juce::sendNotificationSync);
        ASSERT_EQ (panel.design.filterResponse.minimumPhase, on);
    }
};

TEST_F (PanelTimeSettings, IrLengthAndMinimumPhaseKeepTheFilterWhole)
{
    // At each IR length in turn the filter window leaves the filter the
    // design asks for (its peak gain within 2 dB of the unwindowed filter's,
    // at most 1 dB of its energy removed); switching Minimum Phase Design
    // there keeps the peak gain within 2 dB and the window on the filter,
    // and switching it off again puts the window back.
    for (const int window : { WindowType::hann, WindowType::hannHalf })
    {
        SCOPED_TRACE (window == WindowType::hann ? "Hann" : "Hann 50%");
        openExample (window);

        for (const std::uint64_t nfft : { 4096u, 16384u, 65536u, 4096u })
        {
            SCOPED_TRACE (nfft);
            chooseIrLength (nfft);
            const double peakDb = panel.filterSummary.peakGainDb;
            const auto shift = panel.design.filterResponse.windowShift;
            EXPECT_NEAR (peakDb, designedPeakGainDb(), 2.0);
            EXPECT_LT (panel.filterSummary.windowLossDb, windowLossWarningDb);

            switchMinimumPhase (true);
            EXPECT_NEAR (panel.filterSummary.peakGainDb, peakDb, 2.0) << "minimum phase";
            EXPECT_LT (panel.filterSummary.windowLossDb, windowLossWarningDb) << "minimum phase";
            EXPECT_TRUE (panel.labelFilterNote.getText().startsWith ("Latency ")) << "minimum phase";
            EXPECT_EQ (panel.sliderWindowShiftFilter.getValue(), panel.design.filterResponse.windowShift);

            switchMinimumPhase (false);
            EXPECT_EQ (panel.design.filterResponse.windowShift, shift);
            EXPECT_EQ (panel.filterSummary.peakGainDb, peakDb);
        }

        // Back at the saved IR length: the windows are where the file has them.
        EXPECT_EQ (panel.design.filterResponse.windowShift, -148);
        EXPECT_EQ (panel.design.filterResponse.windowLength, 4096u);
        EXPECT_EQ (panel.design.inputData.windowLength, 4096u);
        EXPECT_EQ (panel.sliderWindowLengthFilter.getValue(), 4096.0);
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
    EXPECT_TRUE (panel.labelFilterNote.getText().startsWith ("Latency ")) << panel.labelFilterNote.getText();

    // A window that ends long before the filter's main peak at n/2.
    panel.sliderWindowLengthFilter.setValue (1000.0, juce::sendNotificationSync);
    panel.sliderWindowShiftFilter.setValue (0.0, juce::sendNotificationSync);
    const double loss = panel.filterSummary.windowLossDb;
    EXPECT_GT (loss, 20.0);
    EXPECT_EQ (panel.labelFilterNote.getText(), "Window removes " + juce::String (loss, 1) + " dB");
    EXPECT_EQ (panel.labelFilterNote.findColour (juce::Label::textColourId), juce::Colour (palette::warning));
    // Whole, at the panel's smallest width.
    panel.setSize (DesignComponent::minimumWidth, panel.getHeight());
    const auto border = panel.labelFilterNote.getBorderSize().getLeftAndRight();
    EXPECT_LE (panel.labelFilterNote.getFont().getStringWidthFloat (panel.labelFilterNote.getText()),
               (float) (panel.labelFilterNote.getWidth() - border));

    // Put back over the peak: the warning goes.
    panel.sliderWindowShiftFilter.setValue (1500.0, juce::sendNotificationSync);
    EXPECT_LT (panel.filterSummary.windowLossDb, windowLossWarningDb);
    EXPECT_TRUE (panel.labelFilterNote.getText().startsWith ("Latency ")) << panel.labelFilterNote.getText();
    EXPECT_NE (panel.labelFilterNote.findColour (juce::Label::textColourId), juce::Colour (palette::warning));
}

} // namespace
} // namespace kelvo::test
