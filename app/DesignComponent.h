// The design panel: owns the design document and the controls that edit it,
// and runs the recalculation after every change.
#pragma once

#include "design/DesignDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kelvo
{

class DesignComponent : public juce::Component,
                        public juce::Button::Listener,
                        public juce::ComboBox::Listener,
                        public juce::Label::Listener,
                        public juce::Slider::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void designChanged (DesignComponent* source) = 0;
    };

    DesignComponent();
    ~DesignComponent() override;

    // The design document.
    DesignDocument design;

    // Set by the IR-length and sample-rate handlers; read by the plot update.
    bool gridChanged = false;

    // Runs the pipeline when recalculate is true, then notifies the listeners,
    // last registered first, stopping if a listener deleted this panel.
    void recompute (bool recalculate);

    // Resets the document, refreshes every control and recalculates.
    void newDesign();

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    // File operations. Failures are shown through the modal seam and leave
    // the design as it was.
    void importMeasurement (const juce::String& path);
    void resampleMeasurement();
    void loadProject (const juce::File& file);
    bool saveProject (const juce::File& file);
    void readTargetMagnitudeCsv();
    void readTargetPhaseCsv();
    void exportCoefficients();

    // Shows the document's settings in the controls, without notifications.
    void updateControls();

    // Component
    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    // Listeners
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void labelTextChanged (juce::Label*) override;
    void sliderValueChanged (juce::Slider*) override;

private:
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DesignComponent)
};

} // namespace kelvo
