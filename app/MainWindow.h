// The application's single document window; its content is MainComponent.
#pragma once

#include "app/NewProjectApplication.h"

#include <functional>

namespace kelvo
{

class MainComponent;
class Settings;

class NewProjectApplication::MainWindow : public juce::DocumentWindow
{
public:
    // With settings, the window takes the size and place it had when it was
    // last closed, and the content remembers what it remembers.
    explicit MainWindow (const juce::String& name, Settings* settings = nullptr);
    ~MainWindow() override;

    // Closing the window quits the program, once a changed design has been
    // saved or the user has chosen not to save it.
    void closeButtonPressed() override;
    void moved() override;
    void resized() override;

    // Whether the program may quit now: asks about unsaved changes. False
    // while another modal window is up (it is brought to the front).
    bool mayClose();

    // Ends the program; tests replace it.
    std::function<void()> quitApplication = [] { juce::JUCEApplicationBase::quit(); };

    MainComponent& getMainComponent();

private:
    // Keeps the content at least at its minimum size: the window's limits
    // count the window manager's frame, known once the window is framed.
    void updateMinimumSize();

    Settings* settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};

} // namespace kelvo
