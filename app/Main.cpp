#include <juce_gui_basics/juce_gui_basics.h>

class KelvoApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Kelvo"; }
    const juce::String getApplicationVersion() override { return KELVO_VERSION_STRING; }

    void initialise (const juce::String&) override
    {
        window = std::make_unique<juce::DocumentWindow> ("Kelvo", juce::Colours::lightgrey, juce::DocumentWindow::allButtons);
        window->setUsingNativeTitleBar (true);
        window->setResizable (true, true);
        window->centreWithSize (1024, 768);
        window->setVisible (true);
    }

    void shutdown() override { window = nullptr; }

private:
    std::unique_ptr<juce::DocumentWindow> window;
};

START_JUCE_APPLICATION (KelvoApplication)
