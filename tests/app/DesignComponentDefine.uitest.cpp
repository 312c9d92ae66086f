// The three "Define" buttons: which dialog or import each opens for which
// combo box value, with which options, and which results recalculate.
#include "DesignComponentFixture.h"

#include "app/DialogTargetMagnitude.h"
#include "app/DialogTargetPhase.h"
#include "io/ProjectFile.h"
#include "numeric/Operations.h"
#include "dialogs/FilterComponent.h"

#include <string>

namespace kelvo::test
{
namespace
{

class DesignPanelDefine : public DesignPanelTest
{
protected:
    void expectPanelDialogOptions (const RunDialog& dialog, int width, int height)
    {
        EXPECT_EQ (dialog.width, width);
        EXPECT_EQ (dialog.height, height);
        EXPECT_EQ (dialog.background, panel.getLookAndFeel().findColour (juce::AlertWindow::backgroundColourId));
        EXPECT_TRUE (dialog.escapeKeyCloses);
        EXPECT_TRUE (dialog.nativeTitleBar);
        EXPECT_TRUE (dialog.resizable);
        EXPECT_FALSE (dialog.cornerResizer);
    }
};

// The filter definition dialog edits the document's filter in place: OK
// keeps the edits and recalculates; Cancel (0, also the window's close
// button) discards every edit of the run, also for later recalculations.
class DesignPanelFilterDialog : public DesignPanelDefine, public ::testing::WithParamInterface<int>
{
};

TEST_P (DesignPanelFilterDialog, OkKeepsTheEditsAndRecalculatesCancelDiscardsThem)
{
    const int result = GetParam();
    const bool kept = result == 1;
    panel.comboBoxFilter.setSelectedId (2, juce::sendNotificationSync);
    ASSERT_TRUE (panel.textButtonDefineFilter.isEnabled());

    // A user value the dialog opens with.
    auto& filter = panel.design.filterResponse;
    filter.fi = Matrix { 500.0 };
    filter.mag = Matrix { 3.0 };
    filter.phi = Matrix { 0.0 };
    filter.numUserValues = 1;
    panel.recompute (true);
    const auto typesBefore = filter.type;
    const auto settingsBefore = ProjectFile::toText (panel.design);

    bool sawContent = false;
    scripted.onDialog = [&] (juce::Component& content, const juce::String&)
    {
        auto* dialog = dynamic_cast<FilterComponent*> (&content);
        if (dialog == nullptr)
            return 0;
        sawContent = true;
        EXPECT_EQ (dialog->filterResponse, &panel.design.filterResponse);
        EXPECT_EQ (&content.getLookAndFeel(), &panel.getLookAndFeel());
        // A high pass, a second user value, and the first one deleted.
        dialog->buttonClicked (dialog->textButtonAddIir.get());
        dialog->buttonClicked (dialog->textButtonAddFr.get());
        dialog->frequencyValueTable->table->selectRow (0);
        dialog->buttonClicked (dialog->textButtonDeleteFr.get());
        EXPECT_EQ (panel.design.filterResponse.numIIRs, 1);
        return result;
    };
    startRecording();

    panel.buttonClicked (&panel.textButtonDefineFilter);

    ASSERT_EQ (scripted.dialogs.size(), 1u);
    EXPECT_EQ (scripted.dialogs[0].title, "Filter Response");
    expectPanelDialogOptions (scripted.dialogs[0], 1024, 768);
    EXPECT_TRUE (sawContent);
    EXPECT_EQ (notifications(), kept ? std::vector<bool> { true } : std::vector<bool> {});
    // Every setting is as before the dialog, or the edits are kept.
    EXPECT_EQ (ProjectFile::toText (panel.design) == settingsBefore, ! kept);

    // An unrelated change recalculates with the filter the dialog left.
    panel.sliderShift.setValue (10.0, juce::sendNotificationSync);
    EXPECT_EQ (filter.numIIRs, kept ? 1 : 0);
    if (! kept)
    {
        EXPECT_EQ (filter.type, typesBefore);
    }
    EXPECT_EQ (filter.numUserValues, 1);
    ASSERT_EQ (filter.fi.size(), 1u);
    EXPECT_EQ (filter.fi[0], kept ? 1000.0 : 500.0);

}

INSTANTIATE_TEST_SUITE_P (Panel, DesignPanelFilterDialog, ::testing::Values (1, 0));

// A target dialog opens for every target other than "User Defined"; only a
// non-zero result recalculates.
struct TargetDialogCase
{
    bool magnitude;
    int comboId;
    int result;
};

class DesignPanelTargetDialog : public DesignPanelDefine, public ::testing::WithParamInterface<TargetDialogCase>
{
};

TEST_P (DesignPanelTargetDialog, OpensTheDialogAndRecalculatesOnlyOnOk)
{
    const auto& c = GetParam();
    auto& combo = c.magnitude ? panel.comboBoxTargetMagnitude : panel.comboBoxTargetPhase;
    auto& button = c.magnitude ? panel.textButtonDefineTargetMagnitude : panel.textButtonDefineTargetPhase;
    combo.setSelectedId (c.comboId, juce::sendNotificationSync);

    auto& target = panel.design.targetResponse;
    target.nominalTargetLevel = 85.5;
    target.limitBoost = 6.5;
    target.limitCut = 9.0;
    target.shapes.highPassHz = 80.0;
    target.fminMagnitude = 200.0;
    target.fmaxMagnitude = 8000.0;
    target.fminPhase = 300.0;
    target.fmaxPhase = 9000.0;

    bool sawContent = false;
    scripted.onDialog = [&] (juce::Component& content, const juce::String&)
    {
        if (auto* dialog = dynamic_cast<DialogTargetMagnitude*> (&content))
        {
            sawContent = c.magnitude;
            EXPECT_EQ (dialog->targetResponse, &target);
            EXPECT_EQ (dialog->sliderNominalTargetLevel->getValue(), 85.5);
            EXPECT_EQ (dialog->sliderBoostLimit->getValue(), 6.5);
            EXPECT_EQ (dialog->sliderCutLimit->getValue(), 9.0);
            EXPECT_EQ (dialog->sliderHighPassHz->getValue(), 80.0);
            EXPECT_EQ (dialog->sampleRate, panel.design.fs);
            EXPECT_EQ (dialog->sliderFMin->getValue(), 200.0);
            EXPECT_EQ (dialog->sliderFMax->getValue(), 8000.0);
        }
        else if (auto* phaseDialog = dynamic_cast<DialogTargetPhase*> (&content))
        {
            sawContent = ! c.magnitude;
            EXPECT_EQ (phaseDialog->targetResponse, &target);
            EXPECT_EQ (phaseDialog->sliderFMin->getValue(), 300.0);
            EXPECT_EQ (phaseDialog->sliderFMax->getValue(), 9000.0);
            EXPECT_EQ (phaseDialog->frequencies, panel.design.frequencyGrid);
            EXPECT_EQ (phaseDialog->inputPhase, angle (panel.design.inputData.spectrum));
            // The crossings were computed before the dialog was shown.
            EXPECT_EQ (phaseDialog->labelF1->getText(), juce::String (phaseDialog->f1, 2));
            EXPECT_EQ (phaseDialog->labelF4->getText(), juce::String (phaseDialog->f4, 2));
        }
        EXPECT_EQ (&content.getLookAndFeel(), &panel.getLookAndFeel());
        return c.result;
    };
    startRecording();

    panel.buttonClicked (&button);

    ASSERT_EQ (scripted.dialogs.size(), 1u);
    EXPECT_EQ (scripted.dialogs[0].title, c.magnitude ? "Target Magnitude" : "Target Phase");
    // The magnitude dialog holds the shapes and their preview too.
    expectPanelDialogOptions (scripted.dialogs[0], c.magnitude ? 480 : 320, c.magnitude ? 576 : 250);
    EXPECT_TRUE (sawContent);
    EXPECT_TRUE (scripted.choosers.empty());
    EXPECT_EQ (notifications(), c.result != 0 ? std::vector<bool> { true } : std::vector<bool> {});
}

INSTANTIATE_TEST_SUITE_P (Panel, DesignPanelTargetDialog,
                          ::testing::Values (TargetDialogCase { true, 2, 1 },   // Flat, OK
                                             TargetDialogCase { true, 2, 0 },   // Flat, Cancel
                                             TargetDialogCase { false, 2, 1 },  // Phase = 0, OK
                                             TargetDialogCase { false, 3, 1 },  // Phase = Min, OK
                                             TargetDialogCase { false, 3, 0 })); // Phase = Min, Cancel

// A "User Defined" phase reads a curve from a CSV file instead of opening a
// dialog.
class DesignPanelCsvPhase : public DesignPanelDefine
{
protected:
    void SetUp() override
    {
        DesignPanelDefine::SetUp();
        panel.comboBoxTargetPhase.setSelectedId (4, juce::sendNotificationSync);
    }
};

TEST_F (DesignPanelCsvPhase, CancelledChooserRecalculatesOnceAndKeepsTheCurves)
{
    auto& target = panel.design.targetResponse;
    target.userDefinedMagFreq = Matrix { 100.0, 1000.0 };
    target.userDefinedMag = Matrix { 0.0, -6.0 };
    target.userDefinedPhiFreq = Matrix { 50.0, 500.0 };
    target.userDefinedPhi = Matrix { 10.0, 20.0 };
    const auto before = target;
    scripted.fileAnswers.push_back (juce::File());
    startRecording();

    panel.buttonClicked (&panel.textButtonDefineTargetPhase);

    ASSERT_EQ (scripted.choosers.size(), 1u);
    EXPECT_EQ (scripted.choosers[0].title, "Select CSV file...");
    EXPECT_EQ (scripted.choosers[0].patterns, "*.csv");
    EXPECT_FALSE (scripted.choosers[0].save);
    EXPECT_TRUE (scripted.dialogs.empty());
    EXPECT_EQ (target.userDefinedMagFreq, before.userDefinedMagFreq);
    EXPECT_EQ (target.userDefinedMag, before.userDefinedMag);
    EXPECT_EQ (target.userDefinedPhiFreq, before.userDefinedPhiFreq);
    EXPECT_EQ (target.userDefinedPhi, before.userDefinedPhi);
    EXPECT_EQ (notifications(), std::vector<bool> { true });
}

TEST_F (DesignPanelCsvPhase, PickedFileIsReadIntoItsOwnCurveAndRecalculated)
{
    const juce::TemporaryFile csv (".csv");
    ASSERT_TRUE (csv.getFile().replaceWithText ("f,mag,phase\n100,0,0\n1000,-6,45\n"));
    scripted.fileAnswers.push_back (csv.getFile());
    scripted.onDialog = [] (juce::Component&, const juce::String&) { return 1; };   // OK
    startRecording();

    panel.buttonClicked (&panel.textButtonDefineTargetPhase);

    ASSERT_EQ (scripted.dialogs.size(), 1u);
    EXPECT_EQ (scripted.dialogs[0].title, "Import Setup");
    const auto& target = panel.design.targetResponse;
    EXPECT_EQ (target.userDefinedPhiFreq, (Matrix { 100.0, 1000.0 }));
    EXPECT_EQ (target.userDefinedPhi, (Matrix { 0.0, 45.0 }));
    EXPECT_EQ (target.userDefinedMagFreq, DesignDocument().targetResponse.userDefinedMagFreq);
    EXPECT_EQ (notifications(), std::vector<bool> { true });
}

// A "User Defined" magnitude opens the target magnitude dialog, whose limits,
// range and shapes apply to the curve too; its "Curve File..." button reads
// the curve into the dialog, and only OK stores curve and settings together.
class DesignPanelUserDefinedMagnitude : public DesignPanelDefine
{
protected:
    void SetUp() override
    {
        DesignPanelDefine::SetUp();
        panel.comboBoxTargetMagnitude.setSelectedId (3, juce::sendNotificationSync);
        auto& target = panel.design.targetResponse;
        target.userDefinedMagFreq = Matrix { 50.0, 5000.0 };
        target.userDefinedMag = Matrix { 2.0, -2.0 };
        ASSERT_TRUE (csv.getFile().replaceWithText ("f,mag,phase\n100,0,0\n1000,-6,0\n10000,-9,0\n"));
    }

