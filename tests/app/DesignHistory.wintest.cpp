// Undo and redo of the design: each kind of change is one step, undo puts
// back exactly the filter the design had and recalculates once, and the
// unsaved-changes mark follows the position in the history.
#include "EditorFixture.h"

#include "app/CommandIDs.h"
#include "app/DialogTargetMagnitude.h"
#include "io/ProjectFile.h"

#include <functional>

namespace kelvo::test
{
namespace
{

// The arrow buttons of an IncDecButtons slider: the increment one first.
juce::Button& arrowOf (juce::Slider& slider, bool increment)
{
    std::vector<juce::Button*> arrows;
    for (auto* child : slider.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            arrows.push_back (button);
    EXPECT_EQ (arrows.size(), 2u);
    return *arrows.at (increment ? 0 : 1);
}

// A value typed into a slider's text box and confirmed.
void typeInto (juce::Slider& slider, const juce::String& text)
{
    for (auto* child : slider.getChildren())
        if (auto* box = dynamic_cast<juce::Label*> (child))
        {
            box->setText (text, juce::sendNotificationSync);
            return;
        }
    ADD_FAILURE() << "slider without a text box";
}

// A click of a slider's arrow, as the slider hears it.
void clickArrow (juce::Slider& slider, bool increment)
{
    auto& arrow = arrowOf (slider, increment);
    ASSERT_TRUE (arrow.onClick != nullptr);
    arrow.onClick();
}

class DesignHistoryTest : public EditorTest
{
protected:
    // A design whose filter every later change alters: a measurement, a flat
    // target with zero phase, a Hann filter window.
    void buildBaseDesign()
    {
        load (realMeasurement());
        ASSERT_EQ (design().inputData.fileName, realMeasurement().getFullPathName().toStdString());
        panel().comboBoxTargetMagnitude.setSelectedId (2, juce::sendNotificationSync);
        panel().comboBoxTargetPhase.setSelectedId (2, juce::sendNotificationSync);
        panel().comboBoxWindowFilter.setSelectedId (2, juce::sendNotificationSync);
        ASSERT_TRUE (scripted.messages.empty());
    }

    Matrix coefficients() { return design().filterResponse.coefficients; }

    // One change of each kind the user makes (see changeNames).
    void makeChange (int index)
    {
        auto& p = panel();
        switch (index)
        {
            case 0: clickArrow (p.sliderShift, true); break;
            case 1: typeInto (p.sliderWindowShiftFilter, "-300"); break;
            case 2: p.comboBoxTargetPhase.setSelectedId (3, juce::sendNotificationSync); break;
            case 3: p.comboBoxNfft.setSelectedId (9, juce::sendNotificationSync); break;
            case 4: p.labelFs.setText ("44100", juce::sendNotificationSync); break;
            case 5: p.toggleMinimumPhase.setToggleState (true, juce::sendNotificationSync); break;
            case 6:
                scripted.onDialog = [] (juce::Component& content, const juce::String&)
                {
                    auto* dialog = dynamic_cast<DialogTargetMagnitude*> (&content);
                    if (dialog == nullptr)
                        return 0;
                    dialog->sliderBoostLimit->setValue (3.0, juce::sendNotificationSync);
                    dialog->sliderFMin->setValue (300.0, juce::sendNotificationSync);
                    dialog->buttonClicked (dialog->textButtonOk.get());
                    return requestedDialogResult (content);
                };
                p.buttonClicked (&p.textButtonDefineTargetMagnitude);
                break;
            case 7:
                answer = "Don't Save";
                load (syntheticMeasurement());
                break;
            case 8:
                answer = "Don't Save";
                perform (fileNew);
                break;
            default:
                ADD_FAILURE() << "no change " << index;
        }
    }

    double now = 0.0;
};

const char* const changeNames[] { "slider arrow", "typed slider value", "combo choice", "IR length", "sample rate",
                                   "minimum phase", "dialog OK", "import", "New" };

class DesignHistoryChanges : public DesignHistoryTest, public ::testing::WithParamInterface<int>
{
};

TEST_P (DesignHistoryChanges, IsOneStepThatUndoRestoresExactlyWithOneRecalculation)
{
    SCOPED_TRACE (changeNames[GetParam()]);
    buildBaseDesign();
    ASSERT_FALSE (HasFatalFailure());

    const auto before = coefficients();
    const auto settingsBefore = ProjectFile::toText (design());
    makeChange (GetParam());
    const auto after = coefficients();
    const auto settingsAfter = ProjectFile::toText (design());
    ASSERT_NE (settingsAfter, settingsBefore) << "the change changed no setting";
    ASSERT_FALSE (after == before) << "the change left the filter as it was";
    ASSERT_TRUE (main->getHistory().canUndo());

    startRecording();
    ASSERT_TRUE (perform (editUndo));
    EXPECT_EQ (recalculations(), 1);
    EXPECT_EQ (recorder.recalculated.size(), 1u);
    EXPECT_TRUE (coefficients() == before);
    EXPECT_EQ (ProjectFile::toText (design()), settingsBefore);

    startRecording();
    ASSERT_TRUE (perform (editRedo));
    EXPECT_EQ (recalculations(), 1);
    EXPECT_TRUE (coefficients() == after);
    EXPECT_EQ (ProjectFile::toText (design()), settingsAfter);

    // Undone again, the controls show the design as it was: the panel and
    // the document agree once more.
    ASSERT_TRUE (perform (editUndo));
    DesignComponent shown;
    shown.design = design();
    shown.updateControls();
    EXPECT_EQ (panel().comboBoxNfft.getText(), shown.comboBoxNfft.getText());
    EXPECT_EQ (panel().comboBoxTargetPhase.getText(), shown.comboBoxTargetPhase.getText());
    EXPECT_EQ (panel().labelFs.getText(), shown.labelFs.getText());
    EXPECT_EQ (panel().labelInputFile.getText(), shown.labelInputFile.getText());
    EXPECT_EQ (panel().sliderShift.getValue(), shown.sliderShift.getValue());
    EXPECT_EQ (panel().sliderWindowShiftFilter.getValue(), shown.sliderWindowShiftFilter.getValue());
    EXPECT_EQ (panel().toggleMinimumPhase.getToggleState(), shown.toggleMinimumPhase.getToggleState());
}

INSTANTIATE_TEST_SUITE_P (Changes, DesignHistoryChanges, ::testing::Range (0, static_cast<int> (std::size (changeNames))));

// All the changes one after the other, then undone one by one back to the
// first design: each undo takes back exactly one change.
TEST_F (DesignHistoryTest, EveryChangeIsItsOwnStepBackToTheStart)
{
    buildBaseDesign();
    ASSERT_FALSE (HasFatalFailure());

    std::vector<Matrix> filters { coefficients() };
    for (int i = 0; i < static_cast<int> (std::size (changeNames)); ++i)
    {
        makeChange (i);
        filters.push_back (coefficients());
    }

    for (auto i = filters.size() - 1; i > 0; --i)
    {
        ASSERT_TRUE (perform (editUndo));
        EXPECT_TRUE (coefficients() == filters[i - 1]) << "after undoing " << changeNames[i - 1];
    }
    for (std::size_t i = 1; i < filters.size(); ++i)
    {
        ASSERT_TRUE (perform (editRedo));
        EXPECT_TRUE (coefficients() == filters[i]) << "after redoing " << changeNames[i - 1];
    }
    EXPECT_FALSE (main->getHistory().canRedo());
}

// The arrows of a slider clicked in a row are one spin, one step; a pause, or
// another slider in between, starts a new one.
TEST_F (DesignHistoryTest, ASpinOfASliderIsOneStep)
{
    auto& history = main->getHistory();
    history.clock = [this] { return now; };
    auto& shift = panel().sliderShift;
    auto& filterShift = panel().sliderWindowShiftFilter;
    panel().comboBoxWindowFilter.setSelectedId (2, juce::sendNotificationSync);

    const auto start = shift.getValue();
    for (int i = 0; i < 5; ++i)
    {
        now += 200.0;
        clickArrow (shift, true);
    }
    EXPECT_EQ (shift.getValue(), start + 5.0);

    now += DesignHistory::spinPauseMs + 1.0;
    clickArrow (shift, false);
    now += 100.0;
    clickArrow (filterShift, true);
    now += 100.0;
    clickArrow (shift, false);

    const auto undo = [&] { EXPECT_TRUE (history.undo()); };
    undo();
    EXPECT_EQ (shift.getValue(), start + 4.0);
    EXPECT_EQ (design().inputData.shift, static_cast<std::int32_t> (start + 4.0));
    undo();
    EXPECT_EQ (filterShift.getValue(), 0.0);
    undo();
    EXPECT_EQ (shift.getValue(), start + 5.0);
    undo();
    EXPECT_EQ (shift.getValue(), start);
    EXPECT_EQ (design().inputData.shift, static_cast<std::int32_t> (start));
    undo();
    EXPECT_EQ (design().filterResponse.windowType, 1);
    EXPECT_FALSE (history.canUndo());
}

// A spin that continues after an undo is a new step: the undone one stays
// undone.
TEST_F (DesignHistoryTest, ASpinAfterUndoStartsANewStep)
{
    auto& history = main->getHistory();
    history.clock = [this] { return now; };
    auto& shift = panel().sliderShift;

    clickArrow (shift, true);
    clickArrow (shift, true);
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (shift.getValue(), 0.0);
    clickArrow (shift, false);
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (shift.getValue(), 0.0);
    EXPECT_FALSE (history.canUndo());
}

// View options and the colour scheme are no design changes.
TEST_F (DesignHistoryTest, ViewOptionsAndColourSchemeAreNoSteps)
{
    PaletteSnapshot palette;
    panel().toggleShowPhases.setToggleState (false, juce::sendNotificationSync);
    panel().toggleButtonUnwarp.setToggleState (true, juce::sendNotificationSync);
    perform (viewDarkMode);
    perform (viewLightMode);
    perform (viewGroupDelay);

    EXPECT_FALSE (main->getHistory().canUndo());
    EXPECT_FALSE (main->getHistory().hasUnsavedChanges());
    EXPECT_EQ (main->getWindowTitle(), "Untitled - Kelvo");
}

// The title names the project and marks unsaved changes; undoing back to the
// saved design clears the mark, redoing sets it again.
TEST_F (DesignHistoryTest, TitleMarksUnsavedChangesUntilUndoneBackToTheSavedDesign)
{
    EXPECT_EQ (main->getWindowTitle(), "Untitled - Kelvo");
    panel().comboBoxTargetMagnitude.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (main->getWindowTitle(), "*Untitled - Kelvo");
    perform (editUndo);
    EXPECT_EQ (main->getWindowTitle(), "Untitled - Kelvo");
    perform (editRedo);
    EXPECT_EQ (main->getWindowTitle(), "*Untitled - Kelvo");

    const auto project = folder.getChildFile ("two way.firProj");
    scripted.fileAnswers.push_back (project);
    perform (fileSaveAs);
    ASSERT_TRUE (project.existsAsFile());
    EXPECT_EQ (main->getWindowTitle(), "two way - Kelvo");

    panel().comboBoxTargetPhase.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (main->getWindowTitle(), "*two way - Kelvo");
    perform (editUndo);
    EXPECT_EQ (main->getWindowTitle(), "two way - Kelvo");
    // Before the save: changed again, and still the same project.
    perform (editUndo);
    EXPECT_EQ (main->getWindowTitle(), "*two way - Kelvo");
    EXPECT_EQ (design().projectFile, project.getFullPathName().toStdString());
    perform (editRedo);
    EXPECT_EQ (main->getWindowTitle(), "two way - Kelvo");

    // Open is a step too: undone, the previous project comes back.
    const auto other = folder.getChildFile ("other.fir");
    {
        DesignComponent writer;
        writer.design.fs = 96000.0;
        writer.design.rebuildGrid();
        ASSERT_TRUE (writer.saveProject (other));
    }
    scripted.fileAnswers.push_back (other);
    perform (fileOpen);
    EXPECT_EQ (main->getWindowTitle(), "other - Kelvo");
    perform (editUndo);
    EXPECT_EQ (design().projectFile, project.getFullPathName().toStdString());
    EXPECT_EQ (design().fs, 48000.0);
    // The design is again the one saved in that file: no mark.
    EXPECT_EQ (main->getWindowTitle(), "two way - Kelvo");
}

// Edit lists Undo and Redo with their keys, enabled when there is something
// to undo or redo; the keys perform them.
TEST_F (DesignHistoryTest, EditMenuAndKeysUndoAndRedo)
{
    const auto editItems = [this]
    {
        std::vector<std::pair<juce::String, bool>> items;
        const auto menu = main->getMenuForIndex (1, "Edit");
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.emplace_back (it.getItem().text, it.getItem().isEnabled);
        return items;
    };
    using Items = std::vector<std::pair<juce::String, bool>>;
    EXPECT_EQ (editItems(), (Items { { "Undo", false }, { "Redo", false } }));

    // No window has the focus here; the keys reach the main component as
    // they do from a focused window.
    main->getCommandManager().setFirstCommandTarget (main.get());
    auto* keys = main->getCommandManager().getKeyMappings();
    const auto ctrl = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('z', ctrl, 0)), editUndo);
    EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('z', ctrl | shift, 0)), editRedo);
    EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('y', ctrl, 0)), editRedo);

    panel().comboBoxWindowFilter.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (editItems(), (Items { { "Undo", true }, { "Redo", false } }));

    keys->keyPressed (juce::KeyPress ('z', ctrl, 0), main.get());
    EXPECT_EQ (design().filterResponse.windowType, 1);
    EXPECT_EQ (panel().comboBoxWindowFilter.getSelectedId(), 1);
    EXPECT_EQ (editItems(), (Items { { "Undo", false }, { "Redo", true } }));

    keys->keyPressed (juce::KeyPress ('y', ctrl, 0), main.get());
    EXPECT_EQ (design().filterResponse.windowType, 3);
    keys->keyPressed (juce::KeyPress ('z', ctrl, 0), main.get());
    keys->keyPressed (juce::KeyPress ('z', ctrl | shift, 0), main.get());
    EXPECT_EQ (design().filterResponse.windowType, 3);
    EXPECT_EQ (panel().comboBoxWindowFilter.getSelectedId(), 3);
}

} // namespace
} // namespace kelvo::test
