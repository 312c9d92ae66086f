// The export step after the file is chosen: the format the file's extension
// asks for, the bit depth of a WAV file, the filter's gain with the option to
// normalise it, for a WAV file the convolver to write a configuration for
// (none by default) and whether it plays the filter on two channels, for a
// project of several channels which channels go to which files (and their
// alignment delays), and for an export at several sample rates the rates to
// write, with the files among them that already exist. It edits the caller's
// settings in place; "Export" closes it with 1, "Cancel" with 0.
#pragma once

#include "design/FilterSummary.h"
#include "io/CoefficientFormat.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace kelvo
{

// The channels of a project of several, as its export step offers them.
struct ExportChannels
{
    enum class Layout
    {
        oneFile = 1,      // every channel in one WAV file, a channel each
        filePerChannel,   // one file per channel, named after it
        shownChannel      // the channel the panel shows, alone
    };

    juce::StringArray names;   // project order
    int shown = 0;             // index in names of the channel the panel shows
    juce::String alignment;    // what the step says of the channels' delays
    juce::String loudest;      // the channel of the summary: the largest peak gain
    Layout layout = Layout::oneFile;
};

class DialogExportOptions : public juce::Component,
                            public juce::ComboBox::Listener,
                            public juce::Button::Listener
{
public:
    // rates may be null: the rate controls are then hidden. Otherwise one
    // toggle per common sample rate, ticked where *rates holds it; *rates
    // then lists the ticked rates in ascending order. channels may be null
    // (a project of one channel); otherwise its layout is chosen here, one
    // file of several channels only for a WAV file, and a configuration
    // has no stereo option. The files the export would write (named after
    // file, its channels and rates) that exist are listed as replaced,
    // except the chosen file itself without rates, which its chooser asked
    // about.
    DialogExportOptions (ExportOptions& options, const FilterSummary& summary, std::vector<double>* rates,
                         const juce::File& file = {}, ExportChannels* channels = nullptr);
    ~DialogExportOptions() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

    // The name a format is shown with.
    static juce::String formatName (CoefficientFormat format);

    // What the dialog shows of a filter's gain.
    static juce::String gainText (const FilterSummary& summary);

    juce::Label labelFormat;
    juce::Label labelBitDepth;
    juce::ComboBox comboBoxBitDepth;
    juce::Label labelGain;
    juce::ToggleButton toggleNormalise;
    juce::Label labelConfiguration;
    juce::ComboBox comboBoxConfiguration;   // "None", then the convolvers
    juce::ToggleButton toggleStereo;
    juce::Label labelChannels;
    juce::ComboBox comboBoxChannels;        // ids are ExportChannels::Layout
    juce::Label labelAlignment;
    juce::Label labelRates;
    std::vector<std::unique_ptr<juce::ToggleButton>> toggleRates;
    juce::Label labelReplaces;
    juce::TextButton textButtonExport;
    juce::TextButton textButtonCancel;

private:
    ExportOptions& options;
    std::vector<double>* rates;
    juce::File file;
    ExportChannels* channels;

    void collectRates();
    void showReplacedFiles();
    void showFormat();
    int replacedRows() const;
    void fitHeight();
    juce::Array<juce::File> filesWritten() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogExportOptions)
};

} // namespace kelvo