    // Opens the dialog, reads csv through its button (the import setup
    // answered with OK), sets the limits and a tilt, and ends the dialog
    // with `result`. Returns the preview's title as it was before the end.
    juce::String defineWithCurve (int result)
    {
        scripted.fileAnswers.push_back (csv.getFile());
        juce::String title;
        scripted.onDialog = [&] (juce::Component& content, const juce::String& dialogTitle)
        {
            if (dialogTitle == "Import Setup")
                return 1;
            auto& dialog = dynamic_cast<DialogTargetMagnitude&> (content);
            EXPECT_TRUE (dialog.textButtonCurveFile->isVisible());
            dialog.buttonClicked (dialog.textButtonCurveFile.get());
            title = dialogTitle;
            dialog.sliderBoostLimit->setValue (3.0, juce::sendNotificationSync);
            dialog.sliderCutLimit->setValue (15.0, juce::sendNotificationSync);
            dialog.sliderTilt->setValue (-1.0, juce::sendNotificationSync);
            // Nothing reaches the design before OK.
            EXPECT_EQ (panel.design.targetResponse.userDefinedMagFreq, (Matrix { 50.0, 5000.0 }));
            preview = dialog.previewTitle();
            dialog.buttonClicked (result == 1 ? dialog.textButtonOk.get() : dialog.textButtonCancel.get());
            return requestedDialogResult (content);
        };
        startRecording();
        panel.buttonClicked (&panel.textButtonDefineTargetMagnitude);
        EXPECT_EQ (title, "Target Magnitude");
        return preview;
    }

