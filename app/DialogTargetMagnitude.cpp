#include "app/DialogTargetMagnitude.h"

#include "uikit/Modal.h"
#include "uikit/WidgetStyles.h"

namespace kelvo
{

DialogTargetMagnitude::DialogTargetMagnitude()
{
    labelNominalTargetLevel = makeLabel ("Nominal Target Level", juce::Justification::centredLeft);
    addAndMakeVisible (labelNominalTargetLevel.get());
    labelNominalTargetLevel->setBounds (12, 12, 150, 24);

    labelBoostCutLimit = makeLabel ("Boost Cut Limit (+/-)", juce::Justification::centredLeft);
    addAndMakeVisible (labelBoostCutLimit.get());
    labelBoostCutLimit->setBounds (12, 48, 150, 24);

    sliderBoostCutLimit = makeIncDecSlider (-100.0, 100.0, 0.1, 80);
    addAndMakeVisible (sliderBoostCutLimit.get());
    sliderBoostCutLimit->addListener (this);
    sliderBoostCutLimit->setBounds (162, 48, 150, 24);

    sliderNominalTargetLevel = makeIncDecSlider (0.0, 200.0, 0.1, 80);
    addAndMakeVisible (sliderNominalTargetLevel.get());
    sliderNominalTargetLevel->addListener (this);
    sliderNominalTargetLevel->setBounds (162, 12, 150, 24);

    sliderFMin = makeIncDecSlider (0.0, 24000.0, 0.1, 60);
    addAndMakeVisible (sliderFMin.get());
    sliderFMin->addListener (this);
    sliderFMin->setBounds (30, 102, 130, 24);

    sliderFMax = makeIncDecSlider (0.0, 24000.0, 0.1, 60);
    addAndMakeVisible (sliderFMax.get());
    sliderFMax->addListener (this);
    sliderFMax->setBounds (162, 102, 130, 24);

    labelFrequencyRange = makeLabel ("Frequency Range", juce::Justification::centred);
    addAndMakeVisible (labelFrequencyRange.get());
    labelFrequencyRange->setBounds (30, 72, 258, 24);

    textButtonOk = std::make_unique<juce::TextButton> ("OK");
    addAndMakeVisible (textButtonOk.get());
    textButtonOk->addListener (this);
    colourAsAccent (*textButtonOk);
    textButtonOk->setBounds (210, 144, 100, 24);

    textButtonCancel = std::make_unique<juce::TextButton> ("Cancel");
    addAndMakeVisible (textButtonCancel.get());
    textButtonCancel->addListener (this);
    textButtonCancel->setBounds (102, 144, 100, 24);

    setSize (600, 400);
}

DialogTargetMagnitude::~DialogTargetMagnitude() = default;

void DialogTargetMagnitude::paint (juce::Graphics& g)
{
    paintDialogBackground (*this, g);
}

void DialogTargetMagnitude::resized()
{
}

void DialogTargetMagnitude::sliderValueChanged (juce::Slider*)
{
}

void DialogTargetMagnitude::buttonClicked (juce::Button* button)
{
    if (button == textButtonOk.get())
    {
        if (targetResponse != nullptr)
        {
            targetResponse->nominalTargetLevel = sliderNominalTargetLevel->getValue();
            targetResponse->limitBoostCut = sliderBoostCutLimit->getValue();
            targetResponse->fminMagnitude = sliderFMin->getValue();
            targetResponse->fmaxMagnitude = sliderFMax->getValue();
        }
        closeModalDialog (*this, 1);
    }
    else if (button == textButtonCancel.get())
    {
        closeModalDialog (*this, 0);
    }
}

} // namespace kelvo
