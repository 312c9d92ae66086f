#include "app/DialogTargetPhase.h"

#include "numeric/Operations.h"
#include "uikit/Modal.h"
#include "uikit/WidgetStyles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvo
{

namespace
{
// One value above and the other below zero; the wrapped phase's jump from +pi
// to -pi is such a change too.
bool signsDiffer (double a, double b)
{
    return (a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0);
}

// Index of the element of x nearest to v; the first one on ties.
std::size_t nearestIndex (const Matrix& x, std::size_t count, double v)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < count; ++i)
        if (std::abs (v - x[i]) < std::abs (v - x[best]))
            best = i;
    return best;
}

// Searches downwards from index k for a zero or a sign change of p and
// returns the frequency at the upper neighbour of a change (x[0] without one).
double searchDown (const Matrix& x, const Matrix& p, std::size_t k)
{
    if (p[k] == 0.0)
        return x[k];

    for (std::size_t i = k; i >= 1; --i)
    {
        if (p[i] == 0.0)
            return x[i];
        if (p[i - 1] == 0.0)
            return x[i - 1];
        if (signsDiffer (p[i - 1], p[i]))
            return x[i];
    }
    return x[0];
}

// The four bracketing crossings for the range [a, b] over the first count
// elements of x and p.
std::array<double, 4> zeroCrossings (const Matrix& x, const Matrix& p, std::size_t count, double a, double b)
{
    const auto n = nearestIndex (x, count, a);
    const auto m = nearestIndex (x, count, b);

    const double lowBelow = searchDown (x, p, n);

    double lowAbove = x[m];
    if (p[n] == 0.0)
    {
        lowAbove = x[n];
    }
    else
    {
        for (std::size_t s = n; s < m; ++s)
        {
            if (p[s] == 0.0) { lowAbove = x[s]; break; }
            if (p[s + 1] == 0.0) { lowAbove = x[s + 1]; break; }
            if (signsDiffer (p[s], p[s + 1])) { lowAbove = x[s]; break; }
        }
    }

    const double highBelow = searchDown (x, p, m);

    double highAbove = x[count - 1];
    if (p[m] == 0.0)
    {
        highAbove = x[m];
    }
    else
    {
        for (std::size_t i = m + 1; i + 1 < count; ++i)
        {
            if (p[i] == 0.0) { highAbove = x[i]; break; }
            if (p[i + 1] == 0.0) { highAbove = x[i + 1]; break; }
            if (signsDiffer (p[i], p[i + 1])) { highAbove = x[i]; break; }
        }
    }

    return { lowBelow, lowAbove, highBelow, highAbove };
}

// A frequency slider of the dialog: its buttons step by 1 Hz, while a typed
// or snapped value keeps its decimals (shown up to two).
void stepByWholeHertz (juce::Slider& slider)
{
    juce::NormalisableRange<double> range (
        slider.getMinimum(), slider.getMaximum(),
        [] (double start, double end, double proportion) { return start + proportion * (end - start); },
        [] (double start, double end, double value) { return (value - start) / (end - start); },
        [] (double start, double end, double value) { return juce::jlimit (start, end, value); });
    range.interval = 1.0;
    slider.setNormalisableRange (range);
    slider.textFromValueFunction = [] (double value)
    {
        auto text = juce::String (value, 2);
        return text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    };
    slider.updateText();
}

// The nearer of two candidates; a tie goes to the second.
double nearer (double value, double first, double second)
{
    return std::abs (value - first) < std::abs (value - second) ? first : second;
}
} // namespace

