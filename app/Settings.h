// What the program remembers between runs, in the user's settings file: the
// recent projects, the colour scheme, the main window's size and place, and
// the folder each file chooser was last used in. A missing or damaged file,
// or a value that makes no sense, gives the defaults.
//
// JUCE's PropertiesFile holds the values and reads the file, but only a
// regular file (a link is followed) of at most largestFile bytes: a larger
// one counts as damaged, and anything else (a folder, a pipe, a device) is
// neither read nor written. The file is written the way project files are
// (io/SafeFileWrite.h): through a link to its target, replaced only once the
// new content is complete.
#pragma once

#include "uikit/Modal.h"

#include <juce_data_structures/juce_data_structures.h>

namespace kelvo
{

class Settings final : public ChooserFolders,
                       private juce::Timer
{
public:
    static constexpr juce::int64 largestFile = juce::int64 (1) << 20;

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

    // View > Group Delay: off unless the user last turned it on.
    bool groupDelay() const;
    void setGroupDelay (bool shown);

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
    juce::PropertiesFile& file() const { return *values; }
    void changed();
    void timerCallback() override;

    const juce::File path;
    bool writable = true;
    juce::InterProcessLock lock { "KelvoSettings" };
    std::unique_ptr<juce::PropertiesFile> values;

    JUCE_DECLARE_NON_COPYABLE (Settings)
};

// Puts a window state from the settings on a window; false (and the window
// as it was) for a state that is not a sensible size on a screen.
bool restoreWindowState (juce::ResizableWindow& window, const juce::String& state);

} // namespace kelvo
