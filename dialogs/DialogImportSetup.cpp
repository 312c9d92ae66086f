#include "dialogs/DialogImportSetup.h"

#include "io/ImportSettings.h"
#include "io/MeasurementImport.h"
#include "io/TargetCsv.h"
#include "uikit/Modal.h"
#include "uikit/WidgetStyles.h"

#include <tuple>

namespace kelvo
{

ImportPreview measurementPreview (const MeasurementSource& source)
{
    ImportPreview preview;
    preview.describe = [&source] (const ImportSettings& settings) { return describeImport (source, settings); };
    preview.impulseResponse = source.impulseResponse.has_value();
    if (! preview.impulseResponse)
        preview.layout = [&source] (const juce::String& delimiter)
        {
            return surveyText (static_cast<const char*> (source.text.getData()), source.text.getSize(), delimiter);
        };
    return preview;
}

ImportPreview csvPreview (const juce::MemoryBlock& content)
{
    ImportPreview preview;
    preview.describe = [&content] (const ImportSettings& settings)
    {
        return describeCsv (static_cast<const char*> (content.getData()), content.getSize(), settings.delimiter);
    };
    return preview;
}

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
    styleLabel (labelDelimiter, automaticDelimiter, juce::Justification::centred);
    labelDelimiter.setEditable (true, true, false);
    colourAsTextField (labelDelimiter);

    add (textButtonOk, "textButtonOk");
    textButtonOk.setButtonText ("OK");
    colourAsAccent (textButtonOk);

    add (textButtonCancel, "textButtonCancel");
    textButtonCancel.setButtonText ("Cancel");

    add (labelTargetLevel, "labelTargetLevel");
    styleLabel (labelTargetLevel, "Nominal Target Level", juce::Justification::centredLeft);

    add (sliderTargetLevel, "sliderTargetLevel");
    styleIncDecSlider (sliderTargetLevel, 0.0, 200.0, 0.1, 80, 20);
    sliderTargetLevel.setTextValueSuffix ("dB");
    sliderTargetLevel.setValue (80.0, juce::dontSendNotification);

    add (toggleButtonMinimumPhase, "toggleButtonMinimumPhase");
    toggleButtonMinimumPhase.setButtonText ("Import as Minimum Phase");

