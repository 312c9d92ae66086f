// The target phase dialog: frequency range of the zero and minimum phase
// targets, in Hz. Moving a slider writes the range into the design at once;
// "+" and "-" step by 1 Hz, a typed value or a snapped one keeps its
// decimals. The four labels show the zero crossings of the measured phase
// that bracket the range ends (each end's row names it and the unit), and
// "Snap to zero" moves the sliders onto the nearer ones.
#pragma once

#include "design/DesignDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace kelvo
{

class DialogTargetPhase : public juce::Component,
                          public juce::Slider::Listener,
                          public juce::Button::Listener
{
public:
    DialogTargetPhase();
    ~DialogTargetPhase() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    // Recomputes f1 ... f4 from the design's phase range, frequencies and
    // inputPhase, and shows them with two decimals.
    void updateZeroCrossings();

    // The design's target settings; set by the opener, not owned.
    TargetResponse* targetResponse = nullptr;
    // The design's frequency grid (Hz) and the wrapped measured phase (rad) on it.
    Matrix frequencies;
    Matrix inputPhase;
    // F1 and F2 bracket the lower range end from below and above; F3 and F4
    // the upper range end.
    double f1 = 0.0, f2 = 0.0, f3 = 0.0, f4 = 0.0;

    std::unique_ptr<juce::Slider> sliderFMin;
    std::unique_ptr<juce::Slider> sliderFMax;
    std::unique_ptr<juce::Label> labelFrequencyRange;
    std::unique_ptr<juce::TextButton> textButtonOk;
    std::unique_ptr<juce::TextButton> textButtonCancel;
    std::unique_ptr<juce::Label> labelF1;
    std::unique_ptr<juce::Label> labelF2;
    std::unique_ptr<juce::Label> labelF3;
    std::unique_ptr<juce::Label> labelF4;
    std::unique_ptr<juce::TextButton> textButtonSnap;
    // The names and unit of the crossings' rows.
    std::unique_ptr<juce::Label> labelZeroCrossings;
    std::unique_ptr<juce::Label> labelLowerEnd;
    std::unique_ptr<juce::Label> labelUpperEnd;
    std::unique_ptr<juce::Label> labelLowerUnit;
    std::unique_ptr<juce::Label> labelUpperUnit;

    // The size the opener gives the dialog.
    static constexpr int openingWidth = 320;
    static constexpr int openingHeight = 250;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogTargetPhase)
};

} // namespace kelvo
