// The import setup dialog: units, delimiter, and for a measurement the nominal
// target level and the minimum-phase option. It edits the caller's settings
// in place: every change is written through at once.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kelvo
{

class DialogImportSetup : public juce::Component,
                          public juce::ComboBox::Listener,
                          public juce::Label::Listener,
                          public juce::Button::Listener,
                          public juce::Slider::Listener
{
public:
    // targetLevel and importAsMinimumPhase may be null; their controls are
    // then hidden.
    DialogImportSetup (int& magnitudeUnit, int& phaseUnit, juce::String& delimiter,
                       double* targetLevel, bool* importAsMinimumPhase);
    ~DialogImportSetup() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void comboBoxChanged (juce::ComboBox*) override;
    void labelTextChanged (juce::Label*) override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;

    juce::ComboBox comboBoxMagnitudeUnits;
    juce::Label labelMagnitudeUnits;
    juce::Label labelPhaseUnits;
    juce::ComboBox comboBoxPhaseUnits;
    juce::Label labelDelimiterHeader;
    juce::Label labelDelimiter;
    juce::TextButton textButtonOk;
    juce::Label labelTargetLevel;
    juce::Slider sliderTargetLevel;
    juce::ToggleButton toggleButtonMinimumPhase;

private:
    int& magnitudeUnit;
    int& phaseUnit;
    juce::String& delimiter;
    double* targetLevel;
    bool* importAsMinimumPhase;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogImportSetup)
};

} // namespace kelvo
