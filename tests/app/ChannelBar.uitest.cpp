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
    // Three frequency points are enough for a measurement; level scales the magnitudes so each
    // channel's data can be told apart.
    DesignDocument design;
    auto& in = design.inputData;
    in.fileName = measurement;
    in.fi = Matrix { 20.0, 1000.0, 20000.0 };
    in.mag_i = Matrix { level, 2.0 * level, level };
    in.phi_i = Matrix { 0.0, 0.0, 0.0 };
    design.filterResponse.windowType = filterWindow;
    return design;
}

// Each channel has a different window type, so the combo box shows which channel's settings are on
// screen.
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
        // Finds the editor with the ID "name", or else the last editor among the content's direct
        // children. Returning 1 accepts the dialog and 0 cancels it.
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
        // An empty result means the save succeeded; the file on disk then serves as the reference
        // for saving back.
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
    // The next file question is answered with copy instead of a chooser.
    scripted.fileAnswers.push_back (copy);
    perform (fileSaveAs);
    // A byte-for-byte match shows that opening and saving loses and reorders nothing.
    EXPECT_EQ (copy.loadFileAsString(), file.loadFileAsString());
    EXPECT_TRUE (scripted.messages.empty());
}

TEST_F (ChannelBarTest, SwitchingShowsEachChannelsOwnSettingsAndMeasurement)
{
    openThreeChannels();
    // The project opens on its first tab, Left.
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
    // A fresh main window starts with one channel named "Main".
    EXPECT_EQ (tabNames (bar()), juce::StringArray ({ "Main" }));
    // Hann is set and the state marked saved so a new channel's copied settings can be seen and
    // any later change shows as unsaved.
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
    // The leading asterisk in the title marks unsaved changes.
    EXPECT_TRUE (main->getWindowTitle().startsWith ("*"));

    // A name another channel has, or none, is refused and changes nothing.
    for (const auto* refused : { "Main", "  " })
    {
        scripted.messages.clear();
        answerName (refused);
        bar().renameChannel();
        // Each refused rename tells the user once, and the tabs stay as they were.
        EXPECT_EQ (scripted.messages.size(), 1u) << refused;
        EXPECT_EQ (tabNames (bar()), juce::StringArray ({ "Main", "Right" }));
        answerName (refused);
        bar().addChannel();
        EXPECT_EQ (tabNames (bar()).size(), 2) << refused;
    }

    answerName ("Left");
    // Shows the first channel so the rename applies to "Main".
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
    // The limit is set on the design directly; recompute (true) makes the panel take it up before
    // the copy.
    panel().design.targetResponse.limitBoost = 3.0;
    panel().recompute (true);

    bar().copySettingsToAllChannels();

    Project copied;
    // The project is read back from the panel's own text, so the check covers every channel, not
    // only the shown one.
    ASSERT_FALSE (ProjectFile::read (copied, panel().projectText(), {}).has_value());
    const char* measurements[] = { "/m/left.frd", "/m/right.frd", "/m/sub.frd" };
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto& design = copied.channels[i].design;
        EXPECT_EQ (design.filterResponse.windowType, WindowType::hann) << i;
        EXPECT_EQ (design.targetResponse.limitBoost, 3.0) << i;
        EXPECT_EQ (design.inputData.fileName, measurements[i]) << i;
    }
    // Sub's magnitudes are those channelDesign built at level 0.25, untouched by the copy.
    EXPECT_EQ (copied.channels[2].design.inputData.mag_i, (Matrix { 0.25, 0.5, 0.25 }));

    // Shown on switching, without a step of its own.
    bar().getTabs().setCurrentTabIndex (1);
    EXPECT_EQ (panel().comboBoxWindowFilter.getSelectedId(), WindowType::hann);
}