DialogTargetPhase::DialogTargetPhase()
{
    sliderFMin = makeIncDecSlider (0.0, 24000.0, 1.0, 60);
    stepByWholeHertz (*sliderFMin);
    addAndMakeVisible (sliderFMin.get());
    sliderFMin->addListener (this);
    sliderFMin->setBounds (30, 42, 130, 24);

    sliderFMax = makeIncDecSlider (0.0, 24000.0, 1.0, 60);
    stepByWholeHertz (*sliderFMax);
    addAndMakeVisible (sliderFMax.get());
    sliderFMax->addListener (this);
    sliderFMax->setBounds (162, 42, 130, 24);

    labelFrequencyRange = makeLabel ("Frequency Range [Hz]", juce::Justification::centred, "labelFrequencyRange");
    addAndMakeVisible (labelFrequencyRange.get());
    labelFrequencyRange->setBounds (30, 12, 258, 24);

    textButtonOk = std::make_unique<juce::TextButton> ("OK");
    addAndMakeVisible (textButtonOk.get());
    textButtonOk->addListener (this);
    colourAsAccent (*textButtonOk);

    textButtonCancel = std::make_unique<juce::TextButton> ("Cancel");
    addAndMakeVisible (textButtonCancel.get());
    textButtonCancel->addListener (this);

    labelF1 = makeLabel ("0.0", juce::Justification::centred, "labelF1");
    labelF2 = makeLabel ("0.0", juce::Justification::centred, "labelF2");
    labelF3 = makeLabel ("0.0", juce::Justification::centred, "labelF3");
    labelF4 = makeLabel ("0.0", juce::Justification::centred, "labelF4");
    for (auto* label : { labelF1.get(), labelF2.get(), labelF3.get(), labelF4.get() })
        addAndMakeVisible (label);

    labelZeroCrossings = makeLabel ("Phase zero crossings around", juce::Justification::centred, "labelZeroCrossings");
    labelLowerEnd = makeLabel ("the lower end", juce::Justification::centredLeft, "labelLowerEnd");
    labelUpperEnd = makeLabel ("the upper end", juce::Justification::centredLeft, "labelUpperEnd");
    labelLowerUnit = makeLabel ("Hz", juce::Justification::centredLeft, "labelLowerUnit");
    labelUpperUnit = makeLabel ("Hz", juce::Justification::centredLeft, "labelUpperUnit");
    for (auto* label : { labelZeroCrossings.get(), labelLowerEnd.get(), labelUpperEnd.get(), labelLowerUnit.get(),
                         labelUpperUnit.get() })
        addAndMakeVisible (label);
    labelLowerEnd->setTooltip ("The crossings just below and just above the lower end of the range");
    labelUpperEnd->setTooltip ("The crossings just below and just above the upper end of the range");

    textButtonSnap = std::make_unique<juce::TextButton> ("Snap to zero");
    addAndMakeVisible (textButtonSnap.get());
    textButtonSnap->addListener (this);

    setSize (600, 400);
}

DialogTargetPhase::~DialogTargetPhase() = default;

void DialogTargetPhase::paint (juce::Graphics& g)
{
    paintDialogBackground (*this, g);
}

void DialogTargetPhase::resized()
{
    // Under the range: a heading, then one row per range end with its name,
    // the crossing below and the one above it, and the unit.
    labelZeroCrossings->setBounds (12, 78, 296, 24);
    labelLowerEnd->setBounds (12, 106, 106, 24);
    labelF1->setBounds (118, 106, 74, 24);
    labelF2->setBounds (194, 106, 74, 24);
    labelLowerUnit->setBounds (270, 106, 38, 24);
    labelUpperEnd->setBounds (12, 134, 106, 24);
    labelF3->setBounds (118, 134, 74, 24);
    labelF4->setBounds (194, 134, 74, 24);
    labelUpperUnit->setBounds (270, 134, 38, 24);

    textButtonSnap->setBounds (getWidth() / 2 - 75, 170, 150, 24);
    textButtonOk->setBounds (210, 212, 100, 24);
    textButtonCancel->setBounds (102, 212, 100, 24);
}

void DialogTargetPhase::sliderValueChanged (juce::Slider* slider)
{
    if (targetResponse == nullptr)
        return;

    if (slider == sliderFMin.get() || slider == sliderFMax.get())
    {
        targetResponse->fminPhase = sliderFMin->getValue();
        targetResponse->fmaxPhase = sliderFMax->getValue();
        updateZeroCrossings();
    }
}

void DialogTargetPhase::buttonClicked (juce::Button* button)
{
    if (button == textButtonOk.get())
    {
        if (targetResponse != nullptr)
        {
            targetResponse->fminPhase = sliderFMin->getValue();
            targetResponse->fmaxPhase = sliderFMax->getValue();
        }
        closeModalDialog (*this, 1);
    }
    else if (button == textButtonCancel.get())
    {
        closeModalDialog (*this, 0);
    }
    else if (button == textButtonSnap.get() && targetResponse != nullptr)
    {
        // The labels' two-decimal values are what the user was offered.
        const double shownF1 = labelF1->getText().getDoubleValue();
        const double shownF2 = labelF2->getText().getDoubleValue();
        const double shownF3 = labelF3->getText().getDoubleValue();
        const double shownF4 = labelF4->getText().getDoubleValue();

        sliderFMin->setValue (nearer (sliderFMin->getValue(), shownF1, shownF2), juce::dontSendNotification);
        sliderFMax->setValue (nearer (sliderFMax->getValue(), shownF3, shownF4), juce::dontSendNotification);
    }
}

void DialogTargetPhase::updateZeroCrossings()
{
    if (targetResponse == nullptr)
        return;

    // Both vectors come from the design; never read past the shorter one.
    const auto count = std::min (frequencies.size(), inputPhase.size());
    if (count == 0)
        return;

    const auto f = zeroCrossings (frequencies, inputPhase, count, targetResponse->fminPhase, targetResponse->fmaxPhase);
    f1 = f[0];
    f2 = f[1];
    f3 = f[2];
    f4 = f[3];

    labelF1->setText (juce::String (f1, 2), juce::dontSendNotification);
    labelF2->setText (juce::String (f2, 2), juce::dontSendNotification);
    labelF3->setText (juce::String (f3, 2), juce::dontSendNotification);
    labelF4->setText (juce::String (f4, 2), juce::dontSendNotification);
}

} // namespace kelvo
