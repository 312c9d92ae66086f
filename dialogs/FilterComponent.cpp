#include "dialogs/FilterComponent.h"

#include "numeric/Operations.h"
#include "numeric/Units.h"
#include "uikit/Modal.h"
#include "uikit/Palette.h"
#include "uikit/WidgetStyles.h"
#include "userfilter/UserFilter.h"

#include <cmath>
#include <vector>

namespace kelvo
{

namespace
{
// Magnitude in dB of each element, 20 log10 |z|.
Matrix levelsDb (const ComplexMatrix& z)
{
    Matrix db (1, z.size());
    for (std::size_t i = 0; i < z.size(); ++i)
        db[i] = gainToDb (std::abs (z[i]));
    return db;
}

// As levelsDb, with infinite levels drawn at -120 or +120 dB.
Matrix clampedLevelsDb (const ComplexMatrix& z)
{
    auto db = levelsDb (z);
    for (auto& v : db)
        if (std::isinf (v))
            v = v < 0.0 ? -120.0 : 120.0;
    return db;
}

// Phase in degrees, in (-180, 180].
Matrix phaseDegrees (const ComplexMatrix& z)
{
    Matrix deg (1, z.size());
    for (std::size_t i = 0; i < z.size(); ++i)
    {
        double d = radiansToDegrees (std::arg (z[i]));
        if (d <= -180.0)
            d += 360.0;
        deg[i] = d;
    }
    return deg;
}

std::unique_ptr<juce::TextButton> makeButton (const char* name, const char* text)
{
    auto button = std::make_unique<juce::TextButton> (name);
    button->setButtonText (TRANS (text));
    return button;
}
} // namespace

FilterComponent::FilterComponent (FilterResponse* filter, double designFs) : filterResponse (filter)
{
    frequencyValueTable = std::make_unique<FrequencyValueTableComponent>();
    frequencyValueTable->setName ("frequencyValueTable");
    addAndMakeVisible (frequencyValueTable.get());

    textButtonAddFr = makeButton ("textButtonAddFr", "Add");
    addAndMakeVisible (textButtonAddFr.get());
    textButtonAddFr->addListener (this);

    figFrequencyResponse = std::make_unique<FigureComponent>();
    figFrequencyResponse->setName ("figFrequencyResponse");
    addAndMakeVisible (figFrequencyResponse.get());

    iirTable = std::make_unique<IirTableComponent>();
    iirTable->setName ("iirTable");
    iirTable->sampleRate = designFs;
    addAndMakeVisible (iirTable.get());

    textButtonAddIir = makeButton ("textButtonAddIir", "Add");
    addAndMakeVisible (textButtonAddIir.get());
    textButtonAddIir->addListener (this);

    textButtonDeleteFr = makeButton ("textButtonDeleteFr", "Delete");
    addAndMakeVisible (textButtonDeleteFr.get());
    textButtonDeleteFr->addListener (this);

    textButtonDeleteIir = makeButton ("textButtonDeleteIir", "Delete");
    addAndMakeVisible (textButtonDeleteIir.get());
    textButtonDeleteIir->addListener (this);

    textButtonOK = makeButton ("textButtonOK", "OK");
    addAndMakeVisible (textButtonOK.get());
    textButtonOK->addListener (this);

    textButtonCancel = makeButton ("textButtonCancel", "Cancel");
    addAndMakeVisible (textButtonCancel.get());
    textButtonCancel->addListener (this);

    toggleButtonShowMagnitudes = std::make_unique<juce::ToggleButton> ("toggleButtonShowMagnitudes");
    toggleButtonShowMagnitudes->setButtonText (TRANS ("Show Magnitudes"));
    addAndMakeVisible (toggleButtonShowMagnitudes.get());
    toggleButtonShowMagnitudes->addListener (this);

    toggleButtonShowPhases = std::make_unique<juce::ToggleButton> ("toggleButtonShowPhases");
    toggleButtonShowPhases->setButtonText (TRANS ("Show Phases"));
    addAndMakeVisible (toggleButtonShowPhases.get());
    toggleButtonShowPhases->addListener (this);

    for (auto* toggle : { toggleButtonShowMagnitudes.get(), toggleButtonShowPhases.get() })
    {
        toggle->setClickingTogglesState (true);
        toggle->setToggleState (true, juce::dontSendNotification);
    }

    previewFs = 48000.0;
    previewNfft = 4096;

    auto& fig = *figFrequencyResponse;
    fig.axis (10.0, 24000.0, -60.0, 60.0);
    fig.xlabel ("Frequency [Hz]");
    fig.ylabel ("Magnitude [dB]");
    fig.yyaxis ("Right");
    fig.axis (10.0, previewFs * 0.5, -180.0, 180.0);
    fig.ylabel ("Phase [deg]");
    fig.yyaxis ("Left");

    frequencyValueTable->setRows (filterResponse->fi, filterResponse->mag, filterResponse->phi,
                                  filterResponse->numUserValues);
    iirTable->setRows (filterResponse->type, filterResponse->freq, filterResponse->q, filterResponse->gain,
                       filterResponse->numIIRs);

    frequencyValueTable->addListener (this);
    iirTable->addListener (this);

    previewFrequencies = linspace (0.0, previewFs * 0.5, static_cast<std::size_t> (previewNfft / 2));

    setSize (1024, 768);
    colourAsAccent (*textButtonOK);

    updateResponse();
}

FilterComponent::~FilterComponent()
{
    frequencyValueTable->removeListener (this);
    iirTable->removeListener (this);
}

void FilterComponent::updateResponse()
{
    // User values, sorted by frequency.
    const auto values = frequencyValueTable->getSortedRows();
    const auto n = static_cast<std::size_t> (values.size());
    Matrix fi = ones (1, n), mag = ones (1, n), phi = ones (1, n);
    for (std::size_t i = 0; i < n; ++i)
    {
        fi[i] = values[(int) i].freq;
        mag[i] = values[(int) i].mag;
        phi[i] = values[(int) i].phi;
    }
    const auto userValues = userPointsResponse (fi, mag, phi, n, previewFrequencies);

    filterResponse->fi = fi;
    filterResponse->mag = mag;
    filterResponse->phi = phi;
    filterResponse->numUserValues = static_cast<int> (n);

    // Sections, in table order.
    const std::vector<IirSection> sectionRows (iirTable->rows.begin(), iirTable->rows.end());
    const auto m = sectionRows.size();
    const auto sections = iirSectionsResponse (sectionRows, previewFs, previewFrequencies);

    IndexMatrix type (1, m);
    Matrix gain = zeros (1, m), freq = ones (1, m), q = ones (1, m);
    for (std::size_t i = 0; i < m; ++i)
    {
        type[i] = static_cast<std::uint64_t> (sectionRows[i].type);
        gain[i] = sectionRows[i].gain;
        freq[i] = sectionRows[i].freq;
        q[i] = sectionRows[i].q;
    }
    filterResponse->type = type;
    filterResponse->gain = gain;
    filterResponse->freq = freq;
    filterResponse->q = q;
    filterResponse->numIIRs = static_cast<int> (m);

    // The plot.
    const auto total = times (userValues, sections);

    auto& fig = *figFrequencyResponse;
    fig.clearCurves();

    if (toggleButtonShowPhases->getToggleState())
    {
        fig.yyaxis ("Right");
        fig.semilogx (previewFrequencies, phaseDegrees (sections), juce::Colour (palette::red3));
        fig.hold = true;
        fig.semilogx (previewFrequencies, phaseDegrees (userValues), juce::Colour (palette::orange3));
        fig.semilogx (previewFrequencies, phaseDegrees (total), juce::Colour (palette::blue3));
        fig.hold = false;
    }

    if (toggleButtonShowMagnitudes->getToggleState())
    {
        fig.yyaxis ("Left");
        fig.hold = true;
        fig.semilogx (previewFrequencies, clampedLevelsDb (sections), juce::Colour (palette::red6));
        fig.semilogx (previewFrequencies, levelsDb (userValues), juce::Colour (palette::orange6));
        fig.semilogx (previewFrequencies, levelsDb (total), juce::Colour (palette::blue6));
        fig.hold = false;
    }
}

void FilterComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void FilterComponent::resized()
{
    const double w = getWidth(), h = getHeight();
    using juce::roundToInt;

    figFrequencyResponse->setBounds (0, 0, roundToInt (w), roundToInt (h * 0.5));
    frequencyValueTable->setBounds (0, roundToInt (h * 0.5), roundToInt (w * 0.5), roundToInt (h * 0.5) - 80);
    iirTable->setBounds (roundToInt (w * 0.5), roundToInt (h * 0.5), roundToInt (w * 0.5), roundToInt (h * 0.5) - 80);

    textButtonAddFr->setBounds (frequencyValueTable->getRight() - 110, frequencyValueTable->getBottom(), 100, 24);
    textButtonDeleteFr->setBounds (textButtonAddFr->getX() - 110, frequencyValueTable->getBottom(), 100, 24);
    textButtonAddIir->setBounds (iirTable->getRight() - 110, iirTable->getBottom(), 100, 24);
    textButtonDeleteIir->setBounds (textButtonAddIir->getX() - 110, iirTable->getBottom(), 100, 24);

    textButtonOK->setBounds (getWidth() - 105, getHeight() - 29, 100, 24);
    textButtonCancel->setBounds (textButtonOK->getX() - 110, textButtonOK->getY(), 100, 24);

    toggleButtonShowMagnitudes->setBounds (16, textButtonAddFr->getY() + 36, 150, 24);
    toggleButtonShowPhases->setBounds (178, textButtonAddFr->getY() + 36, 150, 24);
}

void FilterComponent::valueTableChanged (ValueTableComponent*)
{
    updateResponse();
}

void FilterComponent::buttonClicked (juce::Button* button)
{
    if (button == textButtonAddFr.get())
    {
        frequencyValueTable->addRow();
        updateResponse();
    }
    else if (button == textButtonAddIir.get())
    {
        iirTable->addRow();
        updateResponse();
    }
    else if (button == textButtonDeleteFr.get())
    {
        frequencyValueTable->deleteSelectedRow();
        updateResponse();
    }
    else if (button == textButtonDeleteIir.get())
    {
        iirTable->deleteSelectedRow();
        updateResponse();
    }
    else if (button == textButtonOK.get())
    {
        closeModalDialog (*this, 1);
    }
    else if (button == textButtonCancel.get())
    {
        closeModalDialog (*this, 0);
    }
    else if (button == toggleButtonShowMagnitudes.get() || button == toggleButtonShowPhases.get())
    {
        updateResponse();
    }
}

} // namespace kelvo
