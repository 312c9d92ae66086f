// The design panel's file operations: measurement import, project files,
// user-defined target curves and coefficient export. The readers and writers
// live in io/; this file runs the choosers and dialogs around them, shows
// their failures and recomputes where the design changed.
#include "app/DesignComponent.h"

#include "app/Modal.h"
#include "io/CoefficientFile.h"
#include "io/DialogImportSetup.h"
#include "io/FileAccess.h"
#include "io/ImportSettings.h"
#include "io/LineGrammar.h"
#include "io/MeasurementImport.h"
#include "io/ProjectFile.h"
#include "io/ResampleMeasurement.h"
#include "io/TargetCsv.h"

namespace kelvo
{

namespace
{
void show (const Failure& failure)
{
    modal().showMessage (failure.title, failure.text);
}

// Runs the import setup dialog on the settings; a CSV import passes no level
// and no minimum-phase option. With a preview the dialog shows the file too.
// However the dialog is closed, the settings are what the user left in it.
void runImportSetup (juce::Component& panel, ImportSettings& settings, bool forMeasurement,
                     std::optional<ImportPreview> preview)
{
    auto dialog = std::make_unique<DialogImportSetup> (settings.magnitudeUnit, settings.phaseUnit, settings.delimiter,
                                                       forMeasurement ? &settings.targetLevel : nullptr,
                                                       forMeasurement ? &settings.importAsMinimumPhase : nullptr);
    if (preview)
        dialog->showPreview (std::move (*preview), forMeasurement ? &settings.columns : nullptr);

    DialogRequest request;
    request.title = "Import Setup";
    request.content = std::move (dialog);
    request.background = panel.getLookAndFeel().findColour (juce::AlertWindow::backgroundColourId);
    request.lookAndFeel = &panel.getLookAndFeel();
    request.escapeKeyCloses = false;
    request.nativeTitleBar = true;
    request.resizable = true;
    request.cornerResizer = false;
    modal().runDialog (std::move (request));
}

// The CSV import behind a "Define" button: chooser, setup dialog, reader;
// the design is recomputed in every case.
template <typename Reader>
void importTargetCurve (DesignComponent& panel, Reader read)
{
    const auto file = modal().chooseFileToOpen ("Select CSV file...", "*.csv");
    if (file != juce::File())
    {
        auto settings = ImportSettings::forCsv();
        const auto content = readWholeFile (file, "Importing CSV File");
        runImportSetup (panel, settings, false, content ? std::optional (csvPreview (content.value())) : std::nullopt);
        if (auto failure = read (file, decodeDelimiter (settings.delimiter), settings))
            show (*failure);
    }
    panel.recompute (true);
}
} // namespace

void DesignComponent::importMeasurement (const juce::String& path)
{
    if (mayImport != nullptr && ! mayImport())
    {
        labelInputFile.setText (juce::String (design.inputData.fileName), juce::dontSendNotification);
        return;
    }

    // The file is read first, so that the setup dialog can show it; a file
    // that cannot be read is reported once the dialog has closed.
    const auto source = readMeasurementSource (path);
    auto settings = source ? importDefaults (source.value()) : ImportSettings::forMeasurement();
    runImportSetup (*this, settings, true, source ? std::optional (measurementPreview (source.value())) : std::nullopt);

    if (! source)
    {
        show (source.failure());
        return;
    }
    if (auto failure = kelvo::importMeasurement (design, path, source.value(), settings))
    {
        show (*failure);
        return;
    }
    recompute (true);
}

void DesignComponent::resampleMeasurement()
{
    kelvo::resampleMeasurement (design);
}

bool DesignComponent::loadProject (const juce::File& file)
{
    if (auto failure = ProjectFile::load (design, file))
    {
        show (*failure);
        return false;
    }
    updateControls();
    // The loaded design may have another fs or IR length: the plots' axis
    // limits follow it, as after a change by hand.
    gridChanged = true;
    recompute (true);
    return true;
}

bool DesignComponent::saveProject (const juce::File& file)
{
    if (auto failure = ProjectFile::save (design, file))
    {
        show (*failure);
        return false;
    }
    return true;
}

void DesignComponent::readTargetMagnitudeCsv()
{
    importTargetCurve (*this, [this] (const juce::File& file, const juce::String& delimiter, const ImportSettings& settings)
    {
        return kelvo::readTargetMagnitudeCsv (design.targetResponse, file, delimiter, settings.magnitudeUnit);
    });
}

void DesignComponent::readTargetPhaseCsv()
{
    importTargetCurve (*this, [this] (const juce::File& file, const juce::String& delimiter, const ImportSettings& settings)
    {
        return kelvo::readTargetPhaseCsv (design.targetResponse, file, delimiter, settings.phaseUnit);
    });
}

void DesignComponent::exportCoefficients()
{
    const auto file = modal().chooseFileToSave ("Export to file...", {}, true);
    if (file == juce::File())
        return;

    if (auto failure = writeCoefficientFile (design.filterResponse.coefficients, file))
        show (*failure);
}

} // namespace kelvo
