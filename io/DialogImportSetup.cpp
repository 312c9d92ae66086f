#include "io/DialogImportSetup.h"

#include "uikit/Modal.h"
#include "uikit/Palette.h"

namespace kelvo
{

namespace
{
void setUpLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false, false, false);
    label.setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
}

void setUpComboBox (juce::ComboBox& box, const juce::StringArray& items)
{
    box.setEditableText (false);
    box.setJustificationType (juce::Justification::centredLeft);
    box.setTextWhenNothingSelected ({});
    box.setTextWhenNoChoicesAvailable ("(no choices)");
    box.addItemList (items, 1);
}
} // namespace

DialogImportSetup::DialogImportSetup (int& magnitudeUnitToEdit, int& phaseUnitToEdit, juce::String& delimiterToEdit,
                                      double* targetLevelToEdit, bool* importAsMinimumPhaseToEdit)
    : magnitudeUnit (magnitudeUnitToEdit),
      phaseUnit (phaseUnitToEdit),
      delimiter (delimiterToEdit),
      targetLevel (targetLevelToEdit),
      importAsMinimumPhase (importAsMinimumPhaseToEdit)
{
    const auto add = [this] (juce::Component& child, const char* name)
    {
        child.setName (name);
        addAndMakeVisible (child);
    };

    add (comboBoxMagnitudeUnits, "comboBoxMagnitudeUnits");
    setUpComboBox (comboBoxMagnitudeUnits, { "Linear", "Decibels [dB]" });

    add (labelMagnitudeUnits, "labelMagnitudeUnits");
    setUpLabel (labelMagnitudeUnits, "Magnitude Units");
    labelMagnitudeUnits.setBounds (12, 12, 180, 24);

    add (labelPhaseUnits, "labelPhaseUnits");
    setUpLabel (labelPhaseUnits, "Phase Units");

    add (comboBoxPhaseUnits, "comboBoxPhaseUnits");
    setUpComboBox (comboBoxPhaseUnits, { juce::String (juce::CharPointer_UTF8 ("Degrees [\xc2\xb0]")), "Radians [rad]" });

    add (labelDelimiterHeader, "labelDelimiterHeader");
    setUpLabel (labelDelimiterHeader, "Delimiter");

    add (labelDelimiter, "labelDelimiter");
    setUpLabel (labelDelimiter, "\\t");
    labelDelimiter.setJustificationType (juce::Justification::centred);
    labelDelimiter.setEditable (true, true, false);
    labelDelimiter.setColour (juce::Label::outlineColourId, juce::Colour (palette::outline));
    labelDelimiter.setColour (juce::Label::backgroundColourId, juce::Colour (palette::background));

    add (textButtonOk, "textButtonOk");
    textButtonOk.setButtonText ("OK");
    textButtonOk.setColour (juce::TextButton::buttonColourId, juce::Colour (palette::accent));
    textButtonOk.setColour (juce::TextButton::buttonOnColourId, juce::Colour (palette::accent));
    textButtonOk.setColour (juce::TextButton::textColourOffId, juce::Colour (palette::accentText));
    textButtonOk.setColour (juce::TextButton::textColourOnId, juce::Colour (palette::accentText));

    add (labelTargetLevel, "labelTargetLevel");
    setUpLabel (labelTargetLevel, "Nominal Target Level");

    add (sliderTargetLevel, "sliderTargetLevel");
    sliderTargetLevel.setRange (0.0, 200.0, 0.1);
    sliderTargetLevel.setSliderStyle (juce::Slider::IncDecButtons);
    sliderTargetLevel.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 80, 20);
    sliderTargetLevel.setTextValueSuffix ("dB");
    sliderTargetLevel.setValue (80.0, juce::dontSendNotification);

    add (toggleButtonMinimumPhase, "toggleButtonMinimumPhase");
    toggleButtonMinimumPhase.setButtonText ("Import as Minimum Phase");

    comboBoxMagnitudeUnits.addListener (this);
    comboBoxPhaseUnits.addListener (this);
    labelDelimiter.addListener (this);
    textButtonOk.addListener (this);
    toggleButtonMinimumPhase.addListener (this);
    sliderTargetLevel.addListener (this);

    setSize (204, 348);

    // Show the caller's settings, without notifications.
    comboBoxMagnitudeUnits.setSelectedId (magnitudeUnit, juce::dontSendNotification);
    comboBoxPhaseUnits.setSelectedId (phaseUnit, juce::dontSendNotification);
    labelDelimiter.setText (delimiter, juce::dontSendNotification);

    if (targetLevel != nullptr)
    {
        sliderTargetLevel.setValue (*targetLevel, juce::dontSendNotification);
    }
    else
    {
        labelTargetLevel.setVisible (false);
        sliderTargetLevel.setVisible (false);
    }

    if (importAsMinimumPhase != nullptr)
        toggleButtonMinimumPhase.setToggleState (*importAsMinimumPhase, juce::dontSendNotification);
    else
        toggleButtonMinimumPhase.setVisible (false);
}

DialogImportSetup::~DialogImportSetup() = default;

void DialogImportSetup::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
    g.fillAll (getLookAndFeel().findColour (juce::AlertWindow::backgroundColourId));
}

void DialogImportSetup::resized()
{
    comboBoxMagnitudeUnits.setBounds (12, 42, 180, 24);
    labelPhaseUnits.setBounds (12, 78, 180, 24);
    comboBoxPhaseUnits.setBounds (12, 108, 180, 24);
    labelDelimiterHeader.setBounds (12, 144, 180, 24);
    labelDelimiter.setBounds (12, 174, 180, 24);
    textButtonOk.setBounds (12, 312, 180, 24);
    labelTargetLevel.setBounds (12, 210, 180, 24);
    sliderTargetLevel.setBounds (12, 240, 180, 24);
    toggleButtonMinimumPhase.setBounds (12, 276, 180, 24);
}

void DialogImportSetup::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &comboBoxMagnitudeUnits)
        magnitudeUnit = comboBoxMagnitudeUnits.getSelectedId();
    else if (box == &comboBoxPhaseUnits)
        phaseUnit = comboBoxPhaseUnits.getSelectedId();
}

void DialogImportSetup::labelTextChanged (juce::Label* label)
{
    if (label == &labelDelimiter)
        delimiter = labelDelimiter.getText();
}

void DialogImportSetup::buttonClicked (juce::Button* button)
{
    if (button == &textButtonOk)
        closeModalDialog (*this, 1);
    else if (button == &toggleButtonMinimumPhase && toggleButtonMinimumPhase.isVisible() && importAsMinimumPhase != nullptr)
        *importAsMinimumPhase = toggleButtonMinimumPhase.getToggleState();
}

void DialogImportSetup::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &sliderTargetLevel && sliderTargetLevel.isVisible() && targetLevel != nullptr)
        *targetLevel = sliderTargetLevel.getValue();
}

} // namespace kelvo
