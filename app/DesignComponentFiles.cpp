// The design panel's file operations: measurement import, project files,
// user-defined target curves and coefficient export. The readers and writers
// live in io/; this file runs the choosers and dialogs around them, shows
// their failures and recomputes where the design changed.
#include "app/DesignComponent.h"

#include "io/CoefficientFile.h"
#include "io/DialogImportSetup.h"
#include "io/ImportSettings.h"
#include "io/LineGrammar.h"
#include "io/MeasurementImport.h"
#include "io/ProjectFile.h"
#include "io/ResampleMeasurement.h"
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

// Runs the import setup dialog on the settings; a CSV import passes no level
// and no minimum-phase option. However the dialog is closed, the settings are
// what the user left in it.
void runImportSetup (juce::Component& panel, ImportSettings& settings, bool forMeasurement)
{
    DialogRequest request;
    request.title = "Import Setup";
    request.content = std::make_unique<DialogImportSetup> (settings.magnitudeUnit, settings.phaseUnit, settings.delimiter,
                                                           forMeasurement ? &settings.targetLevel : nullptr,
                                                           forMeasurement ? &settings.importAsMinimumPhase : nullptr);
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
        runImportSetup (panel, settings, false);
        if (auto failure = read (file, decodeDelimiter (settings.delimiter), settings))
            show (*failure);
    }
    panel.recompute (true);
}
} // namespace

void DesignComponent::importMeasurement (const juce::String& path)
{
    auto settings = ImportSettings::forMeasurement();
    runImportSetup (*this, settings, true);

    if (auto failure = importMeasurementFile (design, path, settings))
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

void DesignComponent::loadProject (const juce::File& file)
{
    if (auto failure = ProjectFile::load (design, file))
    {
        show (*failure);
        return;
    }
    updateControls();
    // The loaded design may have another fs or IR length: the plots' axis
    // limits follow it, as after a change by hand.
    gridChanged = true;
    recompute (true);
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
