// What every control of the design panel does to the design document. Each
// handler that changes the design ends in exactly one recompute; the controls
// the handlers set themselves are set without notification.
#include "app/DesignComponent.h"
#include "app/SampleRateEntry.h"
#include "app/SmoothingChoice.h"

#include "design/DesignIds.h"
#include "design/TimeSettings.h"
#include "design/UserFilterResponse.h"
#include "dialogs/NumberEntry.h"
#include "uikit/Modal.h"
#include "userfilter/IirSection.h"
#include "uikit/WidgetStyles.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdlib>

namespace kelvo
{

//==============================================================================
void DesignComponent::sliderValueChanged (juce::Slider* slider)
{
    auto& in = design.inputData;
    auto& filter = design.filterResponse;

    if (slider == &sliderShift)
    {
        in.shift = static_cast<std::int32_t> (sliderShift.getValue());
        showTime (labelShiftTime, in.shift);
        recompute (true);
    }
    else if (slider == &sliderWindowLength)
    {
        windowLengthChanged (sliderWindowLength, in.windowLength, labelWindowLengthTime);
    }
    else if (slider == &sliderWindowShiftFilter)
    {
        filter.windowShift = static_cast<std::int32_t> (sliderWindowShiftFilter.getValue());
        showTime (labelWindowShiftTimeFilter, filter.windowShift);
        recompute (true);
    }
    else if (slider == &sliderWindowLengthFilter)
    {
        windowLengthChanged (sliderWindowLengthFilter, filter.windowLength, labelWindowLengthTimeFilter);
    }
}

void DesignComponent::windowLengthChanged (juce::Slider& slider, std::uint64_t& stored, juce::Label& timeLabel)
{
    // A length is accepted from 1 to nfft samples; anything else puts the
    // slider back on the stored length.
    const double v = std::trunc (slider.getValue());

    if (v >= 1.0 && v <= static_cast<double> (design.nfft))
        stored = static_cast<std::uint64_t> (v);
    else
        slider.setValue (static_cast<double> (stored), juce::dontSendNotification);

    showTime (timeLabel, static_cast<double> (stored));
    recompute (true);
}

//==============================================================================
void DesignComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &comboBoxFilter)
    {
        const int id = comboBoxFilter.getSelectedId();
        textButtonDefineFilter.setEnabled (id == FilterType::userDefined);
        design.filterResponse.filterType = id;
        recompute (true);
    }
    else if (box == &comboBoxWindow)
    {
        const int type = shownChoice (comboBoxWindow, WindowType::choices);
        if (type == 0)
            return;
        design.inputData.windowType = type;
        enableInputWindowControls (type != WindowType::none);
        recompute (true);
    }
    else if (box == &comboBoxSmoothing)
    {
        if (! applySmoothingChoice (comboBoxSmoothing.getSelectedId(), design.inputData.room))
            return;
        recompute (true);
    }
    else if (box == &comboBoxTargetMagnitude)
    {
        const int type = shownChoice (comboBoxTargetMagnitude, TargetMagnitude::choices);
        if (type == 0)
            return;
        design.targetResponse.targetMagnitude = type;
        textButtonDefineTargetMagnitude.setEnabled (type != TargetMagnitude::none);
        recompute (true);
    }
    else if (box == &comboBoxTargetPhase)
    {
        const int type = shownChoice (comboBoxTargetPhase, TargetPhase::choices);
        if (type == 0)
            return;
        design.targetResponse.targetPhase = type;
        textButtonDefineTargetPhase.setEnabled (type != TargetPhase::none);
        recompute (true);
    }
    else if (box == &comboBoxWindowFilter)
    {
        const int type = shownChoice (comboBoxWindowFilter, WindowType::choices);
        if (type == 0)
            return;
        design.filterResponse.windowType = type;
        enableFilterWindowControls (type != WindowType::none);
        recompute (true);
    }
    else if (box == &comboBoxNfft)
    {
        nfftChanged();
    }
}

void DesignComponent::nfftChanged()
{
    // The leading decimal digits of the text shown, read like atoi.
    const int n = std::atoi (comboBoxNfft.getText().toRawUTF8());

    // Every item is a power of two from 32 to 65536; a text without digits
    // would give an IR length of zero, which no stage can work with.
    if (n <= 0 || static_cast<std::uint64_t> (n) == design.nfft)
        return;

    // Both windows keep their place in the buffer: their lengths and shifts
    // scale with the IR length, so they still cover the filter's main peak.
    const auto before = design.nfft;
    design.nfft = static_cast<std::uint64_t> (n);
    carryTimeSettings (design, design.fs, before);
    design.rebuildGrid();
    showTime (labelNfftTime, static_cast<double> (design.nfft));

    setSliderRanges();
    showInputWindow();
    showFilterWindow();

    gridChanged = true;
    resampleMeasurement();
    recompute (true);
}

//==============================================================================
void DesignComponent::labelTextChanged (juce::Label* label)
{
    if (label == &labelInputFile)
        importMeasurement (labelInputFile.getText());
    else if (label == &labelFs)
        sampleRateChanged();
    else if (label == &labelFdwCycles)
        fdwCyclesChanged (labelFdwCycles, design.inputData.room.fdwCycles);
    else if (label == &labelFdwCyclesHigh)
        fdwCyclesChanged (labelFdwCyclesHigh, design.inputData.room.fdwCyclesHigh);
}

