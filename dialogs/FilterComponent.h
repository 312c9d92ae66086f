// The filter definition dialog: a table of user values, a table of IIR
// sections and a plot of their magnitudes and phases and of their product.
// Every edit writes the filter straight into the design document.
#pragma once

#include "design/DesignDocument.h"
#include "plot/FigureComponent.h"
#include "dialogs/FrequencyValueTableComponent.h"
#include "dialogs/IirTableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

namespace kelvo
{

class FilterComponent : public juce::Component,
                        public ValueTableComponent::Listener,
                        public juce::Button::Listener
{
public:
    // Edits the given filter in place; it must outlive the dialog. The
    // sections' frequencies stay below half the design's sample rate.
    FilterComponent (FilterResponse* filterResponse, double designFs);
    ~FilterComponent() override;

    // Recomputes the preview, writes the tables into the document and replots.
    void updateResponse();

    void paint (juce::Graphics&) override;
    void resized() override;
    void valueTableChanged (ValueTableComponent* table) override;
    void buttonClicked (juce::Button* button) override;

    FilterResponse* filterResponse = nullptr;

    std::unique_ptr<FrequencyValueTableComponent> frequencyValueTable;
    std::unique_ptr<juce::TextButton> textButtonAddFr;
    std::unique_ptr<FigureComponent> figFrequencyResponse;
    std::unique_ptr<IirTableComponent> iirTable;
    std::unique_ptr<juce::TextButton> textButtonAddIir;
    std::unique_ptr<juce::TextButton> textButtonDeleteFr;
    std::unique_ptr<juce::TextButton> textButtonDeleteIir;
    std::unique_ptr<juce::TextButton> textButtonOK;
    std::unique_ptr<juce::TextButton> textButtonCancel;
    std::unique_ptr<juce::ToggleButton> toggleButtonShowMagnitudes;
    std::unique_ptr<juce::ToggleButton> toggleButtonShowPhases;

    // The preview evaluates the sections at this rate on these frequencies,
    // whatever the design's own sample rate and IR length.
    double previewFs = 48000.0;
    std::uint64_t previewNfft = 4096;
    Matrix previewFrequencies;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterComponent)
};

} // namespace kelvo
