// The design panel's children: their texts, items, fonts and colours,
// the panel's background and its fixed layout.
#include "app/DesignComponent.h"

#include "design/DesignIds.h"
#include "uikit/Palette.h"
#include "uikit/WidgetStyles.h"

namespace kelvo
{

namespace
{
const auto left = juce::Justification::centredLeft;
const auto right = juce::Justification::centredRight;

// The design panel's sliders step by whole samples.
void styleSampleSlider (juce::Slider& slider, double minimum, double maximum, int textBoxWidth)
{
    styleIncDecSlider (slider, minimum, maximum, 1.0, textBoxWidth);
}

// A value typed into the slider's text box outside its range is refused: the
// slider keeps its value, rather than taking the nearest end of the range.
void refuseTypedValuesOutsideRange (juce::Slider& slider)
{
    slider.valueFromTextFunction = [&slider] (const juce::String& text)
    {
        // Read as the slider reads a typed value.
        auto t = text.trimStart();
        while (t.startsWithChar ('+'))
            t = t.substring (1).trimStart();
        const auto v = t.initialSectionContainingOnly ("0123456789.,-").getDoubleValue();

        return v >= slider.getMinimum() && v <= slider.getMaximum() ? v : slider.getValue();
    };
}

// Times of the longest IR lengths ("-1365.33 ms") are squeezed a little more
// than other texts rather than cut.
void styleTimeLabel (juce::Label& label)
{
    styleLabel (label, "0 ms", right);
    label.setMinimumHorizontalScale (0.6f);
}
} // namespace

void DesignComponent::createChildren()
{
    // In the order of the members, which is the order the children are
    // created in (and their order among the panel's children).
    createGroups();
    createFilterTypeChildren();
    createInputDataChildren();
    createTargetChildren();
    createFilterWindowChildren();
    createGridChildren();
}

void DesignComponent::addChild (juce::Component& child, const char* name)
{
    // Every child gets its member name as component name, is shown, and is
    // listened to when it is a button, combo box or slider.
    child.setName (name);
    addAndMakeVisible (child);
    if (auto* button = dynamic_cast<juce::Button*> (&child))
        button->addListener (this);
    else if (auto* box = dynamic_cast<juce::ComboBox*> (&child))
        box->addListener (this);
    else if (auto* slider = dynamic_cast<juce::Slider*> (&child))
        slider->addListener (this);
}

void DesignComponent::createGroups()
{
    addChild (groupInputData, "groupInputData");
    groupInputData.setText ("Input Data");
    groupInputData.setTextLabelPosition (left);

    addChild (groupTargetResponse, "groupTargetResponse");
    groupTargetResponse.setText ("Target Response");

    addChild (groupFilterResponse, "groupFilterResponse");
    groupFilterResponse.setText ("Filter Response");
}

void DesignComponent::createFilterTypeChildren()
{
    addChild (textButtonDefineFilter, "textButtonDefineFilter");
    textButtonDefineFilter.setButtonText ("Define");

    addChild (comboBoxFilter, "comboBoxFilter");
    fillComboBox (comboBoxFilter, FilterType::choices, "None");
}

void DesignComponent::createInputDataChildren()
{
    addChild (textButtonLoad, "textButtonLoad");
    textButtonLoad.setButtonText ("Load");

    addChild (labelInputFile, "labelInputFile");
    styleLabel (labelInputFile, {}, left);
    // The user may type or paste a path; the import runs when the text changes.
    labelInputFile.setEditable (true, true, false);
    labelInputFile.addListener (this);

    addChild (labelShift, "labelShift");
    styleLabel (labelShift, "Shift", left);

    addChild (sliderShift, "sliderShift");
    styleSampleSlider (sliderShift, -4096.0, 4096.0, 80);

    addChild (labelWindow, "labelWindow");
    styleLabel (labelWindow, "Window", left);

    addChild (comboBoxWindow, "comboBoxWindow");
    fillComboBox (comboBoxWindow, WindowType::choices);

    addChild (labelWindowLength, "labelWindowLength");
    styleLabel (labelWindowLength, "Length", left);

    addChild (sliderWindowLength, "sliderWindowLength");
    styleSampleSlider (sliderWindowLength, 0.0, 4096.0, 80);
    refuseTypedValuesOutsideRange (sliderWindowLength);

    addChild (labelShiftTime, "labelShiftTime");
    styleTimeLabel (labelShiftTime);

    addChild (labelWindowLengthTime, "labelWindowLengthTime");
    styleTimeLabel (labelWindowLengthTime);
}

void DesignComponent::createTargetChildren()
{
    addChild (comboBoxTargetMagnitude, "comboBoxTargetMagnitude");
    fillComboBox (comboBoxTargetMagnitude, TargetMagnitude::choices);

    addChild (comboBoxTargetPhase, "comboBoxTargetPhase");
    fillComboBox (comboBoxTargetPhase, TargetPhase::choices);

    addChild (textButtonDefineTargetMagnitude, "textButtonDefineTargetMagnitude");
    textButtonDefineTargetMagnitude.setButtonText ("Define");

    addChild (textButtonDefineTargetPhase, "textButtonDefineTargetPhase");
    textButtonDefineTargetPhase.setButtonText ("Define");

    addChild (toggleShowMagnitude, "toggleShowMagnitude");
    toggleShowMagnitude.setButtonText ("Show Magnitudes");
    toggleShowMagnitude.setToggleState (true, juce::dontSendNotification);

    addChild (toggleShowPhases, "toggleShowPhases");
    toggleShowPhases.setButtonText ("Show Phases");
    toggleShowPhases.setToggleState (true, juce::dontSendNotification);
}

void DesignComponent::createFilterWindowChildren()
{
    addChild (labelWindowFilter, "labelWindowFilter");
    styleLabel (labelWindowFilter, "Window", left);

    addChild (comboBoxWindowFilter, "comboBoxWindowFilter");
    fillComboBox (comboBoxWindowFilter, WindowType::choices);

    addChild (labelShiftFilter, "labelShiftFilter");
    styleLabel (labelShiftFilter, "Shift", left);

    addChild (sliderWindowShiftFilter, "sliderWindowShiftFilter");
    styleSampleSlider (sliderWindowShiftFilter, -4096.0, 4096.0, 50);

    addChild (labelWindowShiftTimeFilter, "labelWindowShiftTimeFilter");
    styleTimeLabel (labelWindowShiftTimeFilter);

    addChild (labelWindowLengthFilter, "labelWindowLengthFilter");
    styleLabel (labelWindowLengthFilter, "Length", left);

    addChild (sliderWindowLengthFilter, "sliderWindowLengthFilter");
    styleSampleSlider (sliderWindowLengthFilter, 0.0, 4096.0, 50);
    refuseTypedValuesOutsideRange (sliderWindowLengthFilter);

    addChild (labelWindowLengthTimeFilter, "labelWindowLengthTimeFilter");
    styleTimeLabel (labelWindowLengthTimeFilter);
    labelWindowLengthTimeFilter.setFont (labelFont().withExtraKerningFactor (0.034f));

    addChild (textButtonMaxWindowLengthFilter, "textButtonMaxWindowLengthFilter");
    textButtonMaxWindowLengthFilter.setButtonText ("Max");

    addChild (textButtonMaxWindowShiftFilter, "textButtonMaxWindowShiftFilter");
    textButtonMaxWindowShiftFilter.setButtonText ("Max");

    addChild (toggleMinimumPhase, "toggleMinimumPhase");
    toggleMinimumPhase.setButtonText ("Minimum Phase Design");
}

void DesignComponent::createGridChildren()
{
    addChild (textButtonExport, "textButtonExport");
    textButtonExport.setButtonText ("Export");

    addChild (labelNFFT, "labelNFFT");
    styleLabel (labelNFFT, "IR Length", left);

    addChild (labelSampleRate, "labelSampleRate");
    styleLabel (labelSampleRate, "Sample Rate", left);

    addChild (labelNfftTime, "labelNfftTime");
    styleLabel (labelNfftTime, "0 ms", left);

    addChild (labelHz, "labelHz");
    styleLabel (labelHz, "Hz", left);

    addChild (toggleButtonUnwarp, "toggleButtonUnwarp");
    toggleButtonUnwarp.setButtonText ("Unwarp Phases");

    addChild (comboBoxNfft, "comboBoxNfft");
    fillComboBox (comboBoxNfft, { "32", "64", "128", "256", "512", "1024", "2048", "4096", "8192", "16384",
                                  "32768", "65536" });

    addChild (labelFs, "labelFs");
    styleLabel (labelFs, {}, left);
    labelFs.setEditable (true, true, false);
    labelFs.addListener (this);

    // The filter's gain, filled in by every recalculation.
    addChild (labelPeakGain, "labelPeakGain");
    styleLabel (labelPeakGain, {}, right);

    addChild (labelPeakFrequency, "labelPeakFrequency");
    styleLabel (labelPeakFrequency, {}, right);

    addChild (labelLargestCoefficient, "labelLargestCoefficient");
    styleLabel (labelLargestCoefficient, {}, right);

    // Beside Export, above the summary; empty unless the filter window cuts
    // into the filter.
    addChild (labelWindowLoss, "labelWindowLoss");
    styleLabel (labelWindowLoss, {}, right);
    labelWindowLoss.setFont (juce::Font (12.0f));
    // The limits in force, under the target's choices.
    addChild (labelLimits, "labelLimits");
    styleLabel (labelLimits, {}, right);
    labelLimits.setFont (juce::Font (13.0f));
}

void DesignComponent::setPaletteColours()
{
    for (auto* label : std::initializer_list<juce::Label*> { &labelInputFile, &labelFs })
        colourAsTextField (*label);

    for (auto* button : { &textButtonLoad, &textButtonExport, &textButtonDefineFilter,
                          &textButtonDefineTargetMagnitude, &textButtonDefineTargetPhase })
        colourAsAccent (*button);

    labelWindowLoss.setColour (juce::Label::textColourId, juce::Colour (palette::warning));
}

void DesignComponent::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void DesignComponent::lookAndFeelChanged()
{
    setPaletteColours();
}

void DesignComponent::resized()
{
    const int w = getWidth();
    constexpr int h = 24;

    groupInputData.setBounds (0, 0, w, 184);
    groupTargetResponse.setBounds (0, 184, w, 114);
    groupFilterResponse.setBounds (0, 298, w, 218);

    labelInputFile.setBounds (16, 36, w - 106, h);
    textButtonLoad.setBounds (w - 80, 36, 64, h);
    labelShift.setBounds (16, 72, 60, h);
    sliderShift.setBounds (82, 72, 150, h);
    labelShiftTime.setBounds (238, 72, 65, h);
    labelWindow.setBounds (16, 108, 60, h);
    comboBoxWindow.setBounds (82, 108, w - 102, h);
    labelWindowLength.setBounds (16, 144, 60, h);
    sliderWindowLength.setBounds (82, 144, 150, h);
    labelWindowLengthTime.setBounds (238, 144, 65, h);

    comboBoxTargetMagnitude.setBounds (16, 220, w - 106, h);
    textButtonDefineTargetMagnitude.setBounds (w - 80, 220, 64, h);
    comboBoxTargetPhase.setBounds (16, 256, w - 106, h);
    textButtonDefineTargetPhase.setBounds (w - 80, 256, 64, h);
    labelLimits.setBounds (16, 280, w - 32, 18);

    comboBoxFilter.setBounds (16, 334, w - 106, h);
    textButtonDefineFilter.setBounds (w - 80, 334, 64, h);
    labelWindowFilter.setBounds (16, 370, 60, h);
    comboBoxWindowFilter.setBounds (82, 370, w - 102, h);
    labelWindowLengthFilter.setBounds (16, 406, 60, h);
    sliderWindowLengthFilter.setBounds (82, 406, 120, h);
    labelWindowLengthTimeFilter.setBounds (208, 406, 65, h);
    textButtonMaxWindowLengthFilter.setBounds (w - 56, 406, 40, h);
    labelShiftFilter.setBounds (16, 442, 60, h);
    sliderWindowShiftFilter.setBounds (82, 442, 120, h);
    labelWindowShiftTimeFilter.setBounds (208, 442, 65, h);
    textButtonMaxWindowShiftFilter.setBounds (w - 56, 442, 40, h);
    toggleMinimumPhase.setBounds (16, 478, w - 32, h);

    labelNFFT.setBounds (16, 528, 90, h);
    comboBoxNfft.setBounds (112, 528, 120, h);
    labelNfftTime.setBounds (232, 528, 150, h);
    labelSampleRate.setBounds (16, 564, 90, h);
    labelFs.setBounds (112, 564, 120, h);
    labelHz.setBounds (232, 564, 150, h);
    textButtonExport.setBounds (16, 600, 150, h);
    toggleShowMagnitude.setBounds (16, 636, 150, h);
    toggleShowPhases.setBounds (16, 672, 150, h);
    toggleButtonUnwarp.setBounds (16, 708, 150, h);
    labelPeakGain.setBounds (170, 636, w - 186, h);
    labelPeakFrequency.setBounds (170, 672, w - 186, h);
    labelLargestCoefficient.setBounds (170, 708, w - 186, h);
    labelWindowLoss.setBounds (170, 600, w - 186, h);
}

} // namespace kelvo