TEST_F (ChannelBarTest, EveryChannelChangeIsOneUndoStep)
{
    // Text of the untouched single-channel project, to compare with after undoing everything.
    const auto original = panel().projectText();

    answerName ("Sub");
    bar().addChannel();
    answerName ("Woofer");
    bar().renameChannel();
    EXPECT_EQ (tabNames (bar()), juce::StringArray ({ "Main", "Woofer" }));

    // Undoing the rename restores "Sub" and keeps the same channel shown.
    perform (editUndo);
    EXPECT_EQ (tabNames (bar()), juce::StringArray ({ "Main", "Sub" }));
    EXPECT_EQ (panel().selectedChannel(), 1u);
    perform (editUndo);
    EXPECT_EQ (tabNames (bar()), juce::StringArray ({ "Main" }));
    // Two undos bring back the exact starting text and the saved state.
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
    // Figure 5 is the result plot; alone counts its curves with no overlay.
    auto& result = main->getFigureGrid().getFigure (5);
    const int alone = result.getNumCurves();

    // One channel: nothing to overlay.
    perform (viewOverlayChannels);
    EXPECT_EQ (result.getNumCurves(), alone);
    perform (viewOverlayChannels);

    openThreeChannels();
    const int shown = result.getNumCurves();
    perform (viewOverlayChannels);
    // One curve each for the two channels that are not shown.
    EXPECT_EQ (result.getNumCurves(), shown + 2);
    bar().getTabs().setCurrentTabIndex (2);
    // Showing Sub instead still overlays the other two.
    EXPECT_EQ (result.getNumCurves(), shown + 2);
    perform (viewOverlayChannels);
    EXPECT_EQ (result.getNumCurves(), shown);
}

} // namespace kelvo::test

