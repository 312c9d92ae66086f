// The import setup dialog: units, delimiter, and for a measurement the nominal
// target level and the minimum-phase option. It edits the caller's settings
// in place: every change is written through at once. OK ends its run with 1,
// Cancel with 0 (as the window's close button does): the caller imports only
// after OK. Given a preview of the
// file, it also shows what the import will read from it and lets the user
// choose the columns of a table of more than three.
#pragma once

#include "io/ImportSettings.h"
#include "io/TextLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kelvo
{

// What the dialog can tell about the file it imports.
struct ImportPreview
{
    // What the import will read with the settings, in a few lines.
    std::function<juce::String (const ImportSettings&)> describe;

    // The layout of the text with a delimiter as typed. Empty for a file
    // whose columns are not chosen in the dialog.
    std::function<TextLayout (const juce::String&)> layout;

    // An impulse response: units and delimiter do not apply.
    bool impulseResponse = false;
};

struct MeasurementSource;

// The preview of a measurement file, which must outlive it.
ImportPreview measurementPreview (const MeasurementSource& source);

// The preview of a target-curve CSV file's content, which must outlive it.
ImportPreview csvPreview (const juce::MemoryBlock& content);

class DialogImportSetup : public juce::Component,
                          public juce::ComboBox::Listener,
                          public juce::Label::Listener,
                          public juce::Button::Listener,
                          public juce::Slider::Listener
{
public:
    // targetLevel and importAsMinimumPhase may be null; their controls are
    // then hidden.
    DialogImportSetup (int& magnitudeUnit, int& phaseUnit, juce::String& delimiter,
                       double* targetLevel, bool* importAsMinimumPhase);
    ~DialogImportSetup() override;

    // Shows the file beside the settings (the dialog grows to the right).
    // columns may be null when the file's columns are not chosen here.
    void showPreview (ImportPreview preview, ColumnChoice* columns);

    void paint (juce::Graphics&) override;
    void resized() override;

    void comboBoxChanged (juce::ComboBox*) override;
    void labelTextChanged (juce::Label*) override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;

    juce::ComboBox comboBoxMagnitudeUnits;
    juce::Label labelMagnitudeUnits;
    juce::Label labelPhaseUnits;
    juce::ComboBox comboBoxPhaseUnits;
    juce::Label labelDelimiterHeader;
    juce::Label labelDelimiter;
    juce::TextButton textButtonOk;
    juce::TextButton textButtonCancel;
    juce::Label labelTargetLevel;
    juce::Slider sliderTargetLevel;
    juce::ToggleButton toggleButtonMinimumPhase;

    // Shown with a preview.
    juce::Label labelFileHeader;
    juce::Label labelFileSummary;
    juce::Label labelFrequencyColumn;
    juce::ComboBox comboBoxFrequencyColumn;
    juce::Label labelMagnitudeColumn;
    juce::ComboBox comboBoxMagnitudeColumn;
    juce::Label labelPhaseColumn;
    juce::ComboBox comboBoxPhaseColumn;

    // The item of comboBoxPhaseColumn that reads no phase.
    static constexpr int noPhaseColumnId = 100000;

private:
    void refreshPreview();
    void showColumns (const TextLayout& layout);
    void lockMinimumPhase (bool noPhase);
    ImportSettings currentSettings() const;

    int& magnitudeUnit;
    int& phaseUnit;
    juce::String& delimiter;
    double* targetLevel;
    bool* importAsMinimumPhase;

    ImportPreview preview;
    ColumnChoice* columns = nullptr;
    std::size_t columnsShown = 0;
    juce::StringArray namesShown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogImportSetup)
};

} // namespace kelvo
