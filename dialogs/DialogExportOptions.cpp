/*
 * Lets the user adjust export options before coefficients are written: the format shown, WAV bit
 * depth, normalising, an optional convolver configuration with stereo, the channel layout of a
 * multi-channel project and a set of sample rates. Each control writes straight into the
 * referenced ExportOptions, rates vector or ExportChannels as it changes, so the caller reads them
 * after the dialog closes with 1 (Export) or 0 (Cancel). Null rates or channels hide their rows.
 * fitHeight counts rows in the order resized lays them out, and showReplacedFiles refits the
 * height whenever the list of files to be overwritten changes.
 */
#include "dialogs/DialogExportOptions.h"

#include "io/ChannelExport.h"
#include "io/SampleRateVariants.h"
#include "uikit/Modal.h"
#include "uikit/WidgetStyles.h"

#include <algorithm>
#include <cmath>

namespace kelvo
{

namespace
{
// rowStep is rowHeight plus a 6 px gap; heights drop the gap after the last row.
constexpr int margin = 12, rowHeight = 24, rowStep = 30, width = 320, buttonGap = 12;

// The files that exist, two to a line under a heading; empty when none.
juce::String replacedText (const juce::StringArray& existing)
{
    if (existing.isEmpty())
        return {};

    juce::String text ("Replaces existing files:");
    // Files a, b, c give "Replaces existing files:" then "a, b" on one line and "c" on the next.
    for (int i = 0; i < existing.size(); ++i)
        text << (i % 2 == 0 ? "\n" : ", ") << existing[i];
    return text;
}

juce::String rateText (double rate)
{
    // The rate is truncated to whole hertz, so 44100.0 shows as "44100 Hz".
    return juce::String (static_cast<juce::int64> (rate)) + " Hz";
}
} // namespace

juce::String DialogExportOptions::formatName (CoefficientFormat format)
{
    switch (format)
    {
        case CoefficientFormat::text:       return "Text, one coefficient per line";
        // The three WAV depths share one name; the depth is shown in its own combo box.
        case CoefficientFormat::wavFloat32:
        case CoefficientFormat::wavInt24:
        case CoefficientFormat::wavInt16:   return "WAV, mono";
        case CoefficientFormat::rawFloat32: return "Raw 32-bit float, little-endian";
        case CoefficientFormat::rawFloat64: return "Raw 64-bit float, little-endian";
    }
    return {};
}

juce::String DialogExportOptions::gainText (const FilterSummary& summary)
{
    // This text has no newline, so the loudest channel's name, when added, goes at its end.
    if (! std::isfinite (summary.peakGainDb))
        return "Peak gain: not a number";

    // Negative gains bring their own minus sign; -1.234 dB shows as "-1.23".
    const juce::String sign (summary.peakGainDb >= 0.0 ? "+" : "");
    return "Peak gain " + sign + juce::String (summary.peakGainDb, 2) + " dB at "
           + juce::String (juce::roundToInt (summary.peakGainHz)) + " Hz\nLargest coefficient "
           + juce::String (summary.maxAbsCoefficient, 4);
}

DialogExportOptions::DialogExportOptions (ExportOptions& optionsToEdit, const FilterSummary& summary,
                                          std::vector<double>* ratesToEdit, const juce::File& fileToWrite,
                                          ExportChannels* channelsToEdit)
    : options (optionsToEdit), rates (ratesToEdit), file (fileToWrite), channels (channelsToEdit)
{
    const auto add = [this] (juce::Component& child, const char* name)
    {
        child.setName (name);
        addAndMakeVisible (child);
    };

    add (labelFormat, "labelFormat");
    styleLabel (labelFormat, {}, juce::Justification::centredLeft);
    showFormat();

    add (labelBitDepth, "labelBitDepth");
    styleLabel (labelBitDepth, "Bit Depth", juce::Justification::centredLeft);
    add (comboBoxBitDepth, "comboBoxBitDepth");
    comboBoxBitDepth.setJustificationType (juce::Justification::centredLeft);
    comboBoxBitDepth.addItem ("32-bit float", 32);
    comboBoxBitDepth.addItem ("24-bit integer", 24);
    comboBoxBitDepth.addItem ("16-bit integer", 16);
    // Item IDs equal the bit depth, so comboBoxChanged passes the selected ID straight to
    // wavFormatWithBitDepth; non-WAV formats preselect 32 in a hidden box.
    comboBoxBitDepth.setSelectedId (isWav (options.format) ? wavBitDepth (options.format) : 32, juce::dontSendNotification);
    labelBitDepth.setVisible (isWav (options.format));
    comboBoxBitDepth.setVisible (isWav (options.format));

    add (labelGain, "labelGain");
    // Channels normalised together: the loudest one's gain goes to 0 dB.
    auto gain = gainText (summary);
    // The channel name goes between the two lines, e.g. "Peak gain +3.00 dB at 80 Hz ("Sub")" and
    // then the coefficient line.
    if (channels != nullptr && channels->loudest.isNotEmpty())
        gain = gain.upToFirstOccurrenceOf ("\n", false, false) + " (\"" + channels->loudest + "\")"
               + gain.fromFirstOccurrenceOf ("\n", true, false);
    styleLabel (labelGain, gain, juce::Justification::centredLeft);
    labelGain.setJustificationType (juce::Justification::topLeft);

    add (toggleNormalise, "toggleNormalise");
    toggleNormalise.setButtonText ("Normalise to 0 dB peak gain");
    toggleNormalise.setToggleState (options.normalise, juce::dontSendNotification);

    // A configuration reads the filter from its WAV file: offered for WAV only.
    add (labelConfiguration, "labelConfiguration");
    styleLabel (labelConfiguration, "Write a configuration for", juce::Justification::centredLeft);
    add (comboBoxConfiguration, "comboBoxConfiguration");
    comboBoxConfiguration.setJustificationType (juce::Justification::centredLeft);
    comboBoxConfiguration.addItem ("None", 1);
    // Convolver i gets ID i + 2 and None gets 1; comboBoxChanged undoes this by subtracting 2.
    for (std::size_t i = 0; i < allConvolvers().size(); ++i)
        comboBoxConfiguration.addItem (convolverTitle (allConvolvers()[i]), static_cast<int> (i) + 2);
    // value_or only gives find something to look for; with no configuration the ID chosen is 1
    // anyway.
    const auto chosen = std::find (allConvolvers().begin(), allConvolvers().end(), options.configuration.value_or (Convolver::pipewire));
    comboBoxConfiguration.setSelectedId (options.configuration ? static_cast<int> (chosen - allConvolvers().begin()) + 2 : 1,
                                         juce::dontSendNotification);
    add (toggleStereo, "toggleStereo");
    toggleStereo.setButtonText ("Stereo (the filter on Left and Right)");
    toggleStereo.setToggleState (options.stereo, juce::dontSendNotification);
    // Stereo matters only when a configuration is written.
    toggleStereo.setEnabled (options.configuration.has_value());
    for (juce::Component* c : { (juce::Component*) &labelConfiguration, (juce::Component*) &comboBoxConfiguration, (juce::Component*) &toggleStereo })
        c->setVisible (isWav (options.format));

    // The channels of a project of several have channels of their own in a
    // configuration: no stereo. Several channels share a file only in WAV.
    add (labelChannels, "labelChannels");
    styleLabel (labelChannels, "Channels", juce::Justification::centredLeft);
    add (comboBoxChannels, "comboBoxChannels");
    comboBoxChannels.setJustificationType (juce::Justification::centredLeft);
    add (labelAlignment, "labelAlignment");
    styleLabel (labelAlignment, {}, juce::Justification::topLeft);
    labelAlignment.setMinimumHorizontalScale (1.0f);
    if (channels != nullptr)
    {
        using Layout = ExportChannels::Layout;
        // Item IDs are the Layout values, so comboBoxChanged casts the selected ID back to a
        // Layout.
        comboBoxChannels.addItem ("All, in one file (a channel each)", static_cast<int> (Layout::oneFile));
        comboBoxChannels.addItem ("All, one file per channel", static_cast<int> (Layout::filePerChannel));
        comboBoxChannels.addItem ("Only \"" + channels->names[channels->shown] + "\"", static_cast<int> (Layout::shownChannel));
        // Outside WAV the one-file layout is disabled and a stored one-file choice falls back to a
        // file per channel.
        if (! isWav (options.format))
        {
            comboBoxChannels.setItemEnabled (static_cast<int> (Layout::oneFile), false);
            if (channels->layout == Layout::oneFile)
                channels->layout = Layout::filePerChannel;
        }
        comboBoxChannels.setSelectedId (static_cast<int> (channels->layout), juce::dontSendNotification);
        labelAlignment.setText (channels->alignment, juce::dontSendNotification);
        labelAlignment.setTooltip (channels->alignment);
        // Stereo is forced off and hidden for a project of several channels.
        options.stereo = false;
        toggleStereo.setVisible (false);
    }
    for (juce::Component* c : { (juce::Component*) &labelChannels, (juce::Component*) &comboBoxChannels, (juce::Component*) &labelAlignment })
        c->setVisible (channels != nullptr);

    add (labelRates, "labelRates");
    styleLabel (labelRates, "Sample Rates", juce::Justification::centredLeft);
    labelRates.setVisible (rates != nullptr);
    add (labelReplaces, "labelReplaces");
    styleLabel (labelReplaces, {}, juce::Justification::centredLeft);
    labelReplaces.setJustificationType (juce::Justification::topLeft);
    labelReplaces.setVisible (rates != nullptr || channels != nullptr);
    if (rates != nullptr)
    {
        // The toggles follow the order of commonSampleRates; collectRates maps toggle i back to
        // entry i of that list.
        for (const double rate : commonSampleRates())
        {
            auto toggle = std::make_unique<juce::ToggleButton> (rateText (rate));
            toggle->setName ("toggleRate" + juce::String (static_cast<juce::int64> (rate)));
            toggle->setToggleState (std::find (rates->begin(), rates->end(), rate) != rates->end(),
                                    juce::dontSendNotification);
            toggle->addListener (this);
            addAndMakeVisible (*toggle);
            toggleRates.push_back (std::move (toggle));
        }
        // Rewrites rates from the toggles, so a rate outside commonSampleRates is dropped; this
        // also enables Export and lists replaced files.
        collectRates();
    }

    add (textButtonExport, "textButtonExport");
    textButtonExport.setButtonText ("Export");
    textButtonExport.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    colourAsAccent (textButtonExport);
    add (textButtonCancel, "textButtonCancel");
    textButtonCancel.setButtonText ("Cancel");
    textButtonCancel.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));

    comboBoxBitDepth.addListener (this);
    toggleNormalise.addListener (this);
    comboBoxConfiguration.addListener (this);
    comboBoxChannels.addListener (this);
    toggleStereo.addListener (this);
    textButtonExport.addListener (this);
    textButtonCancel.addListener (this);

    // Called last because it ends in fitHeight, whose setSize lays out children that must already
    // be set up and visible.
    showReplacedFiles();
}

