// The design panel's children: their texts, items, fonts and colours,
// the panel's background and its fixed layout.
#include "app/DesignComponent.h"
#include "app/SmoothingChoice.h"

#include "design/DesignIds.h"
#include "uikit/Palette.h"
#include "uikit/WidgetStyles.h"

#include <tuple>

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

    addChild (labelSmoothing, "labelSmoothing");
    styleLabel (labelSmoothing, "Smoothing", left);
    labelSmoothing.setMinimumHorizontalScale (0.8f);

    addChild (comboBoxSmoothing, "comboBoxSmoothing");
    fillSmoothingChoice (comboBoxSmoothing);

    // The frequency-dependent window: cycles at 20 Hz and, optionally, at
    // 20 kHz. The fields are typed into like the sample rate's.
    addChild (labelFdw, "labelFdw");
    styleLabel (labelFdw, "FDW", left);

    for (auto [field, name, tip] : { std::tuple { &labelFdwCycles, "labelFdwCycles",
                                                  "Cycles of the frequency-dependent window (0: off)" },
                                     std::tuple { &labelFdwCyclesHigh, "labelFdwCyclesHigh",
                                                  "Cycles at 20 kHz, going from the first count at 20 Hz "
                                                  "(0: the same count at every frequency)" } })
    {
        addChild (*field, name);
        styleLabel (*field, "0", right);
        field->setEditable (true, true, false);
        field->setTooltip (tip);
        field->addListener (this);
    }

    addChild (labelFdwHigh, "labelFdwHigh");
    styleLabel (labelFdwHigh, "High", left);

    addChild (textButtonMeasurements, "textButtonMeasurements");
    textButtonMeasurements.setButtonText ("Measurements...");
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

    // Beside Export, above the summary: the filter's latency, or in the
    // warning colour how much of the filter its window cuts away.
    addChild (labelFilterNote, "labelFilterNote");
    styleLabel (labelFilterNote, {}, right);
    // The limits in force, under the target's choices.
    addChild (labelLimits, "labelLimits");
    styleLabel (labelLimits, {}, right);
    labelLimits.setFont (juce::Font (13.0f));
}

void DesignComponent::setPaletteColours()
{
    for (auto* label : std::initializer_list<juce::Label*> { &labelInputFile, &labelFs, &labelFdwCycles, &labelFdwCyclesHigh })
        colourAsTextField (*label);

    for (auto* button : { &textButtonLoad, &textButtonExport, &textButtonDefineFilter,
                          &textButtonDefineTargetMagnitude, &textButtonDefineTargetPhase, &textButtonMeasurements })
        colourAsAccent (*button);

    styleFilterNote (filterSummary.windowLossDb > windowLossWarningDb);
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
    // Rows of controls 24 pixels high, one every 32; each group's first row
    // one step below the group's top, the group ending 14 pixels below its
    // last row.
    const int w = getWidth();
    constexpr int h = 24, step = 32, groupEnd = 14;
    const auto row = [] (int top, int index) { return top + step * (index + 1); };

    constexpr int inputTop = 0;
    const int targetTop = row (inputTop, 5) + h + groupEnd;
    const int filterTop = row (targetTop, 1) + h + 18;
    const int gridTop = row (filterTop, 4) + h + groupEnd - step + 12;

    groupInputData.setBounds (0, inputTop, w, targetTop - inputTop);
    groupTargetResponse.setBounds (0, targetTop, w, filterTop - targetTop);
    groupFilterResponse.setBounds (0, filterTop, w, row (filterTop, 4) + h + groupEnd - filterTop);

    int y = row (inputTop, 0);
    labelInputFile.setBounds (16, y, w - 106, h);
    textButtonLoad.setBounds (w - 80, y, 64, h);
    y = row (inputTop, 1);
    labelShift.setBounds (16, y, 60, h);
    sliderShift.setBounds (82, y, 150, h);
    labelShiftTime.setBounds (238, y, 65, h);
    y = row (inputTop, 2);
    labelWindow.setBounds (16, y, 60, h);
    comboBoxWindow.setBounds (82, y, w - 102, h);
    y = row (inputTop, 3);
    labelWindowLength.setBounds (16, y, 60, h);
    sliderWindowLength.setBounds (82, y, 150, h);
    labelWindowLengthTime.setBounds (238, y, 65, h);
    y = row (inputTop, 4);
    labelSmoothing.setBounds (16, y, 66, h);
    comboBoxSmoothing.setBounds (82, y, w - 102, h);
    y = row (inputTop, 5);
    labelFdw.setBounds (16, y, 50, h);
    labelFdwCycles.setBounds (70, y, 42, h);
    labelFdwHigh.setBounds (116, y, 38, h);
    labelFdwCyclesHigh.setBounds (156, y, 42, h);
    textButtonMeasurements.setBounds (w - 130, y, 114, h);

    y = row (targetTop, 0);
    comboBoxTargetMagnitude.setBounds (16, y, w - 106, h);
    textButtonDefineTargetMagnitude.setBounds (w - 80, y, 64, h);
    y = row (targetTop, 1);
    comboBoxTargetPhase.setBounds (16, y, w - 106, h);
    textButtonDefineTargetPhase.setBounds (w - 80, y, 64, h);
    labelLimits.setBounds (16, y + h, w - 32, 18);

    y = row (filterTop, 0);
    comboBoxFilter.setBounds (16, y, w - 106, h);
    textButtonDefineFilter.setBounds (w - 80, y, 64, h);
    y = row (filterTop, 1);
    labelWindowFilter.setBounds (16, y, 60, h);
    comboBoxWindowFilter.setBounds (82, y, w - 102, h);
    y = row (filterTop, 2);
    labelWindowLengthFilter.setBounds (16, y, 60, h);
    sliderWindowLengthFilter.setBounds (82, y, 120, h);
    labelWindowLengthTimeFilter.setBounds (208, y, 65, h);
    textButtonMaxWindowLengthFilter.setBounds (w - 56, y, 40, h);
    y = row (filterTop, 3);
    labelShiftFilter.setBounds (16, y, 60, h);
    sliderWindowShiftFilter.setBounds (82, y, 120, h);
    labelWindowShiftTimeFilter.setBounds (208, y, 65, h);
    textButtonMaxWindowShiftFilter.setBounds (w - 56, y, 40, h);
    toggleMinimumPhase.setBounds (16, row (filterTop, 4), w - 32, h);

    y = row (gridTop, 0);
    labelNFFT.setBounds (16, y, 90, h);
    comboBoxNfft.setBounds (112, y, 120, h);
    labelNfftTime.setBounds (232, y, 150, h);
    y = row (gridTop, 1);
    labelSampleRate.setBounds (16, y, 90, h);
    labelFs.setBounds (112, y, 120, h);
    labelHz.setBounds (232, y, 150, h);
    y = row (gridTop, 2);
    textButtonExport.setBounds (16, y, 150, h);
    labelFilterNote.setBounds (170, y, w - 186, h);
    for (auto [index, toggle, summary] : { std::tuple { 3, &toggleShowMagnitude, &labelPeakGain },
                                           std::tuple { 4, &toggleShowPhases, &labelPeakFrequency },
                                           std::tuple { 5, &toggleButtonUnwarp, &labelLargestCoefficient } })
    {
        y = row (gridTop, index);
        toggle->setBounds (16, y, 150, h);
        summary->setBounds (170, y, w - 186, h);
    }
}

} // namespace kelvo
