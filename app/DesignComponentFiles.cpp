// The design panel's file operations: measurement import, project files,
// user-defined target curves and coefficient export (for the design's sample
// rate or for several). The readers and writers
// live in io/; this file runs the choosers and dialogs around them, shows
// their failures and recomputes where the design changed.
#include "app/DesignComponent.h"

#include "app/ChannelDelayText.h"
#include "io/AdditionalMeasurementImport.h"
#include "io/ChannelExport.h"
#include "io/CoefficientExport.h"
#include "io/CoefficientFile.h"
#include "io/ConvolverExport.h"
#include "io/CurvesExport.h"
#include "dialogs/DialogMeasurements.h"
#include "dialogs/DialogExportOptions.h"
#include "dialogs/DialogImportSetup.h"
#include "io/FileAccess.h"
#include "io/ImportSettings.h"
#include "io/LineGrammar.h"
#include "io/MeasurementImport.h"
#include "io/ProjectFile.h"
#include "io/ResampleMeasurement.h"
#include "io/SampleRateVariants.h"
#include "io/TargetCsv.h"
#include "uikit/Modal.h"

namespace kelvo
{

namespace
{
void show (const Failure& failure)
{
    modal().showMessage (failure.title, failure.text);
}

// What the import setup dialog reads: the main measurement (with its level),
// one more measurement to average (whose level follows the main one's), or a
// target curve (no level, no minimum-phase option).
enum class ImportKind
{
    measurement,
    additionalMeasurement,
    targetCurve
};

// Runs the import setup dialog on the settings. With a preview the dialog
// shows the file too. True when the user pressed OK: the settings are what
// the user left in the dialog. Cancel, Escape and the window's close button
// give false.
bool runImportSetup (juce::Component& panel, ImportSettings& settings, ImportKind kind,
                     std::optional<ImportPreview> preview)
{
    const bool forMeasurement = kind != ImportKind::targetCurve;
    auto dialog = std::make_unique<DialogImportSetup> (settings.magnitudeUnit, settings.phaseUnit, settings.delimiter,
                                                       kind == ImportKind::measurement ? &settings.targetLevel : nullptr,
                                                       forMeasurement ? &settings.importAsMinimumPhase : nullptr);
    if (preview)
        dialog->showPreview (std::move (*preview), forMeasurement ? &settings.columns : nullptr);

    DialogRequest request;
    request.title = "Import Setup";
    request.content = std::move (dialog);
    request.background = panel.getLookAndFeel().findColour (juce::AlertWindow::backgroundColourId);
    request.lookAndFeel = &panel.getLookAndFeel();
    request.escapeKeyCloses = true;
    request.nativeTitleBar = true;
    request.resizable = true;
    request.cornerResizer = false;
    return modal().runDialog (std::move (request)) == 1;
}

// The configuration the export step asked for, named after the exported file.
ConvolverExportRequest configurationRequest (const ExportOptions& options, const juce::File& file)
{
    ConvolverExportRequest request;
    request.convolver = options.configuration.value_or (Convolver::pipewire);
    request.stereo = options.stereo;
    request.projectName = file.getFileNameWithoutExtension();
    return request;
}

// Runs the export step after the file was chosen; 1 when the user pressed
// "Export".
int runExportOptions (juce::Component& panel, const juce::String& title, ExportOptions& options,
                      const FilterSummary& summary, std::vector<double>* rates = nullptr, const juce::File& file = {},
                      ExportChannels* channels = nullptr)
{
    DialogRequest request;
    request.title = title;
    request.content = std::make_unique<DialogExportOptions> (options, summary, rates, file, channels);
    request.background = panel.getLookAndFeel().findColour (juce::AlertWindow::backgroundColourId);
    request.lookAndFeel = &panel.getLookAndFeel();
    request.escapeKeyCloses = true;
    request.nativeTitleBar = true;
    request.resizable = false;
    return modal().runDialog (std::move (request));
}

// The CSV import of a user-defined target curve: chooser, setup dialog,
// reader (not after a cancel). True when a curve was read; a refused file is
// reported and stores nothing.
template <typename Reader>
bool readTargetCurve (DesignComponent& panel, Reader read)
{
    const auto file = modal().chooseFileToOpen ("Select CSV file...", "*.csv");
    if (file == juce::File())
        return false;

    auto settings = ImportSettings::forCsv();
    const auto content = readWholeFile (file, "Importing CSV File", maximumTextFileSize);
    if (! runImportSetup (panel, settings, ImportKind::targetCurve, content ? std::optional (csvPreview (content.value())) : std::nullopt))
        return false;

    if (auto failure = read (file, decodeDelimiter (settings.delimiter), settings))
    {
        show (*failure);
        return false;
    }
    return true;
}
} // namespace

void DesignComponent::importMeasurement (const juce::String& path)
{
    // A measurement imported into a channel of several replaces only that
    // channel's; over the design of a one-channel project, it starts anew.
    if (mayImport != nullptr && ! project.isMultiChannel() && ! mayImport())
    {
        labelInputFile.setText (juce::String (design.inputData.fileName), juce::dontSendNotification);
        return;
    }

    // The file is read first, so that the setup dialog can show it; a file
    // that cannot be read is reported once the dialog has closed.
    const auto source = readMeasurementSource (path);
    auto settings = source ? importDefaults (source.value()) : ImportSettings::forMeasurement();
    const bool accepted = runImportSetup (*this, settings, ImportKind::measurement,
                                          source ? std::optional (measurementPreview (source.value())) : std::nullopt);

    // A cancelled import or a refused file leaves the design's measurement,
    // which the field names again; only the refusal is reported.
    if (! accepted || ! source)
    {
        labelInputFile.setText (juce::String (design.inputData.fileName), juce::dontSendNotification);
        if (accepted)
            show (source.failure());
        return;
    }
    if (auto failure = kelvo::importMeasurement (design, path, source.value(), settings))
    {
        // The design keeps its measurement; the field names it again.
        labelInputFile.setText (juce::String (design.inputData.fileName), juce::dontSendNotification);
        show (*failure);
        return;
    }
    recompute (true);
}

bool DesignComponent::addMeasurementTo (RoomCorrection& room)
{
    const auto file = modal().chooseFileToOpen ("Select a measurement...", "*.frd,*.txt,*.csv,*.wav");
    if (file == juce::File())
        return false;

    // The same steps as the main measurement's import: the file is read
    // first, so that the setup dialog can show it.
    const auto path = file.getFullPathName();
    const auto source = readMeasurementSource (path);
    auto settings = source ? importDefaults (source.value()) : ImportSettings::forMeasurement();
    if (! runImportSetup (*this, settings, ImportKind::additionalMeasurement,
                          source ? std::optional (measurementPreview (source.value())) : std::nullopt))
        return false;
    if (! source)
    {
        show (source.failure());
        return false;
    }

    // Read onto the design's grid, beside the measurements edited so far.
    DesignDocument scratch = design;
    scratch.inputData.room = room;
    if (auto failure = addMeasurement (scratch, path, source.value(), settings))
    {
        show (*failure);
        return false;
    }
    room = std::move (scratch.inputData.room);
    return true;
}

void DesignComponent::editMeasurements()
{
    auto room = design.inputData.room;
    DialogRequest request;
    request.title = "Measurements";
    request.content = std::make_unique<DialogMeasurements> (room, juce::String (design.inputData.fileName),
                                                            [this] (RoomCorrection& edited) { return addMeasurementTo (edited); });
    request.background = getLookAndFeel().findColour (juce::AlertWindow::backgroundColourId);
    request.lookAndFeel = &getLookAndFeel();
    request.escapeKeyCloses = true;
    request.nativeTitleBar = true;
    request.resizable = false;
    if (modal().runDialog (std::move (request)) != 1)
        return;

    // The added measurements were formed on the design's grid.
    design.inputData.room = std::move (room);
    recompute (true);
}

void DesignComponent::resampleMeasurement()
{
    kelvo::resampleMeasurement (design);
}

bool DesignComponent::loadProject (const juce::File& file)
{
    Project loaded;
    if (auto failure = ProjectFile::load (loaded, file))
    {
        // A file of one design is refused with the design's own words, as it
        // always was; one of several channels names the channel.
        DesignDocument scratch;
        auto asDesign = ProjectFile::load (scratch, file);
        show (asDesign && ! asDesign->text.startsWith ("This project holds") ? *asDesign : *failure);
        return false;
    }
    // The loaded design may have another fs or IR length: the plots' axis
    // limits follow it, as after a change by hand.
    gridChanged = true;
    setProject (std::move (loaded), 0);
    return true;
}

bool DesignComponent::saveProject (const juce::File& file)
{
    if (auto failure = withProject ([&file] (const Project& p) { return ProjectFile::save (p, file); }))
    {
        show (*failure);
        return false;
    }
    return true;
}

bool DesignComponent::readTargetMagnitudeCsv (TargetResponse& into)
{
    return readTargetCurve (*this, [&into] (const juce::File& file, const juce::String& delimiter, const ImportSettings& settings)
    {
        return kelvo::readTargetMagnitudeCsv (into, file, delimiter, settings.magnitudeUnit);
    });
}

void DesignComponent::readTargetPhaseCsv()
{
    readTargetCurve (*this, [this] (const juce::File& file, const juce::String& delimiter, const ImportSettings& settings)
    {
        return kelvo::readTargetPhaseCsv (design.targetResponse, file, delimiter, settings.phaseUnit);
    });
    recompute (true);
}

void DesignComponent::exportCoefficients()
{
    if (project.isMultiChannel())
        return exportChannels ("Export Options", false);

    const auto file = modal().chooseFileToSave ("Export to file...", {}, true);
    if (file == juce::File())
        return;

    const auto& coefficients = design.filterResponse.coefficients;
    if (auto failure = checkFinite (coefficients))
    {
        show (*failure);
        return;
    }

    ExportOptions options { formatForFile (file), false, {}, false };
    const auto summary = summariseFilter (coefficients, design.fs, design.filterResponse.minimumPhase);
    if (runExportOptions (*this, "Export Options", options, summary) != 1)
        return;

    if (auto failure = options.configuration ? exportWithConfiguration (design, {}, options, file, configurationRequest (options, file))
                                             : exportFilter (coefficients, design.fs, options, file))
        show (*failure);
}

void DesignComponent::exportForSeveralSampleRates()
{
    const juce::String title ("Export for Several Sample Rates");
    if (project.isMultiChannel())
        return exportChannels (title, true);

    const auto file = modal().chooseFileToSave (title + "...", {}, false);
    if (file == juce::File())
        return;

    ExportOptions options { formatForFile (file), false, {}, false };
    auto rates = commonSampleRates();
    const auto summary = summariseFilter (design.filterResponse.coefficients, design.fs,
                                          design.filterResponse.minimumPhase);
    // The step lists the files it would replace.
    if (runExportOptions (*this, title, options, summary, &rates, file) != 1 || rates.empty())
        return;

    if (auto failure = options.configuration ? exportWithConfiguration (design, rates, options, file, configurationRequest (options, file))
                                             : exportForRates (design, rates, options, file))
        show (*failure);
}

void DesignComponent::exportChannels (const juce::String& title, bool severalRates)
{
    const auto file = severalRates ? modal().chooseFileToSave (title + "...", {}, false)
                                   : modal().chooseFileToSave ("Export to file...", {}, true);
    if (file == juce::File())
        return;

    // The filters as the export writes them: each channel recalculated and
    // delayed. The step shows the loudest one's gain, which a normalised
    // export brings to 0 dB, and every channel's delay.
    const auto aligned = withProject ([] (Project& p) { return alignedFilters (p); });
    FilterSummary loudest;
    std::size_t loudestIndex = 0;
    for (std::size_t i = 0; i < aligned.filters.size(); ++i)
    {
        if (auto failure = checkFinite (aligned.filters[i]))
        {
            show ({ failure->title, "Channel \"" + juce::String::fromUTF8 (project.channels[i].name.c_str()) + "\": " + failure->text });
            return;
        }
        const auto summary = summariseFilter (aligned.filters[i], design.fs, false);
        if (i == 0 || summary.peakGainDb > loudest.peakGainDb)
        {
            loudest = summary;
            loudestIndex = i;
        }
    }

    ExportChannels channels;
    channels.loudest = juce::String::fromUTF8 (project.channels[loudestIndex].name.c_str());
    for (const auto& channel : project.channels)
        channels.names.add (juce::String::fromUTF8 (channel.name.c_str()));
    channels.shown = static_cast<int> (selected);
    channels.alignment = alignmentText (project, aligned.delays);

    ExportOptions options { formatForFile (file), false, {}, false };
    auto rates = commonSampleRates();
    if (runExportOptions (*this, title, options, loudest, severalRates ? &rates : nullptr, file, &channels) != 1
        || (severalRates && rates.empty()))
        return;

    ChannelExportRequest request;
    request.options = options;
    request.split = channels.layout == ExportChannels::Layout::filePerChannel;
    if (channels.layout == ExportChannels::Layout::shownChannel)
        request.channel = project.channels[selected].name;
    if (severalRates)
        request.rates = rates;

    const auto failure = withProject ([&] (const Project& p)
    {
        return options.configuration ? exportWithConfiguration (p, request, file, configurationRequest (options, file))
                                     : kelvo::exportChannels (p, request, file);
    });
    if (failure)
        show (*failure);
}

void DesignComponent::exportCurves()
{
    // The project's name with ".csv", beside it; without a project, in the
    // documents folder.
    const juce::String projectPath (design.projectFile);
    const auto suggested = projectPath.isNotEmpty()
                               ? juce::File (projectPath).withFileExtension ("csv")
                               : juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Curves.csv");
    const auto file = modal().chooseFileToSave ("Export Curves...", "*.csv", true, suggested);
    if (file == juce::File())
        return;

    if (auto failure = kelvo::exportCurves (design, file))
        show (*failure);
}

} // namespace kelvo
