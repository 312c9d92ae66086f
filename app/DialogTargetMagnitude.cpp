#include "app/DialogTargetMagnitude.h"

#include "design/TargetResponse.h"
#include "design/TargetSettingsCheck.h"
#include "design/TargetShapes.h"
#include "numeric/Units.h"
#include "uikit/Modal.h"
#include "uikit/WidgetStyles.h"

#include <algorithm>
#include <cmath>

namespace kelvo
{

const std::array<DialogTargetMagnitude::Preset, 4> DialogTargetMagnitude::presets { {
    { "Flat", 0.0, 0.0, 100.0 },
    { "Room: gentle tilt", -0.5, 3.0, 120.0 },
    { "Room: warm", -1.0, 6.0, 100.0 },
    { "Near-field monitor", 0.0, 0.0, 100.0 },
} };

namespace
{
constexpr int rowHeight = 24;

juce::ComboBox* makeOrderBox()
{
    auto* box = new juce::ComboBox();
    styleComboBox (*box);
    for (int order = 1; order <= 8; ++order)
        box->addItem (juce::String (order), order);
    return box;
}
} // namespace

DialogTargetMagnitude::DialogTargetMagnitude()
{
    const auto left = juce::Justification::centredLeft;
    const auto label = [this, left] (std::unique_ptr<juce::Label>& into, const juce::String& text, int x, int y, int width) {
        into = makeLabel (text, left);
        addAndMakeVisible (into.get());
        into->setBounds (x, y, width, rowHeight);
    };
    const auto slider = [this] (std::unique_ptr<juce::Slider>& into, double lo, double hi, double step, int x, int y,
                                int width) {
        into = makeIncDecSlider (lo, hi, step, 60);
        addAndMakeVisible (into.get());
        into->addListener (this);
        into->setBounds (x, y, width, rowHeight);
    };

    label (labelNominalTargetLevel, "Nominal Target Level", 12, 12, 150);
    slider (sliderNominalTargetLevel, 0.0, 200.0, 0.1, 162, 12, 150);
    label (labelBoostLimit, "Boost Limit (dB)", 12, 48, 150);
    slider (sliderBoostLimit, 0.0, 100.0, 0.1, 162, 48, 150);
    label (labelCutLimit, "Cut Limit (dB)", 12, 84, 150);
    slider (sliderCutLimit, 0.0, 100.0, 0.1, 162, 84, 150);

    label (labelFrequencyRange, "Frequency Range", 12, 120, 150);
    slider (sliderFMin, 0.0, 24000.0, 0.1, 162, 120, 150);
    slider (sliderFMax, 0.0, 24000.0, 0.1, 318, 120, 150);
    label (labelEdge, "Soft Edges (octaves)", 12, 156, 150);
    slider (sliderEdgeOctaves, 0.0, 10.0, 0.1, 162, 156, 150);

    label (labelPreset, "Preset", 12, 200, 150);
    comboBoxPreset = std::make_unique<juce::ComboBox>();
    styleComboBox (*comboBoxPreset, "Custom");
    for (int i = 0; i < static_cast<int> (presets.size()); ++i)
        comboBoxPreset->addItem (presets[static_cast<std::size_t> (i)].name, i + 1);
    comboBoxPreset->addListener (this);
    addAndMakeVisible (comboBoxPreset.get());
    comboBoxPreset->setBounds (162, 200, 306, rowHeight);

    label (labelTilt, "Tilt (dB/oct) at (Hz)", 12, 236, 150);
    slider (sliderTilt, -6.0, 6.0, 0.1, 162, 236, 150);
    slider (sliderTiltPivot, 1.0, 24000.0, 1.0, 318, 236, 150);
    label (labelBassShelf, "Bass Shelf (dB) at (Hz)", 12, 272, 150);
    slider (sliderBassShelfDb, -24.0, 24.0, 0.1, 162, 272, 150);
    slider (sliderBassShelfHz, 1.0, 24000.0, 1.0, 318, 272, 150);

    label (labelCrossoverType, "Crossover", 12, 308, 150);
    comboBoxCrossoverType = std::make_unique<juce::ComboBox>();
    fillComboBox (*comboBoxCrossoverType, CrossoverType::choices);
    comboBoxCrossoverType->addListener (this);
    addAndMakeVisible (comboBoxCrossoverType.get());
    comboBoxCrossoverType->setBounds (162, 308, 306, rowHeight);

    label (labelHighPass, "High Pass (Hz, order)", 12, 344, 150);
    slider (sliderHighPassHz, 0.0, 96000.0, 1.0, 162, 344, 150);
    comboBoxHighPassOrder.reset (makeOrderBox());
    comboBoxHighPassOrder->addListener (this);
    addAndMakeVisible (comboBoxHighPassOrder.get());
    comboBoxHighPassOrder->setBounds (318, 344, 70, rowHeight);

    label (labelLowPass, "Low Pass (Hz, order)", 12, 368 + 12, 150);
    slider (sliderLowPassHz, 0.0, 96000.0, 1.0, 162, 380, 150);
    comboBoxLowPassOrder.reset (makeOrderBox());
    comboBoxLowPassOrder->addListener (this);
    addAndMakeVisible (comboBoxLowPassOrder.get());
    comboBoxLowPassOrder->setBounds (318, 380, 70, rowHeight);
    previewArea = { 12, 416, 456, 110 };

    textButtonCurveFile = std::make_unique<juce::TextButton> ("Curve File...");
    addChildComponent (textButtonCurveFile.get());
    textButtonCurveFile->addListener (this);
    textButtonCurveFile->setBounds (12, 540, 120, rowHeight);

    textButtonOk = std::make_unique<juce::TextButton> ("OK");
    addAndMakeVisible (textButtonOk.get());
    textButtonOk->addListener (this);
    colourAsAccent (*textButtonOk);
    textButtonOk->setBounds (368, 540, 100, rowHeight);

    textButtonCancel = std::make_unique<juce::TextButton> ("Cancel");
    addAndMakeVisible (textButtonCancel.get());
    textButtonCancel->addListener (this);
    textButtonCancel->setBounds (260, 540, 100, rowHeight);

    showSettings (TargetResponse(), sampleRate);
    setSize (480, 576);
}

DialogTargetMagnitude::~DialogTargetMagnitude() = default;

void DialogTargetMagnitude::showSettings (const TargetResponse& t, double fs)
{
    sampleRate = fs;
    shown = t;
    shown.target = {};                 // derived curves: not edited here
    shown.rangeFrequencies = {};
    shown.rangeValues = {};
    const auto set = [] (juce::Slider& s, double v) { s.setValue (v, juce::dontSendNotification); };
    set (*sliderNominalTargetLevel, t.nominalTargetLevel);
    set (*sliderBoostLimit, t.singleLimit ? std::abs (t.limitBoostCut) : t.limitBoost);
    set (*sliderCutLimit, t.singleLimit ? std::abs (t.limitBoostCut) : t.limitCut);
    set (*sliderFMin, t.fminMagnitude);
    set (*sliderFMax, t.fmaxMagnitude);
    set (*sliderEdgeOctaves, t.edgeOctaves);
    const auto& s = t.shapes;
    set (*sliderTilt, s.tiltDbPerOctave);
    set (*sliderTiltPivot, s.tiltPivotHz);
    set (*sliderBassShelfDb, s.bassShelfDb);
    set (*sliderBassShelfHz, s.bassShelfHz);
    set (*sliderHighPassHz, s.highPassHz);
    set (*sliderLowPassHz, s.lowPassHz);
    comboBoxCrossoverType->setSelectedId (s.crossoverType, juce::dontSendNotification);
    comboBoxHighPassOrder->setSelectedId (s.highPassOrder, juce::dontSendNotification);
    comboBoxLowPassOrder->setSelectedId (s.lowPassOrder, juce::dontSendNotification);

    comboBoxPreset->setSelectedId (0, juce::dontSendNotification);
    for (int i = 0; i < static_cast<int> (presets.size()); ++i)
    {
        const auto& p = presets[static_cast<std::size_t> (i)];
        if (s.tiltDbPerOctave == p.tiltDbPerOctave && s.bassShelfDb == p.bassShelfDb
            && (p.bassShelfDb == 0.0 || s.bassShelfHz == p.bassShelfHz))
        {
            comboBoxPreset->setSelectedId (i + 1, juce::dontSendNotification);
            break;
        }
    }
    repaint();
}

void DialogTargetMagnitude::offerCurveFile (std::function<bool (TargetResponse&)> read)
{
    readCurve = std::move (read);
    textButtonCurveFile->setVisible (readCurve != nullptr);
    repaint();
}

TargetResponse DialogTargetMagnitude::shownSettings (const TargetResponse& target) const
{
    TargetResponse t = target;
    if (readCurve != nullptr)
    {
        t.userDefinedMagFreq = shown.userDefinedMagFreq;
        t.userDefinedMag = shown.userDefinedMag;
    }
    t.nominalTargetLevel = sliderNominalTargetLevel->getValue();
    t.singleLimit = false;
    t.limitBoost = sliderBoostLimit->getValue();
    t.limitCut = sliderCutLimit->getValue();
    t.fminMagnitude = sliderFMin->getValue();
    t.fmaxMagnitude = sliderFMax->getValue();
    t.edgeOctaves = sliderEdgeOctaves->getValue();
    auto& s = t.shapes;
    s.tiltDbPerOctave = sliderTilt->getValue();
    s.tiltPivotHz = sliderTiltPivot->getValue();
    s.bassShelfDb = sliderBassShelfDb->getValue();
    s.bassShelfHz = sliderBassShelfHz->getValue();
    s.crossoverType = comboBoxCrossoverType->getSelectedId();
    s.highPassHz = sliderHighPassHz->getValue();
    s.highPassOrder = comboBoxHighPassOrder->getSelectedId();
    s.lowPassHz = sliderLowPassHz->getValue();
    s.lowPassOrder = comboBoxLowPassOrder->getSelectedId();
    return t;
}

void DialogTargetMagnitude::paint (juce::Graphics& g)
{
    paintDialogBackground (*this, g);

    // The preview: the shapes' magnitude over 20 Hz .. 20 kHz, -24 .. +12 dB,
    // with the 0 dB line.
    const auto area = previewArea.toFloat();
    const auto text = findColour (juce::Label::textColourId);
    g.setColour (text.withAlpha (0.3f));
    g.drawRect (area);
    const auto yOf = [&] (double dB) {
        return area.getY() + static_cast<float> ((12.0 - std::clamp (dB, -24.0, 12.0)) / 36.0) * area.getHeight();
    };
    g.drawHorizontalLine (juce::roundToInt (yOf (0.0)), area.getX(), area.getRight());

    // The shapes alone, or with the curve file offered, the curve times them.
    const auto target = shownSettings (shown);
    const int steps = previewArea.getWidth();
    Matrix frequencies (1, static_cast<std::size_t> (steps) + 1);
    for (int i = 0; i <= steps; ++i)
        frequencies[static_cast<std::size_t> (i)] = std::min (20.0 * std::pow (1000.0, static_cast<double> (i) / steps), sampleRate / 2.0);
    const Matrix curveDb = readCurve != nullptr ? userDefinedMagDb (target, frequencies) : Matrix (1, frequencies.size());

    juce::Path curve;
    for (int i = 0; i <= steps; ++i)
    {
        const auto k = static_cast<std::size_t> (i);
        const double dB = curveDb[k] + gainToDb (std::abs (shapesResponse (target.shapes, frequencies[k])));
        const auto point = juce::Point<float> (area.getX() + static_cast<float> (i), yOf (std::isfinite (dB) ? dB : -24.0));
        if (i == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }
    g.setColour (findColour (juce::Slider::thumbColourId));
    g.strokePath (curve, juce::PathStrokeType (1.5f));
    g.setColour (text);
    g.setFont (12.0f);
    g.drawText (previewTitle(), previewArea.reduced (4), juce::Justification::topLeft);
}

juce::String DialogTargetMagnitude::previewTitle() const
{
    const juce::String scale (", 20 Hz - 20 kHz, -24 to +12 dB");
    if (readCurve == nullptr)
        return "Target shapes" + scale;
    const auto points = std::min (shown.userDefinedMagFreq.size(), shown.userDefinedMag.size());
    if (points == 0)
        return "No curve read: choose Curve File...";
    return "Curve (" + juce::String (points) + (points == 1 ? " point" : " points") + ") and shapes" + scale;
}

void DialogTargetMagnitude::resized()
{
}

void DialogTargetMagnitude::sliderValueChanged (juce::Slider* slider)
{
    if (slider == sliderTilt.get() || slider == sliderBassShelfDb.get() || slider == sliderBassShelfHz.get())
        comboBoxPreset->setSelectedId (0, juce::dontSendNotification);
    repaint (previewArea);
}

void DialogTargetMagnitude::comboBoxChanged (juce::ComboBox* box)
{
    if (box == comboBoxPreset.get() && box->getSelectedId() > 0)
    {
        // A preset fills the tilt and the bass shelf; they stay editable.
        const auto& p = presets[static_cast<std::size_t> (box->getSelectedId() - 1)];
        sliderTilt->setValue (p.tiltDbPerOctave, juce::dontSendNotification);
        sliderTiltPivot->setValue (1000.0, juce::dontSendNotification);
        sliderBassShelfDb->setValue (p.bassShelfDb, juce::dontSendNotification);
        sliderBassShelfHz->setValue (p.bassShelfHz, juce::dontSendNotification);
    }
    repaint (previewArea);
}

void DialogTargetMagnitude::buttonClicked (juce::Button* button)
{
    if (button == textButtonCurveFile.get())
    {
        // Read into a copy: a refused or cancelled file keeps the shown curve.
        if (auto read = shown; readCurve != nullptr && readCurve (read))
        {
            shown.userDefinedMagFreq = read.userDefinedMagFreq;
            shown.userDefinedMag = read.userDefinedMag;
            repaint (previewArea);
        }
    }
    else if (button == textButtonOk.get())
    {
        if (targetResponse != nullptr)
        {
            // Nothing is stored unless every setting can be designed with.
            const auto edited = shownSettings (*targetResponse);
            if (const auto problem = targetSettingsProblem (edited, sampleRate); ! problem.empty())
            {
                modal().showMessage ("Target Magnitude", juce::String::fromUTF8 (problem.c_str()));
                return;
            }
            *targetResponse = edited;
        }
        closeModalDialog (*this, 1);
    }
    else if (button == textButtonCancel.get())
    {
        closeModalDialog (*this, 0);
    }
}

} // namespace kelvo