#include "design/Recalculate.h"
#include "dialogs/DialogExportOptions.h"
#include "io/ChannelExport.h"
#include "io/SampleRateVariants.h"
#include "support/DesignFixtures.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace kelvo::test
{

namespace
{
// A channel of a system that arrives after delayMs, its magnitude corrected
// to flat, with a filter window that leaves it room for a delay.
ProjectChannel arriving (const char* name, double delayMs)
{
    auto design = designAt (4096);
    KnownSystem system;
    system.sections = { { IirType::peakingEq, 1200.0, 2.0, 6.0 } };
    // The arrival delay is given in milliseconds and stored in seconds.
    system.delaySeconds = delayMs / 1000.0;
    storeMeasurement (design, system, false, 300);
    design.inputData.fileName = std::string ("/m/") + name + ".frd";
    design.targetResponse.targetMagnitude = TargetMagnitude::flat;
    design.filterResponse.windowType = WindowType::hann;
    // A 2048-sample window shifted by 1024 leaves room for a delayed arrival.
    design.filterResponse.windowLength = 2048;
    design.filterResponse.windowShift = 1024;
    return { name, std::move (design) };
}

// Left arrives 1.5 ms (72 samples) before Right.
Project stereoPair()
{
    Project project;
    project.channels = { arriving ("Left", 1.0), arriving ("Right", 2.5) };
    return project;
}

juce::StringArray itemTexts (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    // Separators are skipped and ticked items get " [x]", so a test can check tick states by text
    // alone.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            texts.add (it.getItem().text + (it.getItem().isTicked ? " [x]" : ""));
    return texts;
}

DialogExportOptions& exportDialog (juce::Component& content)
{
    return dynamic_cast<DialogExportOptions&> (content);
}

int pressExport (DialogExportOptions& dialog)
{
    // Presses Export as a click would; the result is what the dialog asked its modal loop to
    // return.
    dialog.buttonClicked (&dialog.textButtonExport);
    return requestedDialogResult (dialog);
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}
} // namespace

TEST_F (ChannelBarTest, TheChannelsDelaysAreShownAndAligningIsOneUndoStep)
{
    const auto file = folder.getChildFile ("pair.firProj");
    ASSERT_FALSE (ProjectFile::save (stereoPair(), file).has_value());
    main->openFile (file);

    // What the program shows is what the export applies.
    auto expected = stereoPair();
    for (auto& c : expected.channels)
        recalculate (c.design);
    const auto delays = alignChannels (expected);
    // 1.5 ms at 48 samples per millisecond is 72 samples, given to Left as the earlier channel;
    // Right, the latest, gets none.
    EXPECT_NEAR (static_cast<double> (delays[0].delay), 72.0, 1.0);
    EXPECT_EQ (delays[1].delay, 0u);
    // Samples and milliseconds at 48 samples per ms to two decimals, e.g. 72 gives "72 samples
    // (1.50 ms)".
    const auto leftDelay = juce::String (static_cast<juce::int64> (delays[0].delay)) + " samples ("
                           + juce::String (static_cast<double> (delays[0].delay) / 48.0, 2) + " ms)";

    EXPECT_EQ (bar().channelTooltip (0), "Left: alignment delay " + leftDelay);
    EXPECT_EQ (bar().channelTooltip (1), "Right: alignment delay 0 samples");
    const auto menuTexts = itemTexts (bar().menu());
    EXPECT_TRUE (menuTexts.contains ("Align Channels [x]")) << menuTexts.joinIntoString ("|");
    EXPECT_TRUE (menuTexts.contains ("Left: " + leftDelay)) << menuTexts.joinIntoString ("|");
    EXPECT_TRUE (menuTexts.contains ("Right: 0 samples")) << menuTexts.joinIntoString ("|");

    // A change of the shown channel's arrival is seen: the delays follow it
    // (a minimum-phase filter has no delay of its own).
    panel().toggleMinimumPhase.setToggleState (true, juce::sendNotificationSync);
    EXPECT_NE (bar().channelTooltip (0), "Left: alignment delay " + leftDelay);

    // Undoing the toggle brings back the earlier delays.
    perform (editUndo);
    EXPECT_EQ (bar().channelTooltip (0), "Left: alignment delay " + leftDelay);

    // Turning alignment off is a saved setting: tooltips say "not aligned", the menu item is
    // unticked and the delay items go.
    bar().toggleAlignChannels();
    EXPECT_TRUE (main->getHistory().hasUnsavedChanges());
    EXPECT_EQ (bar().channelTooltip (0), "Left: not aligned");
    EXPECT_TRUE (itemTexts (bar().menu()).contains ("Align Channels"));
    EXPECT_FALSE (itemTexts (bar().menu()).contains ("Right: 0 samples"));
    EXPECT_TRUE (panel().projectText().contains ("\"alignChannels\": false"));

    // Undoing the toggle returns to the state as opened, which had no unsaved changes.
    perform (editUndo);
    EXPECT_FALSE (main->getHistory().hasUnsavedChanges());
    EXPECT_EQ (bar().channelTooltip (0), "Left: alignment delay " + leftDelay);

    // One channel: nothing to align, nothing told.
    panel().setProject (projectOf (arriving ("Main", 1.0).design), 0);
    EXPECT_EQ (bar().channelTooltip (0), "");
    EXPECT_FALSE (itemTexts (bar().menu()).contains ("Main: 0 samples"));
}

TEST_F (ChannelBarTest, ExportWritesTheChannelsTogetherAsTheStepChose)
{
    // The pair is shown with Right (index 1) on screen.
    panel().setProject (stereoPair(), 1);
    const auto wav = folder.getChildFile ("pair.wav");

    // The files the engine writes for the same request, to compare with.
    const auto reference = folder.getChildFile ("reference");
    reference.createDirectory();
    // Writes the same request through the export engine into a separate folder; a false result
    // means no error.
    const auto engineWrites = [&] (const ChannelExportRequest& request, const juce::String& name)
    {
        EXPECT_FALSE (panel().withProject ([&] (const Project& p) { return exportChannels (p, request, reference.getChildFile (name)); }));
    };

    // One WAV file of both channels, normalised together.
    juce::String alignment, gain;
    scripted.fileAnswers = { wav };
    // The channel layouts are offered, the stereo toggle is hidden, and the last item names the
    // shown channel. One WAV file of two channels is the default. The labels are recorded for
    // checks after the dialog closes.
    scripted.onDialog = [&] (juce::Component& content, const juce::String&)
    {
        auto& dialog = exportDialog (content);
        EXPECT_TRUE (dialog.comboBoxChannels.isVisible());
        EXPECT_FALSE (dialog.toggleStereo.isVisible());
        juce::StringArray layouts;
        for (int i = 0; i < dialog.comboBoxChannels.getNumItems(); ++i)
            layouts.add (dialog.comboBoxChannels.getItemText (i));
        EXPECT_EQ (layouts, (juce::StringArray { "All, in one file (a channel each)", "All, one file per channel", "Only \"Right\"" }));
        EXPECT_EQ (dialog.comboBoxChannels.getSelectedId(), static_cast<int> (ExportChannels::Layout::oneFile));
        EXPECT_EQ (dialog.labelFormat.getText(), "Format: WAV, 2 channels");
        alignment = dialog.labelAlignment.getText();
        gain = dialog.labelGain.getText();
        dialog.toggleNormalise.setToggleState (true, juce::sendNotificationSync);
        return pressExport (dialog);
    };
    panel().exportCoefficients();
    EXPECT_TRUE (scripted.messages.empty());
    // Only the start is checked, since the delay need only be near 72 samples.
    EXPECT_TRUE (alignment.startsWith ("Alignment delays: Left 7")) << alignment;
    EXPECT_TRUE (alignment.endsWith ("; Right 0 samples.")) << alignment;
    EXPECT_TRUE (gain.upToFirstOccurrenceOf ("\n", false, false).endsWith ("\")")) << gain;

    ChannelExportRequest request;
    // The same request as the dialog: float WAV with normalising on, as the toggle above chose.
    request.options = { CoefficientFormat::wavFloat32, true, {}, false };
    engineWrites (request, "pair.wav");
    // The program's file must equal the engine's to the byte.
    EXPECT_EQ (bytesOf (wav), bytesOf (reference.getChildFile ("pair.wav")));
    std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (wav.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 2u);

    // A file per channel, at two rates; the files there are listed first.
    const auto existing = folder.getChildFile ("pair_Left_96000.wav");
    ASSERT_TRUE (existing.replaceWithText ("old"));
    juce::String replaced;
    scripted.fileAnswers = { wav };
    scripted.onDialog = [&] (juce::Component& content, const juce::String&)
    {
        auto& dialog = exportDialog (content);
        for (std::size_t i = 0; i < dialog.toggleRates.size(); ++i)
            dialog.toggleRates[i]->setToggleState (i == 1 || i == 3, juce::sendNotificationSync);
        dialog.comboBoxChannels.setSelectedId (static_cast<int> (ExportChannels::Layout::filePerChannel), juce::sendNotificationSync);
        EXPECT_EQ (dialog.labelFormat.getText(), "Format: WAV, mono");
        replaced = dialog.labelReplaces.getText();
        return pressExport (dialog);
    };
    panel().exportForSeveralSampleRates();
    EXPECT_TRUE (scripted.messages.empty());
    EXPECT_EQ (replaced, "Replaces existing files:\npair_Left_96000.wav");
    // The second dialog did not turn normalising on; files are split per channel at both rates.
    request.options.normalise = false;
    request.split = true;
    request.rates = { 48000.0, 96000.0 };
    engineWrites (request, "pair.wav");
    // Split files are named base_channel_rate.wav.
    for (const auto* name : { "pair_Left_48000.wav", "pair_Right_48000.wav", "pair_Left_96000.wav", "pair_Right_96000.wav" })
        EXPECT_EQ (bytesOf (folder.getChildFile (name)), bytesOf (reference.getChildFile (name))) << name;

    // A text file holds one channel: the shown one alone, or one per channel.
    const auto text = folder.getChildFile ("right.txt");
    scripted.fileAnswers = { text };
    scripted.onDialog = [&] (juce::Component& content, const juce::String&)
    {
        auto& dialog = exportDialog (content);
        // For a text file the dialog starts on one file per channel, since a text file holds one
        // channel.
        EXPECT_EQ (dialog.comboBoxChannels.getSelectedId(), static_cast<int> (ExportChannels::Layout::filePerChannel));
        dialog.comboBoxChannels.setSelectedId (static_cast<int> (ExportChannels::Layout::shownChannel), juce::sendNotificationSync);
        return pressExport (dialog);
    };
    panel().exportCoefficients();
    EXPECT_TRUE (scripted.messages.empty());
    ChannelExportRequest right;
    right.options = { CoefficientFormat::text, false, {}, false };
    right.channel = "Right";
    engineWrites (right, "right.txt");
    EXPECT_EQ (text.loadFileAsString(), reference.getChildFile ("right.txt").loadFileAsString());
    // With the shown channel alone, no file is written for Left.
    EXPECT_FALSE (folder.getChildFile ("right_Left.txt").exists());
}

} // namespace kelvo::test

