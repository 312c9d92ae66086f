// The target magnitude dialog: nominal level, boost/cut limit and frequency
// range of the flat magnitude target. The design is written only on OK.
#pragma once

#include "design/DesignDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace kelvo
{

class DialogTargetMagnitude : public juce::Component,
                              public juce::Slider::Listener,
                              public juce::Button::Listener
{
public:
    DialogTargetMagnitude();
    ~DialogTargetMagnitude() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    // The design's target settings; set by the opener, not owned.
    TargetResponse* targetResponse = nullptr;

    std::unique_ptr<juce::Label> labelNominalTargetLevel;
    std::unique_ptr<juce::Label> labelBoostCutLimit;
    std::unique_ptr<juce::Slider> sliderBoostCutLimit;
    std::unique_ptr<juce::Slider> sliderNominalTargetLevel;
    std::unique_ptr<juce::Slider> sliderFMin;
    std::unique_ptr<juce::Slider> sliderFMax;
    std::unique_ptr<juce::Label> labelFrequencyRange;
    std::unique_ptr<juce::TextButton> textButtonOk;
    std::unique_ptr<juce::TextButton> textButtonCancel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogTargetMagnitude)
};

} // namespace kelvo