    const juce::TemporaryFile csv { ".csv" };
    juce::String preview;
};

TEST_F (DesignPanelUserDefinedMagnitude, OkStoresTheCurveWithTheLimitsAndShapesAndRecalculatesOnce)
{
    EXPECT_EQ (defineWithCurve (1), "Curve (3 points) and shapes, 20 Hz - 20 kHz, -24 to +12 dB");

    ASSERT_EQ (scripted.choosers.size(), 1u);
    EXPECT_EQ (scripted.choosers[0].title, "Select CSV file...");
    ASSERT_EQ (scripted.dialogs.size(), 2u);
    EXPECT_EQ (scripted.dialogs[0].title, "Import Setup");
    EXPECT_EQ (scripted.dialogs[1].title, "Target Magnitude");
    const auto& target = panel.design.targetResponse;
    EXPECT_EQ (target.userDefinedMagFreq, (Matrix { 100.0, 1000.0, 10000.0 }));
    EXPECT_EQ (target.userDefinedMag, (Matrix { 0.0, -6.0, -9.0 }));
    EXPECT_EQ (target.limitBoost, 3.0);
    EXPECT_EQ (target.limitCut, 15.0);
    EXPECT_EQ (target.shapes.tiltDbPerOctave, -1.0);
    EXPECT_EQ (notifications(), std::vector<bool> { true });
}

TEST_F (DesignPanelUserDefinedMagnitude, CancelKeepsTheDesignsCurveAndSettingsAndRecalculatesNothing)
{
    const auto before = ProjectFile::toText (panel.design);
    defineWithCurve (0);

    EXPECT_EQ (ProjectFile::toText (panel.design), before);
    EXPECT_TRUE (notifications().empty());
}

TEST_F (DesignPanelUserDefinedMagnitude, ARefusedCurveFileIsReportedAndTheShownCurveStays)
{
    ASSERT_TRUE (csv.getFile().deleteFile());
    EXPECT_EQ (defineWithCurve (1), "Curve (2 points) and shapes, 20 Hz - 20 kHz, -24 to +12 dB");

    ASSERT_EQ (scripted.messages.size(), 1u);
    EXPECT_EQ (scripted.messages[0].text, "File does not exist: " + csv.getFile().getFullPathName());
    const auto& target = panel.design.targetResponse;
    EXPECT_EQ (target.userDefinedMagFreq, (Matrix { 50.0, 5000.0 }));
    EXPECT_EQ (target.userDefinedMag, (Matrix { 2.0, -2.0 }));
    EXPECT_EQ (target.limitCut, 15.0);
}

TEST_F (DesignPanelUserDefinedMagnitude, FlatHasNoCurveFileButton)
{
    panel.comboBoxTargetMagnitude.setSelectedId (2, juce::sendNotificationSync);
    bool hidden = false;
    scripted.onDialog = [&] (juce::Component& content, const juce::String&)
    {
        hidden = ! dynamic_cast<DialogTargetMagnitude&> (content).textButtonCurveFile->isVisible();
        return 0;
    };
    panel.buttonClicked (&panel.textButtonDefineTargetMagnitude);
    EXPECT_TRUE (hidden);
    EXPECT_TRUE (scripted.choosers.empty());
}

} // namespace
} // namespace kelvo::test
