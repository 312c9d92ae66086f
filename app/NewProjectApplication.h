// The application object: creates the one main window at start and deletes it
// at shut-down.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace kelvo
{

class Settings;

class NewProjectApplication : public juce::JUCEApplication
{
public:
    NewProjectApplication();
    ~NewProjectApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;

    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;

    class MainWindow;

private:
    std::unique_ptr<Settings> settings;
    std::unique_ptr<MainWindow> mainWindow;
};

} // namespace kelvo