namespace kelvo::test
{

// The undo history writes only the shown channel anew after a change; what
// it takes over from its last snapshot must be what a whole writing gives,
// after every kind of change a user makes.
TEST_F (ChannelBarTest, TheHistoryRewritesOnlyTheShownChannelYetMissesNoChangeOfTheOthers)
{
    // The changes run in order, each on the state the last one left, so later ones act on an
    // edited project.
    openThreeChannels();
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "edit the shown channel", [&] { panel().comboBoxWindowFilter.setSelectedId (WindowType::none, juce::sendNotificationSync); } },
        { "show another channel", [&] { bar().getTabs().setCurrentTabIndex (2); } },
        { "change the IR length", [&] { panel().comboBoxNfft.setSelectedItemIndex (panel().comboBoxNfft.getSelectedItemIndex() + 1, juce::sendNotificationSync); } },
        { "copy settings", [&] { bar().copySettingsToAllChannels(); } },
        { "rename", [&] { answerName ("Centre"); bar().renameChannel(); } },
        { "add", [&] { answerName ("Sub 2"); bar().addChannel(); } },
        { "duplicate", [&] { answerName ("Sub 3"); bar().duplicateChannel(); } },
        { "remove", [&] { bar().removeChannel(); } },
        { "align", [&] { bar().toggleAlignChannels(); } },
        { "undo", [&] { perform (editUndo); } },
        { "undo again", [&] { perform (editUndo); } },
        { "redo", [&] { perform (editRedo); } },
    };
    for (const auto& [what, change] : changes)
    {
        // A full writing of the settings just before the change, used as the snapshot the next
        // writing takes over from.
        const auto before = panel().projectSettings();
        change();
        // Writing with before as the snapshot must equal writing everything afresh.
        EXPECT_EQ (panel().projectSettings (&before), panel().projectSettings()) << what;
    }
    EXPECT_TRUE (scripted.messages.empty());

    // Undo puts back every channel as it was, step by step.
    const auto original = panel().projectText();
    // Each slider change and the copy are one step each, three steps in all.
    panel().sliderWindowShiftFilter.setValue (panel().sliderWindowShiftFilter.getValue() + 10.0, juce::sendNotificationSync);
    const auto edited = panel().projectText();
    bar().copySettingsToAllChannels();
    panel().sliderWindowShiftFilter.setValue (panel().sliderWindowShiftFilter.getValue() + 10.0, juce::sendNotificationSync);
    perform (editUndo);
    perform (editUndo);
    // Two undos remove the second slider change and the copy, leaving the first edit.
    EXPECT_EQ (panel().projectText(), edited);
    perform (editUndo);
    EXPECT_EQ (panel().projectText(), original);
}

} // namespace kelvo::test