int DialogExportOptions::replacedRows() const
{
    // At several rates the list keeps its place while rates are ticked; a
    // list of channel files takes room only when it names any.
    if (rates != nullptr)
        return 3;
    // Five replaced files make four lines (heading plus three), capped at 3 rows.
    if (channels == nullptr || labelReplaces.getText().isEmpty())
        return 0;
    return juce::jmin (3, juce::StringArray::fromLines (labelReplaces.getText()).size());
}

void DialogExportOptions::fitHeight()
{
    const bool wav = isWav (options.format);
    // Label, combo box and stereo toggle; the toggle is hidden with channels, so 2.
    const int configurationRows = wav ? (channels != nullptr ? 2 : 3) : 0;
    const int channelRows = channels != nullptr ? 4 : 0;
    // Heading plus two toggles a row: 7 rates take 1 + 4 = 5 rows.
    const int rateRows = rates != nullptr ? 1 + static_cast<int> ((toggleRates.size() + 1) / 2) : 0;
    // Format, bit depth (WAV only), gain (2), normalise, the optional groups, replaced files and
    // the buttons, in the order resized places them. 10 rows give 24 + 12 + 300 - 6 = 330 px.
    const int rows = 1 + (wav ? 1 : 0) + 2 + 1 + configurationRows + channelRows + rateRows + replacedRows() + 1;
    setSize (width, 2 * margin + buttonGap + rows * rowStep - (rowStep - rowHeight));
}

