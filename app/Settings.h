// What the program remembers between runs, in the user's settings file: the
// recent projects, the colour scheme, the main window's size and place, and
// the folder each file chooser was last used in. A missing or damaged file,
// or a value that makes no sense, gives the defaults.
#pragma once

#include "uikit/Modal.h"

#include <juce_data_structures/juce_data_structures.h>

namespace kelvo
{

class Settings final : public ChooserFolders
{
public:
    // The settings file in the given folder (tests use a temporary one).
    explicit Settings (const juce::File& folder);
    ~Settings() override;

    // The user's folder for them: $XDG_CONFIG_HOME/Kelvo, else the
    // platform's application data folder.
    static juce::File userFolder();

    juce::File getFile() const;

    // The projects last opened or saved, newest first, at most ten.
    juce::StringArray recentProjects() const;
    void addRecentProject (const juce::File& project);
    static constexpr int maxRecentProjects = 10;

    // Light unless the user last chose dark.
    bool lightScheme() const;
    void setLightScheme (bool light);

    // The main window's state as the window writes it; empty when unknown.
    juce::String windowState() const;
    void setWindowState (const juce::String& state);

    // ChooserFolders
    juce::File lastFolder (const juce::String& chooserTitle) override;
    void remember (const juce::String& chooserTitle, const juce::File& chosenFile) override;

    // Writes what changed now (changes are also written a moment after they
    // are made, and when the settings are destroyed).
    bool save();

private:
    juce::PropertiesFile& file() const;

    juce::InterProcessLock lock { "KelvoSettings" };
    mutable juce::ApplicationProperties properties;

    JUCE_DECLARE_NON_COPYABLE (Settings)
};

// Puts a window state from the settings on a window; false (and the window
// as it was) for a state that is not a sensible size on a screen.
bool restoreWindowState (juce::ResizableWindow& window, const juce::String& state);

} // namespace kelvo
