// The three "Define" buttons of the design panel: the filter definition
// dialog, the target dialogs, or the CSV import of a user-defined target.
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
} // namespace

void DesignComponent::defineFilter()
{
    // The dialog edits the document's filter in place; OK recalculates, and
    // edits made before a cancel take effect at the next recalculation.
    auto dialog = std::make_unique<FilterComponent> (&design.filterResponse);
    dialog->setSize (1024, 768);

    if (modal().runDialog (panelDialog (*this, "Filter Response", std::move (dialog))) != 0)
        recompute (true);
}

void DesignComponent::defineTargetMagnitude()
{
    if (shownChoice (comboBoxTargetMagnitude, TargetMagnitude::choices) == TargetMagnitude::userDefined)
    {
        readTargetMagnitudeCsv();
        return;
    }

    auto& target = design.targetResponse;
    auto dialog = std::make_unique<DialogTargetMagnitude>();
    dialog->targetResponse = &target;
    dialog->showSettings (target, design.fs);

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
    dialog->setSize (320, 200);

    if (modal().runDialog (panelDialog (*this, "Target Phase", std::move (dialog))) != 0)
        recompute (true);
}

} // namespace kelvo
