// The channel bar of the main window: channels added, duplicated, renamed,
// removed and given the shown channel's settings through the modal seam,
// each one undoable step; switching shows each channel's own settings; a
// project of several channels opens and saves back unchanged.
#include "app/CommandIDs.h"
#include "io/ProjectFile.h"
#include "MainComponentFixture.h"

namespace kelvo::test
{

namespace
{
// A channel with a small measurement of its own and the given filter window.
DesignDocument channelDesign (const char* measurement, double level, int filterWindow)
{
    DesignDocument design;
    auto& in = design.inputData;
    in.fileName = measurement;
    in.fi = Matrix { 20.0, 1000.0, 20000.0 };
    in.mag_i = Matrix { level, 2.0 * level, level };
    in.phi_i = Matrix { 0.0, 0.0, 0.0 };
    design.filterResponse.windowType = filterWindow;
    return design;
}

Project threeChannels()
{
    Project project;
    project.channels = { { "Left", channelDesign ("/m/left.frd", 1.0, WindowType::hann) },
                         { "Right", channelDesign ("/m/right.frd", 0.5, WindowType::hannHalf) },
                         { "Sub", channelDesign ("/m/sub.frd", 0.25, WindowType::none) } };
    return project;
}

juce::StringArray tabNames (ChannelBar& bar)
{
    return bar.getTabs().getTabNames();
}
} // namespace

class ChannelBarTest : public MainComponentTest
{
protected:
    ChannelBar& bar() { return main->getChannelBar(); }
    DesignComponent& panel() { return main->getDesignComponent(); }

    // Answers the next name question with name (OK), or cancels it.
    void answerName (const juce::String& name)
    {
        scripted.onDialog = [name] (juce::Component& content, const juce::String&)
        {
            auto* box = dynamic_cast<juce::TextEditor*> (content.findChildWithID ("name"));
            if (box == nullptr)
                for (auto* child : content.getChildren())
                    if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                        box = editor;
            EXPECT_NE (box, nullptr);
            if (box == nullptr)
                return 0;
            box->setText (name);
            return 1;
        };
    }

    juce::File openThreeChannels()
    {
        const auto file = folder.getChildFile ("system.firProj");
        EXPECT_FALSE (ProjectFile::save (threeChannels(), file).has_value());
        main->openFile (file);
        return file;
    }
};

TEST_F (ChannelBarTest, AThreeChannelProjectOpensWithItsTabsAndSavesBackUnchanged)
{
    const auto file = openThreeChannels();
    EXPECT_EQ (tabNames (bar()), juce::StringArray ({ "Left", "Right", "Sub" }));
    EXPECT_EQ (bar().getTabs().getCurrentTabIndex(), 0);
    EXPECT_FALSE (main->getHistory().hasUnsavedChanges());

    // Looking at every channel changes nothing to save.
    bar().getTabs().setCurrentTabIndex (2);
    bar().getTabs().setCurrentTabIndex (1);
    EXPECT_FALSE (main->getHistory().hasUnsavedChanges());

    const auto copy = folder.getChildFile ("copy.firProj");
    scripted.fileAnswers.push_back (copy);
    perform (fileSaveAs);
    EXPECT_EQ (copy.loadFileAsString(), file.loadFileAsString());
    EXPECT_TRUE (scripted.messages.empty());
}

TEST_F (ChannelBarTest, SwitchingShowsEachChannelsOwnSettingsAndMeasurement)
{
    openThreeChannels();
    EXPECT_EQ (panel().comboBoxWindowFilter.getSelectedId(), WindowType::hann);
    EXPECT_EQ (panel().labelInputFile.getText(), "/m/left.frd");

    bar().getTabs().setCurrentTabIndex (1);
    EXPECT_EQ (panel().selectedChannel(), 1u);
    EXPECT_EQ (panel().comboBoxWindowFilter.getSelectedId(), WindowType::hannHalf);
    EXPECT_EQ (panel().labelInputFile.getText(), "/m/right.frd");
    EXPECT_EQ (panel().design.inputData.fileName, "/m/right.frd");

    // A change on the shown channel stays with it.
    panel().comboBoxWindowFilter.setSelectedId (WindowType::none, juce::sendNotificationSync);
    EXPECT_TRUE (main->getHistory().hasUnsavedChanges());
    bar().getTabs().setCurrentTabIndex (0);
    EXPECT_EQ (panel().comboBoxWindowFilter.getSelectedId(), WindowType::hann);
    bar().getTabs().setCurrentTabIndex (1);
    EXPECT_EQ (panel().comboBoxWindowFilter.getSelectedId(), WindowType::none);
}

TEST_F (ChannelBarTest, AddRenameAndRemoveAskThroughTheModalSeamAndRefuseBadNames)
{
    EXPECT_EQ (tabNames (bar()), juce::StringArray ({ "Main" }));
    panel().comboBoxWindowFilter.setSelectedId (WindowType::hann, juce::sendNotificationSync);
    main->getHistory().markSaved();

    // Removing the only channel is refused with a message.
    bar().removeChannel();
    ASSERT_EQ (scripted.messages.size(), 1u);
    EXPECT_TRUE (scripted.messages[0].text.contains ("last one"));
    EXPECT_EQ (tabNames (bar()).size(), 1);

    // Add: the first channel's settings, nothing measured, shown at once.
    answerName ("Right");
    bar().addChannel();
    EXPECT_EQ (tabNames (bar()), juce::StringArray ({ "Main", "Right" }));
    EXPECT_EQ (panel().selectedChannel(), 1u);
    EXPECT_EQ (panel().comboBoxWindowFilter.getSelectedId(), WindowType::hann);
    EXPECT_TRUE (panel().design.inputData.fileName.empty());
    EXPECT_TRUE (main->getHistory().hasUnsavedChanges());
    EXPECT_TRUE (main->getWindowTitle().startsWith ("*"));

    // A name another channel has, or none, is refused and changes nothing.
    for (const auto* refused : { "Main", "  " })
    {
        scripted.messages.clear();
        answerName (refused);
        bar().renameChannel();
        EXPECT_EQ (scripted.messages.size(), 1u) << refused;
        EXPECT_EQ (tabNames (bar()), juce::StringArray ({ "Main", "Right" }));
        answerName (refused);
        bar().addChannel();
        EXPECT_EQ (tabNames (bar()).size(), 2) << refused;
    }

    answerName ("Left");
    panel().selectChannel (0);
    bar().renameChannel();
    EXPECT_EQ (tabNames (bar()), juce::StringArray ({ "Left", "Right" }));

    // A cancelled question changes nothing.
    scripted.onDialog = [] (juce::Component&, const juce::String&) { return 0; };
    bar().addChannel();
    bar().renameChannel();
    EXPECT_EQ (tabNames (bar()), juce::StringArray ({ "Left", "Right" }));

    // Remove takes the shown channel away (Undo brings it back).
    bar().removeChannel();
    EXPECT_EQ (tabNames (bar()), juce::StringArray ({ "Right" }));
    EXPECT_EQ (panel().selectedChannel(), 0u);
}

TEST_F (ChannelBarTest, CopySettingsGivesEveryChannelTheShownSettingsButKeepsTheirMeasurements)
{
    openThreeChannels();
    panel().design.targetResponse.limitBoost = 3.0;
    panel().recompute (true);

    bar().copySettingsToAllChannels();

    Project copied;
    ASSERT_FALSE (ProjectFile::read (copied, panel().projectText(), {}).has_value());
    const char* measurements[] = { "/m/left.frd", "/m/right.frd", "/m/sub.frd" };
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto& design = copied.channels[i].design;
        EXPECT_EQ (design.filterResponse.windowType, WindowType::hann) << i;
        EXPECT_EQ (design.targetResponse.limitBoost, 3.0) << i;
        EXPECT_EQ (design.inputData.fileName, measurements[i]) << i;
    }
    EXPECT_EQ (copied.channels[2].design.inputData.mag_i, (Matrix { 0.25, 0.5, 0.25 }));

