// The design panel's forty children: their texts, items, fonts and colours,
// the panel's background and its fixed layout.
#include "app/DesignComponent.h"

#include "uikit/Palette.h"

namespace kelvo
{

namespace
{
juce::Font labelFont()
{
    return juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular");
}

void setUpLabel (juce::Label& label, const juce::String& text, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (labelFont());
    label.setJustificationType (justification);
    label.setEditable (false, false, false);
    label.setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
}

void setUpComboBox (juce::ComboBox& box, const juce::StringArray& items, const juce::String& nothingSelected = {})
{
    box.setEditableText (false);
    box.setJustificationType (juce::Justification::centredLeft);
    box.setTextWhenNothingSelected (nothingSelected);
    box.setTextWhenNoChoicesAvailable ("(no choices)");
    box.addItemList (items, 1);
}

void setUpSlider (juce::Slider& slider, double minimum, double maximum, int textBoxWidth)
{
    slider.setRange (minimum, maximum, 1.0);
    slider.setSliderStyle (juce::Slider::IncDecButtons);
    slider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, textBoxWidth, 24);
}

const juce::StringArray windowItems { "None", "Hann", "Hann 50%" };
} // namespace

void DesignComponent::createChildren()
{
    const auto left = juce::Justification::centredLeft;
    const auto right = juce::Justification::centredRight;

    // Every child gets its member name as component name, is shown, and is
    // listened to when it is a button, combo box or slider.
    const auto add = [this] (juce::Component& child, const char* name)
    {
        child.setName (name);
        addAndMakeVisible (child);
        if (auto* button = dynamic_cast<juce::Button*> (&child))
            button->addListener (this);
        else if (auto* box = dynamic_cast<juce::ComboBox*> (&child))
            box->addListener (this);
        else if (auto* slider = dynamic_cast<juce::Slider*> (&child))
            slider->addListener (this);
    };

    add (groupInputData, "groupInputData");
    groupInputData.setText ("Input Data");
    groupInputData.setTextLabelPosition (left);

    add (groupTargetResponse, "groupTargetResponse");
    groupTargetResponse.setText ("Target Response");

    add (groupFilterResponse, "groupFilterResponse");
    groupFilterResponse.setText ("Filter Response");

    add (textButtonDefineFilter, "textButtonDefineFilter");
    textButtonDefineFilter.setButtonText ("Define");

    add (comboBoxFilter, "comboBoxFilter");
    setUpComboBox (comboBoxFilter, { "None", "User Defined" }, "None");

    add (textButtonLoad, "textButtonLoad");
    textButtonLoad.setButtonText ("Load");

    add (labelInputFile, "labelInputFile");
    setUpLabel (labelInputFile, {}, left);
    // The user may type or paste a path; the import runs when the text changes.
    labelInputFile.setEditable (true, true, false);
    labelInputFile.addListener (this);

    add (labelShift, "labelShift");
    setUpLabel (labelShift, "Shift", left);

    add (sliderShift, "sliderShift");
    setUpSlider (sliderShift, -4096.0, 4096.0, 80);

    add (labelWindow, "labelWindow");
    setUpLabel (labelWindow, "Window", left);

    add (comboBoxWindow, "comboBoxWindow");
    setUpComboBox (comboBoxWindow, windowItems);

    add (labelWindowLength, "labelWindowLength");
    setUpLabel (labelWindowLength, "Length", left);

    add (sliderWindowLength, "sliderWindowLength");
    setUpSlider (sliderWindowLength, 0.0, 4096.0, 80);

    add (labelShiftTime, "labelShiftTime");
    setUpLabel (labelShiftTime, "0 ms", right);

    add (labelWindowLengthTime, "labelWindowLengthTime");
    setUpLabel (labelWindowLengthTime, "0 ms", right);

    add (comboBoxTargetMagnitude, "comboBoxTargetMagnitude");
    setUpComboBox (comboBoxTargetMagnitude, { "None", "Flat", "User Defined" });

    add (comboBoxTargetPhase, "comboBoxTargetPhase");
    setUpComboBox (comboBoxTargetPhase, { "None", "Phase = 0", "Phase = Min", "User Defined" });

    add (textButtonDefineTargetMagnitude, "textButtonDefineTargetMagnitude");
    textButtonDefineTargetMagnitude.setButtonText ("Define");

    add (textButtonDefineTargetPhase, "textButtonDefineTargetPhase");
    textButtonDefineTargetPhase.setButtonText ("Define");

    add (toggleShowMagnitude, "toggleShowMagnitude");
    toggleShowMagnitude.setButtonText ("Show Magnitudes");
    toggleShowMagnitude.setToggleState (true, juce::dontSendNotification);

    add (toggleShowPhases, "toggleShowPhases");
    toggleShowPhases.setButtonText ("Show Phases");
    toggleShowPhases.setToggleState (true, juce::dontSendNotification);

    add (labelWindowFilter, "labelWindowFilter");
    setUpLabel (labelWindowFilter, "Window", left);

    add (comboBoxWindowFilter, "comboBoxWindowFilter");
    setUpComboBox (comboBoxWindowFilter, windowItems);

    add (labelShiftFilter, "labelShiftFilter");
    setUpLabel (labelShiftFilter, "Shift", left);

    add (sliderWindowShiftFilter, "sliderWindowShiftFilter");
    setUpSlider (sliderWindowShiftFilter, -4096.0, 4096.0, 50);

    add (labelWindowShiftTimeFilter, "labelWindowShiftTimeFilter");
    setUpLabel (labelWindowShiftTimeFilter, "0 ms", right);

    add (labelWindowLengthFilter, "labelWindowLengthFilter");
    setUpLabel (labelWindowLengthFilter, "Length", left);

    add (sliderWindowLengthFilter, "sliderWindowLengthFilter");
    setUpSlider (sliderWindowLengthFilter, 0.0, 4096.0, 50);

    add (labelWindowLengthTimeFilter, "labelWindowLengthTimeFilter");
    setUpLabel (labelWindowLengthTimeFilter, "0 ms", right);
    labelWindowLengthTimeFilter.setFont (labelFont().withExtraKerningFactor (0.034f));

    add (textButtonMaxWindowLengthFilter, "textButtonMaxWindowLengthFilter");
    textButtonMaxWindowLengthFilter.setButtonText ("Max");

    add (textButtonMaxWindowShiftFilter, "textButtonMaxWindowShiftFilter");
    textButtonMaxWindowShiftFilter.setButtonText ("Max");

    add (toggleMinimumPhase, "toggleMinimumPhase");
    toggleMinimumPhase.setButtonText ("Minimum Phase Design");

    add (textButtonExport, "textButtonExport");
    textButtonExport.setButtonText ("Export");

    add (labelNFFT, "labelNFFT");
    setUpLabel (labelNFFT, "IR Length", left);

    add (labelSampleRate, "labelSampleRate");
    setUpLabel (labelSampleRate, "Sample Rate", left);

    add (labelNfftTime, "labelNfftTime");
    setUpLabel (labelNfftTime, "0 ms", left);

    add (labelKhz, "labelKhz");
    setUpLabel (labelKhz, "kHz\n", left);

    add (toggleButtonUnwarp, "toggleButtonUnwarp");
    toggleButtonUnwarp.setButtonText ("Unwarp Phases");

    add (comboBoxNfft, "comboBoxNfft");
    setUpComboBox (comboBoxNfft, { "32", "64", "128", "256", "512", "1024", "2048", "4096", "8192", "16384",
                                   "32768", "65536" });

    add (labelFs, "labelFs");
    setUpLabel (labelFs, {}, left);
    labelFs.setEditable (true, true, false);
    labelFs.addListener (this);
}