DialogExportOptions::~DialogExportOptions() = default;

void DialogExportOptions::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::AlertWindow::backgroundColourId));
}

void DialogExportOptions::resized()
{
    const int inner = getWidth() - 2 * margin;
    int y = margin;
    // Returns the current top and moves y down by the given rows.
    const auto nextRow = [&y] (int rows = 1) { const int top = y; y += rows * rowStep; return top; };

    labelFormat.setBounds (margin, nextRow(), inner, rowHeight);
    if (comboBoxBitDepth.isVisible())
    {
        const int top = nextRow();
        labelBitDepth.setBounds (margin, top, 90, rowHeight);
        comboBoxBitDepth.setBounds (margin + 96, top, inner - 96, rowHeight);
    }
    // The two-line gain text spans two rows: 30 + 24 = 54 px.
    labelGain.setBounds (margin, nextRow (2), inner, rowStep + rowHeight);
    toggleNormalise.setBounds (margin, nextRow(), inner, rowHeight);
    if (comboBoxConfiguration.isVisible())
    {
        labelConfiguration.setBounds (margin, nextRow(), inner, rowHeight);
        comboBoxConfiguration.setBounds (margin, nextRow(), inner, rowHeight);
        if (toggleStereo.isVisible())
            toggleStereo.setBounds (margin, nextRow(), inner, rowHeight);
    }
    if (channels != nullptr)
    {
        labelChannels.setBounds (margin, nextRow(), inner, rowHeight);
        comboBoxChannels.setBounds (margin, nextRow(), inner, rowHeight);
        labelAlignment.setBounds (margin, nextRow (2), inner, rowStep + rowHeight);
    }

    if (rates != nullptr)
    {
        labelRates.setBounds (margin, nextRow(), inner, rowHeight);
        for (std::size_t i = 0; i < toggleRates.size(); i += 2)
        {
            const int top = nextRow();
            toggleRates[i]->setBounds (margin, top, inner / 2, rowHeight);
            if (i + 1 < toggleRates.size())
                toggleRates[i + 1]->setBounds (margin + inner / 2, top, inner / 2, rowHeight);
        }
    }
    if (const int replaced = replacedRows(); replaced > 0)
        labelReplaces.setBounds (margin, nextRow (replaced), inner, (replaced - 1) * rowStep + rowHeight);

    // The same gap fitHeight adds before the buttons.
    y += buttonGap;
    const int top = nextRow();
    const int buttonWidth = (inner - 8) / 2;
    textButtonCancel.setBounds (margin, top, buttonWidth, rowHeight);
    textButtonExport.setBounds (getWidth() - margin - buttonWidth, top, buttonWidth, rowHeight);
}