    // Shown on switching, without a step of its own.
    bar().getTabs().setCurrentTabIndex (1);
    EXPECT_EQ (panel().comboBoxWindowFilter.getSelectedId(), WindowType::hann);
}

TEST_F (ChannelBarTest, EveryChannelChangeIsOneUndoStep)
{
    const auto original = panel().projectText();

    answerName ("Sub");
    bar().addChannel();
    answerName ("Woofer");
    bar().renameChannel();
    EXPECT_EQ (tabNames (bar()), juce::StringArray ({ "Main", "Woofer" }));

    perform (editUndo);
    EXPECT_EQ (tabNames (bar()), juce::StringArray ({ "Main", "Sub" }));
    EXPECT_EQ (panel().selectedChannel(), 1u);
    perform (editUndo);
    EXPECT_EQ (tabNames (bar()), juce::StringArray ({ "Main" }));
    EXPECT_EQ (panel().projectText(), original);
    EXPECT_FALSE (main->getHistory().hasUnsavedChanges());

    perform (editRedo);
    perform (editRedo);
    EXPECT_EQ (tabNames (bar()), juce::StringArray ({ "Main", "Woofer" }));
    EXPECT_TRUE (main->getHistory().hasUnsavedChanges());
}

} // namespace kelvo::test

namespace kelvo::test
{

TEST_F (ChannelBarTest, OverlayChannelsAddsTheOtherChannelsCorrectedLevelsToTheResultPlot)
{
    auto& result = main->getFigureGrid().getFigure (5);
    const int alone = result.getNumCurves();

    // One channel: nothing to overlay.
    perform (viewOverlayChannels);
    EXPECT_EQ (result.getNumCurves(), alone);
    perform (viewOverlayChannels);

    openThreeChannels();
    const int shown = result.getNumCurves();
    perform (viewOverlayChannels);
    EXPECT_EQ (result.getNumCurves(), shown + 2);
    bar().getTabs().setCurrentTabIndex (2);
    EXPECT_EQ (result.getNumCurves(), shown + 2);
    perform (viewOverlayChannels);
    EXPECT_EQ (result.getNumCurves(), shown);
}

} // namespace kelvo::test
