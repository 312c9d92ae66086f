// The design panel's core: construction, the recompute driver with its
// listeners, the reset to a new design and the refresh of the controls from
// the document.
#include "app/DesignComponent.h"
#include "app/SampleRateEntry.h"
#include "app/SmoothingChoice.h"

#include "design/DesignIds.h"
#include "design/Recalculate.h"
#include "dialogs/NumberEntry.h"
#include "uikit/Palette.h"
#include "uikit/WidgetStyles.h"

#include <algorithm>
#include <cmath>

namespace kelvo
{

DesignComponent::DesignComponent()
{
    // The document already holds the values of a new design; nothing is
    // recalculated until the owner asks for the first plots.
    createChildren();

    setPaletteColours();
    comboBoxFilter.setSelectedId (FilterType::none, juce::dontSendNotification);
    comboBoxWindow.setSelectedId (WindowType::none, juce::dontSendNotification);
    textButtonDefineFilter.setEnabled (false);
    enableInputWindowControls (false);

    showGrid();
    showInputWindow();
    showRoomCorrection();

    comboBoxTargetMagnitude.setSelectedId (TargetMagnitude::none, juce::dontSendNotification);
    comboBoxTargetPhase.setSelectedId (TargetPhase::none, juce::dontSendNotification);
    textButtonDefineTargetMagnitude.setEnabled (false);
    textButtonDefineTargetPhase.setEnabled (false);

    comboBoxWindowFilter.setSelectedId (WindowType::none, juce::dontSendNotification);
    enableFilterWindowControls (false);
    showFilterWindow();

    setSize (600, 1000);
}

DesignComponent::~DesignComponent() = default;

//==============================================================================
void DesignComponent::recompute (bool recalculate)
{
    if (recalculate)
    {
        kelvo::recalculate (design);
        filterSummary = summariseDesign (design);
        showFilterSummary();
        if (onRecalculated != nullptr)
            onRecalculated();
    }

    // A listener may delete this panel; the checker stops the walk before the
    // list (a member) is touched again. Nothing here may use 'this' afterwards.
    const juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& l) { l.designChanged (this); });
}

void DesignComponent::addListener (Listener* listener)
{
    listeners.add (listener);
}

void DesignComponent::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void DesignComponent::newDesign()
{
    design.setDefaults();
    project = Project();
    selected = 0;
    ++othersRevision;
    channelsChanged();

    textButtonDefineFilter.setEnabled (false);
    comboBoxFilter.setSelectedId (FilterType::none, juce::dontSendNotification);
    showGrid();
    labelInputFile.setText ({}, juce::dontSendNotification);

    // The sliders' ranges follow the default IR length before they show the
    // default lengths, which a narrower range would clamp.
    setSliderRanges();
    showInputWindow();
    enableInputWindowControls (false);
    comboBoxWindow.setSelectedId (WindowType::none, juce::dontSendNotification);
    showRoomCorrection();
    comboBoxTargetMagnitude.setSelectedId (TargetMagnitude::none, juce::dontSendNotification);
    comboBoxTargetPhase.setSelectedId (TargetPhase::none, juce::dontSendNotification);
    textButtonDefineTargetMagnitude.setEnabled (false);
    textButtonDefineTargetPhase.setEnabled (false);

    comboBoxWindowFilter.setSelectedId (WindowType::none, juce::dontSendNotification);
    enableFilterWindowControls (false);
    showFilterWindow();

    // The plots' axis limits follow the default fs and IR length again.
    gridChanged = true;
    recompute (true);
}

void DesignComponent::updateControls()
{
    showGrid();
    labelInputFile.setText (juce::String (design.inputData.fileName), juce::dontSendNotification);

    auto& in = design.inputData;
    if (in.windowType <= 0)
        in.windowType = WindowType::none;
    comboBoxWindow.setSelectedId (in.windowType, juce::dontSendNotification);
    enableInputWindowControls (in.windowType != WindowType::none);
    showRoomCorrection();

    const auto& target = design.targetResponse;
    comboBoxTargetMagnitude.setSelectedId (target.targetMagnitude, juce::dontSendNotification);
    comboBoxTargetPhase.setSelectedId (target.targetPhase, juce::dontSendNotification);
    textButtonDefineTargetMagnitude.setEnabled (target.targetMagnitude != TargetMagnitude::none);
    textButtonDefineTargetPhase.setEnabled (target.targetPhase != TargetPhase::none);

    const auto& filter = design.filterResponse;
    comboBoxFilter.setSelectedId (filter.filterType, juce::dontSendNotification);
    textButtonDefineFilter.setEnabled (comboBoxFilter.getSelectedId() == FilterType::userDefined);
    comboBoxWindowFilter.setSelectedId (filter.windowType, juce::dontSendNotification);
    enableFilterWindowControls (filter.windowType != WindowType::none);

    // The loader has already clamped the shifts and lengths to the loaded
    // IR length; the sliders only show them.
    setSliderRanges();
    showInputWindow();
    showFilterWindow();
}

//==============================================================================
void DesignComponent::showTime (juce::Label& label, double samples)
{
    label.setText (juce::String (samples / design.fs * 1000.0, 2) + " ms", juce::dontSendNotification);
}

void DesignComponent::showGrid()
{
    comboBoxNfft.setText (juce::String (design.nfft), juce::dontSendNotification);
    labelFs.setText (sampleRateText (design.fs), juce::dontSendNotification);
    showTime (labelNfftTime, static_cast<double> (design.nfft));
}

void DesignComponent::enableInputWindowControls (bool enabled)
{
    sliderWindowLength.setEnabled (enabled);
    labelWindowLengthTime.setEnabled (enabled);
}

