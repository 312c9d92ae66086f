#include "io/DialogImportSetup.h"

#include "io/ImportSettings.h"
#include "uikit/Modal.h"
#include "uikit/WidgetStyles.h"

namespace kelvo
{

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
    fillComboBox (comboBoxMagnitudeUnits, MagnitudeUnit::choices);

    add (labelMagnitudeUnits, "labelMagnitudeUnits");
    styleLabel (labelMagnitudeUnits, "Magnitude Units", juce::Justification::centredLeft);
    labelMagnitudeUnits.setBounds (12, 12, 180, 24);

    add (labelPhaseUnits, "labelPhaseUnits");
    styleLabel (labelPhaseUnits, "Phase Units", juce::Justification::centredLeft);

    add (comboBoxPhaseUnits, "comboBoxPhaseUnits");
    fillComboBox (comboBoxPhaseUnits, PhaseUnit::choices);

    add (labelDelimiterHeader, "labelDelimiterHeader");
    styleLabel (labelDelimiterHeader, "Delimiter", juce::Justification::centredLeft);

    add (labelDelimiter, "labelDelimiter");
    styleLabel (labelDelimiter, "\\t", juce::Justification::centred);
    labelDelimiter.setEditable (true, true, false);
    colourAsTextField (labelDelimiter);

    add (textButtonOk, "textButtonOk");
    textButtonOk.setButtonText ("OK");
    colourAsAccent (textButtonOk);

    add (labelTargetLevel, "labelTargetLevel");
    styleLabel (labelTargetLevel, "Nominal Target Level", juce::Justification::centredLeft);

    add (sliderTargetLevel, "sliderTargetLevel");
    styleIncDecSlider (sliderTargetLevel, 0.0, 200.0, 0.1, 80, 20);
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
    paintDialogBackground (*this, g);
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
