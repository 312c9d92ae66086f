// The target magnitude dialog run through the modal seam: OK stores the four
// settings, Cancel stores nothing.
#include "app/DialogTargetMagnitude.h"
#include "support/ScriptedModal.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

struct Settings
{
    double nominal, limit, fmin, fmax;
};

// Opens the dialog on the document as the design panel does, lets the user
// move all four sliders and press the given button; returns the dialog result.
int runWithUserInput (DesignDocument& doc, const Settings& typed, bool pressOk)
{
    test::ScriptedModal scripted;
    scripted.onDialog = [&] (juce::Component& content, const juce::String&)
    {
        auto& dialog = dynamic_cast<DialogTargetMagnitude&> (content);
        dialog.sliderNominalTargetLevel->setValue (typed.nominal, juce::sendNotificationSync);
        dialog.sliderBoostCutLimit->setValue (typed.limit, juce::sendNotificationSync);
        dialog.sliderFMin->setValue (typed.fmin, juce::sendNotificationSync);
        dialog.sliderFMax->setValue (typed.fmax, juce::sendNotificationSync);

        // Moving the sliders alone changes nothing in the design.
        EXPECT_EQ (doc.targetResponse.nominalTargetLevel, 80.0);
        EXPECT_EQ (doc.targetResponse.fminMagnitude, 93.75);

        dialog.buttonClicked (pressOk ? dialog.textButtonOk.get() : dialog.textButtonCancel.get());
        return requestedDialogResult (content);
    };

    auto dialog = std::make_unique<DialogTargetMagnitude>();
    dialog->targetResponse = &doc.targetResponse;
    dialog->setSize (320, 200);
    return modal().runDialog ({ "Target Magnitude", std::move (dialog), juce::Colours::white });
}

TEST (DialogTargetMagnitude, OkStoresAllFourSettingsAndEndsWithOne)
{
    DesignDocument doc;
    const Settings typed { 85.5, -100.0, 200.0, 18000.0 };

    EXPECT_EQ (runWithUserInput (doc, typed, true), 1);

    EXPECT_DOUBLE_EQ (doc.targetResponse.nominalTargetLevel, 85.5);
    EXPECT_DOUBLE_EQ (doc.targetResponse.limitBoostCut, -100.0);
    EXPECT_DOUBLE_EQ (doc.targetResponse.fminMagnitude, 200.0);
    EXPECT_DOUBLE_EQ (doc.targetResponse.fmaxMagnitude, 18000.0);
    // The phase range is another dialog's business.
    EXPECT_EQ (doc.targetResponse.fminPhase, 93.75);
    EXPECT_EQ (doc.targetResponse.fmaxPhase, 24000.0);
}

TEST (DialogTargetMagnitude, CancelLeavesTheDesignUnchangedAndEndsWithZero)
{
    DesignDocument doc;
    const Settings typed { 120.0, 3.0, 500.0, 5000.0 };

    EXPECT_EQ (runWithUserInput (doc, typed, false), 0);

    EXPECT_EQ (doc.targetResponse.nominalTargetLevel, 80.0);
    EXPECT_EQ (doc.targetResponse.limitBoostCut, 12.0);
    EXPECT_EQ (doc.targetResponse.fminMagnitude, 93.75);
    EXPECT_EQ (doc.targetResponse.fmaxMagnitude, 24000.0);
}

} // namespace
} // namespace kelvo