void DesignComponent::fdwCyclesChanged (juce::Label& field, double& stored)
{
    // As the sample rate's field: a refused entry is named in a message, and
    // the field shows the stored count again.
    const auto typed = field.getText();
    const auto cycles = parseNonNegative (typed);
    if (! cycles || *cycles == stored)
    {
        showRoomCorrection();
        if (! cycles)
            modal().showMessage ("Frequency-Dependent Window",
                                 "\"" + typed.trim() + "\" is no count of cycles. Type a number of 0 or more "
                                 "(0 switches the window off; in the second field, 0 keeps the first count at "
                                 "every frequency).");
        return;
    }

    stored = *cycles;
    showRoomCorrection();
    recompute (true);
}

namespace
{
// The index of the first IIR section whose frequency is not below half the
// rate; nothing when every section fits.
std::optional<std::size_t> firstSectionAboveHalfTheRate (const FilterResponse& filter, double fs)
{
    for (std::size_t i = 0; i < static_cast<std::size_t> (std::max (filter.numIIRs, 0)) && i < filter.freq.size(); ++i)
        if (! isIirFrequencyInRange (filter.freq[i], fs))
            return i;
    return std::nullopt;
}
} // namespace

void DesignComponent::sampleRateChanged()
{
    const auto typed = labelFs.getText();
    const auto rate = parseSampleRate (typed);

    // The field always ends up showing the stored rate: a refused entry is
    // named in a message and replaced.
    if (! rate || *rate == design.fs)
    {
        showGrid();
        if (! rate)
            modal().showMessage ("Sample Rate", refusedSampleRateText (typed));
        return;
    }

    // A section at or above half the new rate would make a design that no
    // project file may hold: the rate is refused, naming the section.
    if (const auto section = firstSectionAboveHalfTheRate (design.filterResponse, *rate))
    {
        showGrid();
        modal().showMessage ("Sample Rate",
                             "IIR section " + juce::String (*section + 1) + " is at "
                                 + juce::String (design.filterResponse.freq[*section]) + " Hz, at or above half of "
                                 + sampleRateText (*rate) + " Hz. Lower it first, or choose a higher rate.");
        return;
    }

    design.fs = *rate;
    showGrid();
    showTime (labelShiftTime, design.inputData.shift);
    showTime (labelWindowLengthTime, static_cast<double> (design.inputData.windowLength));
    showTime (labelWindowShiftTimeFilter, design.filterResponse.windowShift);
    showTime (labelWindowLengthTimeFilter, static_cast<double> (design.filterResponse.windowLength));
    design.rebuildGrid();

    gridChanged = true;
    resampleMeasurement();
    recompute (true);
}

//==============================================================================
void DesignComponent::buttonClicked (juce::Button* button)
{
    auto& filter = design.filterResponse;

    if (button == &textButtonLoad)
    {
        loadClicked();
    }
    else if (button == &textButtonDefineFilter)
    {
        defineFilter();
    }
    else if (button == &textButtonDefineTargetMagnitude)
    {
        defineTargetMagnitude();
    }
    else if (button == &textButtonDefineTargetPhase)
    {
        defineTargetPhase();
    }
    else if (button == &textButtonMaxWindowLengthFilter)
    {
        filter.windowLength = design.nfft;
        sliderWindowLengthFilter.setValue (static_cast<double> (filter.windowLength), juce::dontSendNotification);
        showTime (labelWindowLengthTimeFilter, static_cast<double> (filter.windowLength));
        recompute (true);
    }
    else if (button == &textButtonMaxWindowShiftFilter)
    {
        maxWindowShiftClicked();
    }
    else if (button == &toggleMinimumPhase)
    {
        // A Hann window follows the filter's time origin (n/2 or 0).
        setMinimumPhaseDesign (design, toggleMinimumPhase.getToggleState());
        showFilterWindow();
        recompute (true);
    }
    else if (button == &textButtonExport)
    {
        exportCoefficients();
    }
    else if (button == &textButtonMeasurements)
    {
        editMeasurements();
    }
    else if (button == &toggleShowMagnitude || button == &toggleShowPhases || button == &toggleButtonUnwarp)
    {
        // Only how the plots look has changed.
        recompute (false);
    }
}

void DesignComponent::loadClicked()
{
    const auto file = modal().chooseFileToOpen ("Select a measurement...", "*.frd,*.txt,*.csv,*.wav");
    if (file == juce::File())
        return;

    // Called directly so that choosing the same file again imports it again.
    labelInputFile.setText (file.getFullPathName(), juce::dontSendNotification);
    labelTextChanged (&labelInputFile);
}

void DesignComponent::maxWindowShiftClicked()
{
    // Centres the filter window on the peak of the unwindowed filter impulse
    // response: p is the peak's 1-based position, the first on ties.
    auto& filter = design.filterResponse;
    const auto& ir = filter.impulseResponse;
    if (ir.empty())
        return;

    std::size_t peak = 0;
    double largest = std::abs (ir[0]);
    for (std::size_t i = 1; i < ir.size(); ++i)
    {
        if (std::abs (ir[i]) > largest)
        {
            largest = std::abs (ir[i]);
            peak = i;
        }
    }

    const auto p = static_cast<std::int32_t> (peak + 1);
    const auto length = filter.windowType == WindowType::hannHalf ? design.nfft : filter.windowLength;
    const auto h = static_cast<std::int32_t> (length) / 2;

    filter.windowShift = p - h;
    sliderWindowShiftFilter.setValue (filter.windowShift, juce::dontSendNotification);
    showTime (labelWindowShiftTimeFilter, filter.windowShift);
    recompute (true);
}

} // namespace kelvo
