// A main component as the user edits a design with it: a measurement to load,
// the import setup confirmed, questions answered by the button the test picks,
// and a count of the recalculations the panel reports.
#pragma once

#include "MainComponentFixture.h"
#include "DesignComponentFixture.h"

#include "app/UnsavedChanges.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kelvo::test
{

// The return value of the alert window's button with this text (what the
// window returns when the user presses it); fails the test if there is none.
inline int buttonResult (juce::AlertWindow& window, const juce::String& text)
{
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            if (button->getButtonText() == text)
                return button->getCommandID();
    ADD_FAILURE() << "no button " << text << " in " << window.getName();
    return -1;
}

inline juce::StringArray buttonTexts (juce::AlertWindow& window)
{
    juce::StringArray texts;
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            texts.add (button->getButtonText());
    return texts;
}

// The message an alert window shows (its accessible description is the
// title, a full stop and the message).
inline juce::String messageOf (juce::AlertWindow& window)
{
    return window.getDescription().fromFirstOccurrenceOf (window.getName() + ". ", false, false);
}

// The questions asked, in order.
struct AskedQuestion
{
    juce::String title, message;
    juce::StringArray buttons;
};

class EditorTest : public MainComponentTest
{
protected:
    EditorTest()
    {
        main->getDesignComponent().addListener (&recorder);
        scripted.onDialog = [] (juce::Component&, const juce::String&) { return 1; };   // OK
        scripted.onAlertWindow = [this] (juce::AlertWindow& window)
        {
            questions.push_back ({ window.getName(), messageOf (window), buttonTexts (window) });
            return answer.has_value() ? buttonResult (window, *answer) : 0;
        };
    }

    ~EditorTest() override { main->getDesignComponent().removeListener (&recorder); }

    DesignComponent& panel() { return main->getDesignComponent(); }

    // Loads a measurement with the Load button, the import setup confirmed.
    void load (const juce::File& measurement)
    {
        // The import setup dialog confirmed with OK.
        scripted.onDialog = [] (juce::Component&, const juce::String&) { return 1; };
        scripted.fileAnswers.push_back (measurement);
        panel().buttonClicked (&panel().textButtonLoad);
    }

    // Starts counting recalculations afresh.
    void startRecording()
    {
        recorder.recalculated.clear();
        markDerivedCurves (design());
    }

    int recalculations() const
    {
        return static_cast<int> (std::count (recorder.recalculated.begin(), recorder.recalculated.end(), true));
    }

    static juce::File realMeasurement()
    {
        return juce::File (KELVO_TESTDATA_DIR).getChildFile ("real/F144W_0-22050Hz_linear5Hz_tab.frd");
    }

    static juce::File syntheticMeasurement()
    {
        return juce::File (KELVO_TESTDATA_DIR).getChildFile ("synthetic_two_way_tab.txt");
    }

    // The button the next question is answered with; none: the window's 0.
    std::optional<juce::String> answer;
    std::vector<AskedQuestion> questions;
    NotificationRecorder recorder;
};

} // namespace kelvo::test
