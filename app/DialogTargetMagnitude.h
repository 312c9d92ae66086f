// The target magnitude dialog: nominal level, boost and cut limits, frequency
// range and soft edges of the magnitude target, and the shapes it is
// multiplied by (a preset, tilt, bass shelf, crossover), with a preview of
// the target. A "User Defined" magnitude reads its curve here too. The
// design is written only on OK, and only with settings a design can use.
#pragma once

#include "design/DesignDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace kelvo
{

class DialogTargetMagnitude : public juce::Component,
                              public juce::Slider::Listener,
                              public juce::Button::Listener,
                              public juce::ComboBox::Listener
{
public:
    DialogTargetMagnitude();
    ~DialogTargetMagnitude() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    // Shows the target's settings in the controls; fs bounds the crossover.
    void showSettings (const TargetResponse& target, double fs);

    // The settings the controls show, over those of `target`; with the curve
    // file offered, the curve shown too.
    TargetResponse shownSettings (const TargetResponse& target) const;

    // For a "User Defined" magnitude: shows the "Curve File..." button, which
    // reads a curve into the dialog's copy of the target with `read` (true
    // when one was read); OK stores it with the other settings. Call after
    // showSettings.
    void offerCurveFile (std::function<bool (TargetResponse&)> read);

    // The title drawn over the preview: what it shows and its scale.
    juce::String previewTitle() const;

    // The presets of the shapes, in the order of comboBoxPreset (ID = index + 1).
    struct Preset
    {
        const char* name;
        double tiltDbPerOctave, bassShelfDb, bassShelfHz;
    };
    static const std::array<Preset, 4> presets;

    // The design's target settings; set by the opener, not owned.
    TargetResponse* targetResponse = nullptr;
    double sampleRate = 48000.0;

    std::unique_ptr<juce::Label> labelNominalTargetLevel;
    std::unique_ptr<juce::Slider> sliderNominalTargetLevel;
    std::unique_ptr<juce::Label> labelBoostLimit, labelCutLimit;
    std::unique_ptr<juce::Slider> sliderBoostLimit, sliderCutLimit;
    std::unique_ptr<juce::Slider> sliderFMin;
    std::unique_ptr<juce::Slider> sliderFMax;
    std::unique_ptr<juce::Label> labelFrequencyRange;
    std::unique_ptr<juce::Label> labelEdge;
    std::unique_ptr<juce::Slider> sliderEdgeOctaves;

    std::unique_ptr<juce::Label> labelPreset;
    std::unique_ptr<juce::ComboBox> comboBoxPreset;
    std::unique_ptr<juce::Label> labelTilt, labelBassShelf;
    std::unique_ptr<juce::Slider> sliderTilt, sliderTiltPivot, sliderBassShelfDb, sliderBassShelfHz;
    std::unique_ptr<juce::Label> labelCrossoverType, labelHighPass, labelLowPass;
    std::unique_ptr<juce::ComboBox> comboBoxCrossoverType, comboBoxHighPassOrder, comboBoxLowPassOrder;
    std::unique_ptr<juce::Slider> sliderHighPassHz, sliderLowPassHz;

    std::unique_ptr<juce::TextButton> textButtonCurveFile;
    std::unique_ptr<juce::TextButton> textButtonOk;
    std::unique_ptr<juce::TextButton> textButtonCancel;

    // Where the preview of the shapes is drawn: 20 Hz to 20 kHz, -24 to +12 dB.
    juce::Rectangle<int> previewArea { 12, 392, 456, 120 };

private:
    // The target as shown, curve included (see offerCurveFile).
    TargetResponse shown;
    std::function<bool (TargetResponse&)> readCurve;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogTargetMagnitude)
};

} // namespace kelvo