void DialogExportOptions::comboBoxChanged (juce::ComboBox* box)
{
    // The bit depth only changes a WAV format.
    if (box == &comboBoxBitDepth && isWav (options.format))
        options.format = wavFormatWithBitDepth (comboBoxBitDepth.getSelectedId());
    if (box == &comboBoxConfiguration)
    {
        // None (ID 1) gives index -1, so the configuration becomes nullopt.
        const int index = comboBoxConfiguration.getSelectedId() - 2;
        options.configuration = index >= 0 && index < static_cast<int> (allConvolvers().size())
                                    ? std::optional (allConvolvers()[static_cast<std::size_t> (index)])
                                    : std::nullopt;
        toggleStereo.setEnabled (options.configuration.has_value());
    }
    if (box == &comboBoxChannels && channels != nullptr)
    {
        channels->layout = static_cast<ExportChannels::Layout> (comboBoxChannels.getSelectedId());
        // The format label and the replaced files both depend on the layout.
        showFormat();
        showReplacedFiles();
    }
}

void DialogExportOptions::buttonClicked (juce::Button* button)
{
    if (button == &toggleNormalise)
        options.normalise = toggleNormalise.getToggleState();
    else if (button == &toggleStereo)
        options.stereo = toggleStereo.getToggleState();
    else if (button == &textButtonExport)
        closeModalDialog (*this, 1);
    else if (button == &textButtonCancel)
        closeModalDialog (*this, 0);
    else
        collectRates();
}

void DialogExportOptions::collectRates()
{
    if (rates == nullptr)
        return;

    rates->clear();
    for (std::size_t i = 0; i < toggleRates.size(); ++i)
        if (toggleRates[i]->getToggleState())
            rates->push_back (commonSampleRates()[i]);

    // Exporting needs at least one rate.
    textButtonExport.setEnabled (! rates->empty());
    showReplacedFiles();
}

void DialogExportOptions::showFormat()
{
    // One WAV file of several channels is not mono.
    const bool together = channels != nullptr && channels->layout == ExportChannels::Layout::oneFile;
    // Three channels in one file show "Format: WAV, 3 channels".
    labelFormat.setText ("Format: " + (together ? "WAV, " + juce::String (channels->names.size()) + " channels"
                                                : formatName (options.format)),
                         juce::dontSendNotification);
}

juce::Array<juce::File> DialogExportOptions::filesWritten() const
{
    juce::Array<juce::File> files;
    // A default File means nothing is to be written.
    if (file == juce::File())
        return files;

    // The files of one rate (or of none: the chosen file's own name).
    juce::Array<juce::File> named;
    // One file per channel name, otherwise the chosen file itself.
    if (channels != nullptr && channels->layout == ExportChannels::Layout::filePerChannel)
        for (const auto& name : channels->names)
            named.add (fileForChannel (file, name.toStdString()));
    else
        named.add (file);

    if (rates == nullptr)
    {
        // The chooser asked about the chosen file already.
        named.removeAllInstancesOf (file);
        return named;
    }
    // Each chosen rate pairs with each named file.
    for (const double rate : *rates)
        for (const auto& f : named)
            files.add (fileForRate (f, rate));
    return files;
}

void DialogExportOptions::showReplacedFiles()
{
    juce::StringArray existing;
    for (const auto& f : filesWritten())
        if (f.exists())
            existing.add (f.getFileName());
    labelReplaces.setText (replacedText (existing), juce::dontSendNotification);
    // After the text is set, because replacedRows reads it.
    fitHeight();
}

} // namespace kelvo
