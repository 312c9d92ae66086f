// The target magnitude dialog run through the modal seam: OK stores the
// settings, Cancel stores nothing, presets fill the shapes, and settings a
// design cannot use are refused with a message that names them.
#include "app/DialogTargetMagnitude.h"
#include "support/ScriptedModal.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelvo
{
namespace
{

struct Settings
{
    double nominal, boost, cut, fmin, fmax;
};

// Opens the dialog on the document as the design panel does, lets the user
// set the controls (edit) and press the given button; returns the dialog
// result and what the user was told.
int runWithUserInput (DesignDocument& doc, const std::function<void (DialogTargetMagnitude&)>& edit, bool pressOk,
                      juce::StringArray* messages = nullptr)
{
    test::ScriptedModal scripted;
    scripted.onDialog = [&] (juce::Component& content, const juce::String&)
    {
        auto& dialog = dynamic_cast<DialogTargetMagnitude&> (content);
        edit (dialog);

        // Moving the controls alone changes nothing in the design.
        EXPECT_EQ (doc.targetResponse.nominalTargetLevel, 80.0);
        EXPECT_EQ (doc.targetResponse.fminMagnitude, 93.75);

        dialog.buttonClicked (pressOk ? dialog.textButtonOk.get() : dialog.textButtonCancel.get());
        return requestedDialogResult (content);
    };

    auto dialog = std::make_unique<DialogTargetMagnitude>();
    dialog->targetResponse = &doc.targetResponse;
    dialog->showSettings (doc.targetResponse, doc.fs);
    const int result = modal().runDialog ({ "Target Magnitude", std::move (dialog), juce::Colours::white });
    if (messages != nullptr)
        for (const auto& m : scripted.messages)
            messages->add (m.text);
    return result;
}

std::function<void (DialogTargetMagnitude&)> typing (const Settings& typed)
{
    return [typed] (DialogTargetMagnitude& dialog) {
        dialog.sliderNominalTargetLevel->setValue (typed.nominal, juce::sendNotificationSync);
        dialog.sliderBoostLimit->setValue (typed.boost, juce::sendNotificationSync);
        dialog.sliderCutLimit->setValue (typed.cut, juce::sendNotificationSync);
        dialog.sliderFMin->setValue (typed.fmin, juce::sendNotificationSync);
        dialog.sliderFMax->setValue (typed.fmax, juce::sendNotificationSync);
    };
}

TEST (DialogTargetMagnitude, OkStoresTheSettingsAndEndsWithOne)
{
    DesignDocument doc;
    EXPECT_EQ (runWithUserInput (doc, typing ({ 85.5, 3.0, 15.0, 200.0, 18000.0 }), true), 1);

    const auto& t = doc.targetResponse;
    EXPECT_DOUBLE_EQ (t.nominalTargetLevel, 85.5);
    EXPECT_DOUBLE_EQ (t.limitBoost, 3.0);
    EXPECT_DOUBLE_EQ (t.limitCut, 15.0);
    EXPECT_FALSE (t.singleLimit);
    EXPECT_DOUBLE_EQ (t.fminMagnitude, 200.0);
    EXPECT_DOUBLE_EQ (t.fmaxMagnitude, 18000.0);
    // The phase range is another dialog's business.
    EXPECT_EQ (t.fminPhase, 93.75);
    EXPECT_EQ (t.fmaxPhase, 24000.0);
}

TEST (DialogTargetMagnitude, CancelLeavesTheDesignUnchangedAndEndsWithZero)
{
    DesignDocument doc;
    EXPECT_EQ (runWithUserInput (doc, typing ({ 120.0, 3.0, 1.0, 500.0, 5000.0 }), false), 0);

    EXPECT_EQ (doc.targetResponse.nominalTargetLevel, 80.0);
    EXPECT_EQ (doc.targetResponse.limitBoost, 12.0);
    EXPECT_EQ (doc.targetResponse.limitCut, 12.0);
    EXPECT_EQ (doc.targetResponse.fminMagnitude, 93.75);
    EXPECT_EQ (doc.targetResponse.fmaxMagnitude, 24000.0);
}

// The limits' range is 0 to 100 dB each.
TEST (DialogTargetMagnitude, LimitsCannotBeSetBelowZero)
{
    DesignDocument doc;
    EXPECT_EQ (runWithUserInput (doc, typing ({ 80.0, -5.0, -100.0, 93.75, 24000.0 }), true), 1);
    EXPECT_EQ (doc.targetResponse.limitBoost, 0.0);
    EXPECT_EQ (doc.targetResponse.limitCut, 0.0);
}

TEST (DialogTargetMagnitude, PresetsFillTheShapesWhichStayEditable)
{
    struct Case
    {
        int id;
        double tilt, bassDb, bassHz;
    };
    const Case cases[] = { { 1, 0.0, 0.0, 100.0 }, { 2, -0.5, 3.0, 120.0 }, { 3, -1.0, 6.0, 100.0 }, { 4, 0.0, 0.0, 100.0 } };
    for (const auto& c : cases)
    {
        DesignDocument doc;
        runWithUserInput (doc, [&] (DialogTargetMagnitude& dialog) {
            dialog.comboBoxPreset->setSelectedId (c.id, juce::sendNotificationSync);
            EXPECT_EQ (dialog.sliderTilt->getValue(), c.tilt);
        }, true);
        EXPECT_EQ (doc.targetResponse.shapes.tiltDbPerOctave, c.tilt) << DialogTargetMagnitude::presets[static_cast<std::size_t> (c.id - 1)].name;
        EXPECT_EQ (doc.targetResponse.shapes.bassShelfDb, c.bassDb) << c.id;
        EXPECT_EQ (doc.targetResponse.shapes.bassShelfHz, c.bassHz) << c.id;
    }

    DesignDocument doc;
    runWithUserInput (doc, [] (DialogTargetMagnitude& dialog) {
        dialog.comboBoxPreset->setSelectedId (3, juce::sendNotificationSync);
        dialog.sliderBassShelfDb->setValue (4.5, juce::sendNotificationSync);
        EXPECT_EQ (dialog.comboBoxPreset->getSelectedId(), 0); // edited: no preset any more
    }, true);
    EXPECT_EQ (doc.targetResponse.shapes.tiltDbPerOctave, -1.0);
    EXPECT_EQ (doc.targetResponse.shapes.bassShelfDb, 4.5);
}

TEST (DialogTargetMagnitude, SettingsADesignCannotUseAreRefusedAndNothingIsStored)
{
    struct Case
    {
        std::function<void (DialogTargetMagnitude&)> edit;
        const char* key;
    };
    const Case cases[] = {
        { [] (DialogTargetMagnitude& d) {
              d.sliderHighPassHz->setValue (2000.0);
              d.comboBoxHighPassOrder->setSelectedId (3);
          }, "highPassOrder" },
        { [] (DialogTargetMagnitude& d) { d.sliderLowPassHz->setValue (30000.0); }, "lowPassHz" },
    };
    for (const auto& c : cases)
    {
        DesignDocument doc;
        juce::StringArray messages;
        EXPECT_EQ (runWithUserInput (doc, [&] (DialogTargetMagnitude& d) {
            typing ({ 80.0, 3.0, 15.0, 93.75, 24000.0 }) (d);
            c.edit (d);
        }, true, &messages), 0);
        ASSERT_EQ (messages.size(), 1) << c.key;
        EXPECT_TRUE (messages[0].contains (c.key)) << messages[0];
        EXPECT_EQ (doc.targetResponse.limitBoost, 12.0); // nothing stored, not even the valid settings
        EXPECT_TRUE (doc.targetResponse.shapes == TargetShapes());
    }
}

} // namespace
} // namespace kelvo
