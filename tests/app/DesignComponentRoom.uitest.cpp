// The design panel's room controls (smoothing, frequency-dependent window),
// its Measurements dialog and File > Export Curves, driven through the modal
// seam as a user would, with the design's state, its undo history and the
// unsaved-changes mark checked afterwards.
#include "app/DesignComponent.h"
#include "app/DesignHistory.h"

#include "dialogs/DialogImportSetup.h"
#include "dialogs/DialogMeasurements.h"
#include "io/CurvesExport.h"
#include "support/IoFixtures.h"
#include "support/ScriptedModal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace kelvo
{
namespace
{

// A room-like response: a level that ripples with the frequency, zero phase.
std::string rippledMeasurement (double depth)
{
    std::string text;
    for (int i = 0; i <= 120; ++i)
    {
        const double f = 20.0 * std::pow (1000.0, i / 120.0);
        text += std::to_string (f) + "\t" + std::to_string (1.0 + depth * std::sin (i * 0.9)) + "\t0\n";
    }
    return text;
}

class DesignComponentRoom : public ::testing::Test
{
protected:
    DesignComponentRoom()
    {
        panel.setSize (DesignComponent::minimumWidth, DesignComponent::minimumHeight);
        // The main measurement, imported with the setup's defaults.
        modal.onDialog = [] (juce::Component&, const juce::String&) { return 1; };
        panel.importMeasurement (scratch.write ("main.txt", rippledMeasurement (0.5)).getFullPathName());
        modal.onDialog = nullptr;
        modal.dialogs.clear();
        // The import is where the history of these tests starts.
        history.getUndoManager().clearUndoHistory();
        history.markSaved();
    }

    // Types into one of the panel's fields and presses return.
    static void type (juce::Label& field, const juce::String& text)
    {
        field.setText (text, juce::sendNotificationSync);
    }

    // Types into a weight cell of the dialog's table and presses return.
    static void typeWeight (DialogMeasurements& dialog, int row, const juce::String& text)
    {
        auto* cell = dynamic_cast<juce::Label*> (dialog.table.getCellComponent (DialogMeasurements::weightColumn, row));
        ASSERT_NE (cell, nullptr) << "no weight cell in row " << row;
        EXPECT_TRUE (cell->isEditableOnDoubleClick());
        cell->setText (text, juce::sendNotificationSync);
    }

    static juce::String shownWeight (DialogMeasurements& dialog, int row)
    {
        auto* cell = dynamic_cast<juce::Label*> (dialog.table.getCellComponent (DialogMeasurements::weightColumn, row));
        return cell != nullptr ? cell->getText() : juce::String ("(no cell)");
    }

    static void press (DialogMeasurements& dialog, juce::Button& button)
    {
        dialog.buttonClicked (&button);
    }

    // Runs the Measurements dialog; act works on it and on every import setup
    // it opens (which it accepts unless act returns 0 for it).
    void runMeasurements (std::function<int (DialogMeasurements&)> act,
                          std::function<int (DialogImportSetup&)> setup = [] (DialogImportSetup&) { return 1; })
    {
        modal.onDialog = [&] (juce::Component& content, const juce::String& title)
        {
            if (title == "Import Setup")
                return setup (dynamic_cast<DialogImportSetup&> (content));
            EXPECT_EQ (title, "Measurements");
            return act (dynamic_cast<DialogMeasurements&> (content));
        };
        press (panel, panel.textButtonMeasurements);
        modal.onDialog = nullptr;
    }

    static void press (DesignComponent& p, juce::Button& button) { p.buttonClicked (&button); }

    std::string settings() const { return DesignSnapshot::of (panel.design).settings.channels.front().toStdString(); }

    test::ScriptedModal modal;
    test::ScratchFolder scratch;
    DesignComponent panel;
    DesignHistory history { panel };
};

// Every item of the smoothing choice stores its type and fraction; the
// prepared spectrum follows; each choice is one undo step.
TEST_F (DesignComponentRoom, SmoothingChoiceSetsTheRoomSettingsAndRecalculates)
{
    struct Case
    {
        const char* text;
        int smoothing, octaves;
    };
    const Case cases[] = { { "1/1 Octave", Smoothing::fractionalOctave, 1 },
                           { "1/2 Octave", Smoothing::fractionalOctave, 2 },
                           { "1/3 Octave", Smoothing::fractionalOctave, 3 },
                           { "1/6 Octave", Smoothing::fractionalOctave, 6 },
                           { "1/12 Octave", Smoothing::fractionalOctave, 12 },
                           { "1/24 Octave", Smoothing::fractionalOctave, 24 },
                           { "1/48 Octave", Smoothing::fractionalOctave, 48 },
                           { "Variable", Smoothing::variable, 48 },
                           { "Psychoacoustic", Smoothing::psychoacoustic, 48 },
                           { "None", Smoothing::none, 48 } };

    ASSERT_EQ (panel.comboBoxSmoothing.getNumItems(), 10);
    EXPECT_EQ (panel.comboBoxSmoothing.getText(), "None");
    const auto unsmoothed = panel.design.inputData.spectrum;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        int id = 0;
        for (int i = 0; i < panel.comboBoxSmoothing.getNumItems(); ++i)
            if (panel.comboBoxSmoothing.getItemText (i) == c.text)
                id = panel.comboBoxSmoothing.getItemId (i);
        ASSERT_NE (id, 0);
        panel.comboBoxSmoothing.setSelectedId (id, juce::sendNotificationSync);

        const auto& room = panel.design.inputData.room;
        EXPECT_EQ (room.smoothing, c.smoothing);
        EXPECT_EQ (room.smoothingOctaves, c.octaves);
        EXPECT_EQ (panel.design.inputData.spectrum == unsmoothed, c.smoothing == Smoothing::none);
        EXPECT_TRUE (history.hasUnsavedChanges());
    }

    // Back step by step: each undo shows the choice before it.
    for (int i = static_cast<int> (std::size (cases)) - 2; i >= 0; --i)
    {
        ASSERT_TRUE (history.undo());
        EXPECT_EQ (panel.comboBoxSmoothing.getText(), cases[i].text);
    }
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (panel.comboBoxSmoothing.getText(), "None");
    EXPECT_EQ (panel.design.inputData.room.smoothingOctaves, 6);
    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (history.hasUnsavedChanges());
    EXPECT_EQ (panel.design.inputData.spectrum, unsmoothed);
}

// The FDW fields take counts of 0 or more; anything else is refused with a
// message and the field shows the stored count again. The count at 20 kHz is
// only editable while the window is on.
TEST_F (DesignComponentRoom, FdwFieldsTakeCountsAndRefuseOtherText)
{
    const auto& room = panel.design.inputData.room;
    const auto before = panel.design.inputData.spectrum;
    EXPECT_EQ (panel.labelFdwCycles.getText(), "0");
    EXPECT_FALSE (panel.labelFdwCyclesHigh.isEnabled());

    type (panel.labelFdwCycles, " 15 ");
    EXPECT_EQ (room.fdwCycles, 15.0);
    EXPECT_EQ (panel.labelFdwCycles.getText(), "15");
    EXPECT_TRUE (panel.labelFdwCyclesHigh.isEnabled());
    EXPECT_NE (panel.design.inputData.spectrum, before);
    const auto windowed = settings();

    for (const char* bad : { "abc", "-2", "", "1e999", "15 cycles" })
    {
        SCOPED_TRACE (bad);
        modal.messages.clear();
        type (panel.labelFdwCycles, bad);
        ASSERT_EQ (modal.messages.size(), 1u);
        EXPECT_EQ (modal.messages[0].title, "Frequency-Dependent Window");
        EXPECT_TRUE (modal.messages[0].text.startsWith ("\"" + juce::String (bad).trim() + "\" is no count of cycles."))
            << modal.messages[0].text;
        EXPECT_EQ (room.fdwCycles, 15.0);
        EXPECT_EQ (panel.labelFdwCycles.getText(), "15");
        EXPECT_EQ (settings(), windowed);
    }

    modal.messages.clear();
    type (panel.labelFdwCyclesHigh, "4.5");
    EXPECT_EQ (room.fdwCyclesHigh, 4.5);
    type (panel.labelFdwCyclesHigh, "x");
    EXPECT_EQ (modal.messages.size(), 1u);
    EXPECT_EQ (room.fdwCyclesHigh, 4.5);
    EXPECT_EQ (panel.labelFdwCyclesHigh.getText(), "4.5");

    // Two steps, each undone alone; the fields follow.
    EXPECT_TRUE (history.hasUnsavedChanges());
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (room.fdwCyclesHigh, 0.0);
    EXPECT_EQ (panel.labelFdwCyclesHigh.getText(), "0");
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (room.fdwCycles, 0.0);
    EXPECT_EQ (panel.labelFdwCycles.getText(), "0");
    EXPECT_FALSE (panel.labelFdwCyclesHigh.isEnabled());
    EXPECT_EQ (panel.design.inputData.spectrum, before);
    EXPECT_FALSE (history.hasUnsavedChanges());
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (panel.labelFdwCycles.getText(), "15");
}

// Adding a measurement runs the same import setup (without the level, which
// stays the main measurement's), then the dialog lists it; weights are
// edited in the table, all-zero weights refused at OK, OK applies everything
// as one step.
TEST_F (DesignComponentRoom, MeasurementsDialogAddsWeighsAndAverages)
{
    const auto second = scratch.write ("position 2.txt", rippledMeasurement (-0.5));
    const auto main = panel.design.inputData;
    modal.fileAnswers.push_back (second);

    runMeasurements (
        [&] (DialogMeasurements& dialog)
        {
            EXPECT_EQ (dialog.numMeasurements(), 1);
            EXPECT_EQ (dialog.nameAt (0), "main.txt (main)");
            EXPECT_EQ (shownWeight (dialog, 0), "1");
            EXPECT_FALSE (dialog.textButtonRemove.isEnabled());
            EXPECT_FALSE (dialog.comboBoxAveraging.isEnabled());

            press (dialog, dialog.textButtonAdd);
            EXPECT_EQ (dialog.numMeasurements(), 2);
            EXPECT_EQ (dialog.nameAt (1), "position 2.txt");
            EXPECT_EQ (shownWeight (dialog, 1), "1");
            EXPECT_TRUE (dialog.comboBoxAveraging.isEnabled());
            // Nothing reaches the design before OK.
            EXPECT_TRUE (panel.design.inputData.room.additionalMeasurements.empty());

            typeWeight (dialog, 1, "2.5");
            EXPECT_EQ (shownWeight (dialog, 1), "2.5");
            typeWeight (dialog, 1, "heavy");
            EXPECT_EQ (shownWeight (dialog, 1), "2.5");
            EXPECT_EQ (modal.messages.size(), 1u);

            // Every weight 0: OK is refused, the dialog stays open.
            typeWeight (dialog, 0, "0");
            typeWeight (dialog, 1, "0");
            press (dialog, dialog.textButtonOk);
            EXPECT_EQ (requestedDialogResult (dialog), 0);
            EXPECT_EQ (modal.messages.size(), 2u);

            typeWeight (dialog, 0, "0.5");
            typeWeight (dialog, 1, "2");
            dialog.comboBoxAveraging.setSelectedId (Averaging::vector, juce::sendNotificationSync);
            press (dialog, dialog.textButtonOk);
            return requestedDialogResult (dialog);
        },
        [] (DialogImportSetup& setup)
        {
            EXPECT_FALSE (setup.sliderTargetLevel.isVisible());
            EXPECT_TRUE (setup.toggleButtonMinimumPhase.isVisible());
            return 1;
        });

    ASSERT_EQ (modal.messages.size(), 2u);
    EXPECT_EQ (modal.messages[0].title, "Measurements");
    EXPECT_EQ (modal.messages[0].text, "\"heavy\" is no weight. Type a number of 0 or more.");
    EXPECT_EQ (modal.messages[1].text, "Every measurement weighs 0. Give at least one of them a weight above 0.");
    ASSERT_EQ (modal.dialogs.size(), 2u);
    EXPECT_EQ (modal.dialogs[0].title, "Import Setup");
    EXPECT_EQ (modal.dialogs[1].title, "Measurements");
    ASSERT_EQ (modal.choosers.size(), 1u);
    EXPECT_EQ (modal.choosers[0].title, "Select a measurement...");

    const auto& room = panel.design.inputData.room;
    ASSERT_EQ (room.additionalMeasurements.size(), 1u);
    const auto added = room.additionalMeasurements[0];
    EXPECT_EQ (added.fileName, second.getFullPathName().toStdString());
    EXPECT_EQ (added.weight, 2.0);
    // Read as the main measurement was read, from its own file.
    EXPECT_EQ (added.fi, main.fi);
    EXPECT_NE (added.mag_i, main.mag_i);
    EXPECT_EQ (added.impulseResponse.size(), panel.design.nfft);
    EXPECT_EQ (room.weight, 0.5);
    EXPECT_EQ (room.averaging, Averaging::vector);
    // The main measurement and its level stay; the prepared spectrum is the average.
    EXPECT_EQ (panel.design.inputData.mag_i, main.mag_i);
    EXPECT_EQ (panel.design.inputData.refLevel, main.refLevel);
    EXPECT_NE (panel.design.inputData.spectrum, main.spectrum);
    EXPECT_TRUE (history.hasUnsavedChanges());

    // One step: undo takes everything back, redo brings it again.
    const auto averaged = panel.design.inputData.spectrum;
    ASSERT_TRUE (history.undo());
    EXPECT_TRUE (room.additionalMeasurements.empty());
    EXPECT_EQ (room.weight, 1.0);
    EXPECT_EQ (room.averaging, Averaging::rms);
    EXPECT_EQ (panel.design.inputData.spectrum, main.spectrum);
    EXPECT_FALSE (history.hasUnsavedChanges());
    EXPECT_FALSE (history.canUndo());

    ASSERT_TRUE (history.redo());
    ASSERT_EQ (room.additionalMeasurements.size(), 1u);
    EXPECT_EQ (room.additionalMeasurements[0].weight, 2.0);
    EXPECT_EQ (room.additionalMeasurements[0].mag_i, added.mag_i);
    EXPECT_EQ (panel.design.inputData.spectrum, averaged);
}

// Remove and Cancel: removing in a cancelled dialog changes nothing; removing
// and OK is one step.
TEST_F (DesignComponentRoom, MeasurementsDialogRemovesAndCancelLeavesTheDesign)
{
    modal.fileAnswers.push_back (scratch.write ("p2.txt", rippledMeasurement (-0.5)));
    modal.fileAnswers.push_back (scratch.write ("p3.txt", rippledMeasurement (0.25)));
    runMeasurements ([] (DialogMeasurements& dialog)
    {
        press (dialog, dialog.textButtonAdd);
        press (dialog, dialog.textButtonAdd);
        press (dialog, dialog.textButtonOk);
        return requestedDialogResult (dialog);
    });
    ASSERT_EQ (panel.design.inputData.room.additionalMeasurements.size(), 2u);
    const auto withTwo = settings();

    // Cancel after removing one, changing a weight and the average.
    runMeasurements ([] (DialogMeasurements& dialog)
    {
        EXPECT_EQ (dialog.numMeasurements(), 3);
        dialog.table.selectRow (1);
        EXPECT_TRUE (dialog.textButtonRemove.isEnabled());
        press (dialog, dialog.textButtonRemove);
        EXPECT_EQ (dialog.numMeasurements(), 2);
        EXPECT_EQ (dialog.nameAt (1), "p3.txt");
        typeWeight (dialog, 1, "3");
        dialog.comboBoxAveraging.setSelectedId (Averaging::db, juce::sendNotificationSync);
        press (dialog, dialog.textButtonCancel);
        return requestedDialogResult (dialog);
    });
    EXPECT_EQ (settings(), withTwo);

    // The main measurement cannot be removed.
    runMeasurements ([] (DialogMeasurements& dialog)
    {
        dialog.table.selectRow (0);
        EXPECT_FALSE (dialog.textButtonRemove.isEnabled());
        dialog.table.selectRow (1);
        press (dialog, dialog.textButtonRemove);
        press (dialog, dialog.textButtonOk);
        return requestedDialogResult (dialog);
    });
    const auto& room = panel.design.inputData.room;
    ASSERT_EQ (room.additionalMeasurements.size(), 1u);
    EXPECT_EQ (juce::File (room.additionalMeasurements[0].fileName).getFileName(), "p3.txt");

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (settings(), withTwo);
    ASSERT_TRUE (history.undo());
    EXPECT_TRUE (room.additionalMeasurements.empty());
    EXPECT_FALSE (history.canUndo());
}

// A measurement that cannot be imported (an unreadable file, or a setup that
// is cancelled) adds nothing and leaves the design as it was; a refusal is
// named.
TEST_F (DesignComponentRoom, AMeasurementThatFailsToImportAddsNothing)
{
    const auto before = settings();
    modal.fileAnswers.push_back (scratch.write ("empty.txt", std::string ("no numbers here\n")));
    modal.fileAnswers.push_back (scratch.write ("fine.txt", rippledMeasurement (0.1)));
    int setups = 0;
    runMeasurements (
        [] (DialogMeasurements& dialog)
        {
            press (dialog, dialog.textButtonAdd);   // refused
            EXPECT_EQ (dialog.numMeasurements(), 1);
            press (dialog, dialog.textButtonAdd);   // setup cancelled
            EXPECT_EQ (dialog.numMeasurements(), 1);
            press (dialog, dialog.textButtonAdd);   // chooser cancelled
            EXPECT_EQ (dialog.numMeasurements(), 1);
            press (dialog, dialog.textButtonOk);
            return requestedDialogResult (dialog);
        },
        [&setups] (DialogImportSetup&) { return ++setups == 1 ? 1 : 0; });

    ASSERT_EQ (modal.messages.size(), 1u);
    EXPECT_FALSE (modal.messages[0].text.isEmpty());
    EXPECT_EQ (setups, 2);
    EXPECT_EQ (settings(), before);
    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (history.hasUnsavedChanges());
}

// File > Export Curves: the chooser offers the project's name with ".csv";
// the file holds exactly the curves' rows; a failed write is shown.
TEST_F (DesignComponentRoom, ExportCurvesWritesTheCurvesOfTheDesign)
{
    type (panel.labelFdwCycles, "15");
    panel.comboBoxSmoothing.setSelectedId (5, juce::sendNotificationSync);   // 1/6 octave
    panel.design.projectFile = scratch.file ("room.firProj").getFullPathName().toStdString();

    const auto out = scratch.file ("curves out.csv");
    modal.fileAnswers.push_back (out);
    panel.exportCurves();

    ASSERT_EQ (modal.choosers.size(), 1u);
    EXPECT_EQ (modal.choosers[0].title, "Export Curves...");
    EXPECT_EQ (modal.choosers[0].patterns, "*.csv");
    EXPECT_TRUE (modal.choosers[0].save);
    EXPECT_TRUE (modal.choosers[0].warnAboutOverwriting);
    EXPECT_EQ (modal.choosers[0].startFolder, scratch.file ("room.csv"));
    EXPECT_TRUE (modal.messages.empty());
    ASSERT_TRUE (out.existsAsFile());
    const auto written = out.loadFileAsString().toStdString();
    EXPECT_EQ (written, curvesCsv (panel.design));
    EXPECT_EQ (juce::StringArray::fromLines (juce::String (written)).size() - 1,
               static_cast<int> (panel.design.nfft / 2 + 1) + 1);

    // Into a folder that does not exist.
    modal.fileAnswers.push_back (scratch.file ("missing").getChildFile ("c.csv"));
    panel.exportCurves();
    ASSERT_EQ (modal.messages.size(), 1u);
    EXPECT_EQ (modal.messages[0].title, "Exporting Curves");

    // A cancelled chooser writes nothing and says nothing.
    panel.exportCurves();
    EXPECT_EQ (modal.messages.size(), 1u);
}

} // namespace
} // namespace kelvo
