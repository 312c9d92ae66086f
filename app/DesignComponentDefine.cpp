// The three "Define" buttons of the design panel: the filter definition
// dialog, the target dialogs, or the CSV import of a user-defined phase target.
#include "app/DesignComponent.h"

#include "app/DialogTargetMagnitude.h"
#include "app/DialogTargetPhase.h"
#include "design/DesignIds.h"
#include "numeric/Operations.h"
#include "uikit/Modal.h"
#include "uikit/WidgetStyles.h"
#include "dialogs/FilterComponent.h"

namespace kelvo
{

namespace
{
// The options every dialog of the panel is opened with.
DialogRequest panelDialog (juce::Component& panel, const juce::String& title, std::unique_ptr<juce::Component> content)
{
    DialogRequest request;
    request.title = title;
    request.content = std::move (content);
    request.background = panel.getLookAndFeel().findColour (juce::AlertWindow::backgroundColourId);
    request.lookAndFeel = &panel.getLookAndFeel();
    request.centreAround = nullptr;
    request.escapeKeyCloses = true;
    request.nativeTitleBar = true;
    request.resizable = true;
    request.cornerResizer = false;
    return request;
}

// What the filter definition dialog edits: the user values and the IIR
// sections of the document's filter.
struct UserFilterSettings
{
    int numUserValues, numIIRs;
    IndexMatrix type;
    Matrix gain, freq, q, fi, mag, phi;

    static UserFilterSettings of (const FilterResponse& f)
    {
        return { f.numUserValues, f.numIIRs, f.type, f.gain, f.freq, f.q, f.fi, f.mag, f.phi };
    }

    void restoreInto (FilterResponse& f) const
    {
        f.numUserValues = numUserValues;
        f.numIIRs = numIIRs;
        f.type = type;
        f.gain = gain;
        f.freq = freq;
        f.q = q;
        f.fi = fi;
        f.mag = mag;
        f.phi = phi;
    }
};
} // namespace

void DesignComponent::defineFilter()
{
    // The dialog edits the document's filter in place. OK keeps the edits and
    // recalculates; Cancel, Escape or the window's close button put the
    // filter back as it was before the dialog opened.
    const auto before = UserFilterSettings::of (design.filterResponse);
    auto dialog = std::make_unique<FilterComponent> (&design.filterResponse, design.fs);
    dialog->setSize (1024, 768);

    if (modal().runDialog (panelDialog (*this, "Filter Response", std::move (dialog))) == 1)
        recompute (true);
    else
        before.restoreInto (design.filterResponse);
}

void DesignComponent::defineTargetMagnitude()
{
    // "Flat" and "User Defined" share the dialog: its limits, range, edges
    // and shapes apply to either; "User Defined" adds the curve file, read
    // into the dialog's copy so that Cancel keeps the design's curve.
    auto& target = design.targetResponse;
    auto dialog = std::make_unique<DialogTargetMagnitude>();
    dialog->targetResponse = &target;
    dialog->showSettings (target, design.fs);
    if (shownChoice (comboBoxTargetMagnitude, TargetMagnitude::choices) == TargetMagnitude::userDefined)
        dialog->offerCurveFile ([this] (TargetResponse& into) { return readTargetMagnitudeCsv (into); });

    if (modal().runDialog (panelDialog (*this, "Target Magnitude", std::move (dialog))) != 0)
        recompute (true);
}

void DesignComponent::defineTargetPhase()
{
    if (shownChoice (comboBoxTargetPhase, TargetPhase::choices) == TargetPhase::userDefined)
    {
        readTargetPhaseCsv();
        return;
    }

    auto& target = design.targetResponse;
    auto dialog = std::make_unique<DialogTargetPhase>();
    dialog->targetResponse = &target;
    dialog->sliderFMin->setValue (target.fminPhase, juce::sendNotificationAsync);
    dialog->sliderFMax->setValue (target.fmaxPhase, juce::sendNotificationAsync);
    dialog->frequencies = design.frequencyGrid;
    dialog->inputPhase = angle (design.inputData.spectrum);
    dialog->updateZeroCrossings();
    dialog->setSize (DialogTargetPhase::openingWidth, DialogTargetPhase::openingHeight);

    if (modal().runDialog (panelDialog (*this, "Target Phase", std::move (dialog))) != 0)
        recompute (true);
}

} // namespace kelvo