void DesignComponent::setPaletteColours()
{
    for (auto* label : { &labelInputFile, &labelFs })
    {
        label->setColour (juce::Label::outlineColourId, juce::Colour (palette::outline));
        label->setColour (juce::Label::backgroundColourId, juce::Colour (palette::background));
    }

    for (auto* button : { &textButtonLoad, &textButtonExport, &textButtonDefineFilter,
                          &textButtonDefineTargetMagnitude, &textButtonDefineTargetPhase })
    {
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (palette::accent));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (palette::accent));
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (palette::accentText));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (palette::accentText));
    }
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
    toggleMinimumPhase.setBounds (16, 478, 150, h);

    labelNFFT.setBounds (16, 528, 90, h);
    comboBoxNfft.setBounds (112, 528, 120, h);
    labelNfftTime.setBounds (232, 528, 150, h);
    labelSampleRate.setBounds (16, 564, 90, h);
    labelFs.setBounds (112, 564, 120, h);
    labelKhz.setBounds (232, 564, 150, h);
    textButtonExport.setBounds (16, 600, w - 32, h);
    toggleShowMagnitude.setBounds (16, 636, 150, h);
    toggleShowPhases.setBounds (16, 672, 150, h);
    toggleButtonUnwarp.setBounds (16, 708, 150, h);
}

} // namespace kelvo