void DesignComponent::enableFilterWindowControls (bool enabled)
{
    for (auto* c : std::initializer_list<juce::Component*> { &sliderWindowLengthFilter, &labelWindowLengthTimeFilter,
                                                             &sliderWindowShiftFilter, &labelWindowShiftTimeFilter,
                                                             &textButtonMaxWindowLengthFilter,
                                                             &textButtonMaxWindowShiftFilter })
        c->setEnabled (enabled);
}

void DesignComponent::showInputWindow()
{
    const auto& in = design.inputData;
    sliderShift.setValue (in.shift, juce::dontSendNotification);
    sliderWindowLength.setValue (static_cast<double> (in.windowLength), juce::dontSendNotification);
    showTime (labelShiftTime, in.shift);
    showTime (labelWindowLengthTime, static_cast<double> (in.windowLength));
}

void DesignComponent::showFilterWindow()
{
    const auto& filter = design.filterResponse;
    sliderWindowShiftFilter.setValue (filter.windowShift, juce::dontSendNotification);
    sliderWindowLengthFilter.setValue (static_cast<double> (filter.windowLength), juce::dontSendNotification);
    showTime (labelWindowShiftTimeFilter, filter.windowShift);
    showTime (labelWindowLengthTimeFilter, static_cast<double> (filter.windowLength));
    toggleMinimumPhase.setToggleState (filter.minimumPhase, juce::dontSendNotification);
}

void DesignComponent::showRoomCorrection()
{
    const auto& room = design.inputData.room;
    comboBoxSmoothing.setSelectedId (smoothingChoiceId (room), juce::dontSendNotification);
    labelFdwCycles.setText (numberText (room.fdwCycles), juce::dontSendNotification);
    labelFdwCyclesHigh.setText (numberText (room.fdwCyclesHigh), juce::dontSendNotification);

    // The count at 20 kHz means nothing while the window is off.
    const bool windowed = room.fdwCycles > 0.0;
    labelFdwHigh.setEnabled (windowed);
    labelFdwCyclesHigh.setEnabled (windowed);
}

void DesignComponent::setSliderRanges()
{
    const auto n = static_cast<double> (design.nfft);
    sliderShift.setRange (-n, n, 1.0);
    sliderWindowShiftFilter.setRange (-n, n, 1.0);
    sliderWindowLength.setRange (0.0, n, 1.0);
    sliderWindowLengthFilter.setRange (0.0, n, 1.0);
}

void DesignComponent::showFilterSummary()
{
    showLimits();
    const auto& s = filterSummary;

    // A window that removes more than its tails: the filter is cut away.
    const bool cut = s.windowLossDb > windowLossWarningDb;
    const auto loss = std::isfinite (s.windowLossDb) ? juce::String (s.windowLossDb, 1) + " dB" : juce::String ("everything");
    styleFilterNote (cut);
    labelFilterNote.setText (cut ? "Window removes " + loss : juce::String(), juce::dontSendNotification);

    if (! std::isfinite (s.peakGainDb))
    {
        labelPeakGain.setText ("Peak Gain NaN", juce::dontSendNotification);
        labelPeakFrequency.setText ({}, juce::dontSendNotification);
        labelLargestCoefficient.setText ("Largest Coeff. NaN", juce::dontSendNotification);
        return;
    }

    // Rounded first, so a gain a hair below 0 dB shows as +0.00.
    const double db = std::round (s.peakGainDb * 100.0) / 100.0 + 0.0;
    const juce::String sign (db >= 0.0 ? "+" : "");
    labelPeakGain.setText ("Peak Gain " + sign + juce::String (db, 2) + " dB", juce::dontSendNotification);
    labelPeakFrequency.setText ("at " + juce::String (juce::roundToInt (s.peakGainHz)) + " Hz", juce::dontSendNotification);
    labelLargestCoefficient.setText ("Largest Coeff. " + juce::String (s.maxAbsCoefficient, 4), juce::dontSendNotification);

    // The largest coefficient's position is the filter's latency; the
    // window's warning takes its place, and the tooltips still say it.
    const auto latency = "Latency: " + juce::String (static_cast<juce::int64> (s.peakSample)) + " samples ("
                         + juce::String (s.peakMs, 2) + " ms), the largest coefficient's position. "
                         "Group delay at 1 kHz: " + juce::String (s.groupDelayMs1k, 2) + " ms.";
    labelLargestCoefficient.setTooltip (latency);
    labelFilterNote.setTooltip (latency);
    if (! cut)
        labelFilterNote.setText ("Latency " + juce::String (s.peakMs, 2) + " ms", juce::dontSendNotification);
}

void DesignComponent::styleFilterNote (bool warning)
{
    labelFilterNote.setFont (warning ? juce::Font (12.0f) : labelFont());
    if (warning)
        labelFilterNote.setColour (juce::Label::textColourId, juce::Colour (palette::warning));
    else
        labelFilterNote.removeColour (juce::Label::textColourId);
}

void DesignComponent::showLimits()
{
    const auto& t = design.targetResponse;
    juce::String text;
    if (t.targetMagnitude == TargetMagnitude::none)
        text = {};
    else if (! t.singleLimit)
        text = "Limits: boost " + juce::String (t.limitBoost, 1) + " dB, cut " + juce::String (t.limitCut, 1) + " dB";
    else if (t.targetMagnitude == TargetMagnitude::flat)
        text = "Limit: +/-" + juce::String (t.limitBoostCut, 1) + " dB";
    else
        text = "No limit";
    labelLimits.setText (text, juce::dontSendNotification);
}

} // namespace kelvo