    // Shown with a preview of the file.
    const auto addHidden = [this] (juce::Component& child, const char* name)
    {
        child.setName (name);
        addChildComponent (child);
    };
    addHidden (labelFileHeader, "labelFileHeader");
    styleLabel (labelFileHeader, "File", juce::Justification::centredLeft);
    addHidden (labelFileSummary, "labelFileSummary");
    styleLabel (labelFileSummary, {}, juce::Justification::centredLeft);
    labelFileSummary.setFont (juce::Font (14.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    labelFileSummary.setJustificationType (juce::Justification::topLeft);
    labelFileSummary.setMinimumHorizontalScale (1.0f);
    for (auto [label, box, text, labelName, boxName] :
         { std::tuple { &labelFrequencyColumn, &comboBoxFrequencyColumn, "Frequency", "labelFrequencyColumn", "comboBoxFrequencyColumn" },
           std::tuple { &labelMagnitudeColumn, &comboBoxMagnitudeColumn, "Magnitude", "labelMagnitudeColumn", "comboBoxMagnitudeColumn" },
           std::tuple { &labelPhaseColumn, &comboBoxPhaseColumn, "Phase", "labelPhaseColumn", "comboBoxPhaseColumn" } })
    {
        addHidden (*label, labelName);
        styleLabel (*label, text, juce::Justification::centredLeft);
        addHidden (*box, boxName);
        styleComboBox (*box, "choose");
        box->addListener (this);
    }

    comboBoxMagnitudeUnits.addListener (this);
    comboBoxPhaseUnits.addListener (this);
    labelDelimiter.addListener (this);
    textButtonOk.addListener (this);
    textButtonCancel.addListener (this);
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

void DialogImportSetup::showPreview (ImportPreview previewToShow, ColumnChoice* columnsToEdit)
{
    preview = std::move (previewToShow);
    columns = columnsToEdit;

    labelFileHeader.setVisible (true);
    labelFileSummary.setVisible (true);

    if (preview.impulseResponse)
    {
        comboBoxMagnitudeUnits.setEnabled (false);
        comboBoxPhaseUnits.setEnabled (false);
        labelDelimiter.setEnabled (false);
    }

    setSize (488, 348);
    refreshPreview();
}

ImportSettings DialogImportSetup::currentSettings() const
{
    ImportSettings settings;
    settings.magnitudeUnit = magnitudeUnit;
    settings.phaseUnit = phaseUnit;
    settings.delimiter = delimiter;
    if (columns != nullptr)
        settings.columns = *columns;
    return settings;
}

void DialogImportSetup::refreshPreview()
{
    if (! preview.describe)
        return;

    bool noPhase = false;
    if (preview.layout)
    {
        const auto layout = preview.layout (delimiter);
        showColumns (layout);
        const auto choice = columns != nullptr ? *columns : ColumnChoice();
        noPhase = choice.chosen() ? choice.phase == 0 : layout.columns == 2;
    }
    lockMinimumPhase (noPhase);

    labelFileSummary.setText (preview.describe (currentSettings()), juce::dontSendNotification);
}

// The column boxes, for a table of more than three columns. They keep the
// user's choice while the columns stay the same and start afresh otherwise.
void DialogImportSetup::showColumns (const TextLayout& layout)
{
    const bool choose = columns != nullptr && layout.columns > 3;
    for (auto* c : std::initializer_list<juce::Component*> { &labelFrequencyColumn, &comboBoxFrequencyColumn,
                                                             &labelMagnitudeColumn, &comboBoxMagnitudeColumn,
                                                             &labelPhaseColumn, &comboBoxPhaseColumn })
        c->setVisible (choose);

    if (! choose)
    {
        if (columns != nullptr)
            *columns = {};
        columnsShown = 0;
        return;
    }

    if (layout.columns == columnsShown && layout.names == namesShown)
        return;

    columnsShown = layout.columns;
    namesShown = layout.names;
    *columns = {};

    for (auto* box : { &comboBoxFrequencyColumn, &comboBoxMagnitudeColumn, &comboBoxPhaseColumn })
    {
        box->clear (juce::dontSendNotification);
        if (box == &comboBoxPhaseColumn)
            box->addItem ("none (minimum phase)", noPhaseColumnId);
        for (std::size_t c = 1; c <= layout.columns; ++c)
            box->addItem (columnName (layout, c), static_cast<int> (c));
    }
    comboBoxPhaseColumn.setSelectedId (noPhaseColumnId, juce::dontSendNotification);
}

// A file without phase is imported as minimum phase: the option shows ticked
// and cannot be changed. Otherwise it shows the user's choice.
void DialogImportSetup::lockMinimumPhase (bool noPhase)
{
    comboBoxPhaseUnits.setEnabled (! noPhase && ! preview.impulseResponse);
    if (importAsMinimumPhase == nullptr)
        return;

    toggleButtonMinimumPhase.setEnabled (! noPhase);
    toggleButtonMinimumPhase.setToggleState (noPhase || *importAsMinimumPhase, juce::dontSendNotification);
}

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
    textButtonCancel.setBounds (12, 312, 86, 24);
    textButtonOk.setBounds (106, 312, 86, 24);
    labelTargetLevel.setBounds (12, 210, 180, 24);
    sliderTargetLevel.setBounds (12, 240, 180, 24);
    toggleButtonMinimumPhase.setBounds (12, 276, 180, 24);

    labelFileHeader.setBounds (216, 12, 260, 24);
    labelFileSummary.setBounds (216, 42, 260, 126);
    labelFrequencyColumn.setBounds (216, 174, 76, 24);
    comboBoxFrequencyColumn.setBounds (292, 174, 184, 24);
    labelMagnitudeColumn.setBounds (216, 210, 76, 24);
    comboBoxMagnitudeColumn.setBounds (292, 210, 184, 24);
    labelPhaseColumn.setBounds (216, 246, 76, 24);
    comboBoxPhaseColumn.setBounds (292, 246, 184, 24);
}

void DialogImportSetup::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &comboBoxMagnitudeUnits)
        magnitudeUnit = comboBoxMagnitudeUnits.getSelectedId();
    else if (box == &comboBoxPhaseUnits)
        phaseUnit = comboBoxPhaseUnits.getSelectedId();
    else if (columns != nullptr && box == &comboBoxFrequencyColumn)
        columns->frequency = box->getSelectedId();
    else if (columns != nullptr && box == &comboBoxMagnitudeColumn)
        columns->magnitude = box->getSelectedId();
    else if (columns != nullptr && box == &comboBoxPhaseColumn)
        columns->phase = box->getSelectedId() == noPhaseColumnId ? 0 : box->getSelectedId();
    refreshPreview();
}

void DialogImportSetup::labelTextChanged (juce::Label* label)
{
    if (label == &labelDelimiter)
    {
        delimiter = labelDelimiter.getText();
        refreshPreview();
    }
}

void DialogImportSetup::buttonClicked (juce::Button* button)
{
    if (button == &textButtonOk)
        closeModalDialog (*this, 1);
    else if (button == &textButtonCancel)
        closeModalDialog (*this, 0);
    else if (button == &toggleButtonMinimumPhase && toggleButtonMinimumPhase.isVisible()
             && toggleButtonMinimumPhase.isEnabled() && importAsMinimumPhase != nullptr)
        *importAsMinimumPhase = toggleButtonMinimumPhase.getToggleState();
}

void DialogImportSetup::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &sliderTargetLevel && sliderTargetLevel.isVisible() && targetLevel != nullptr)
        *targetLevel = sliderTargetLevel.getValue();
}

} // namespace kelvo
