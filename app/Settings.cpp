#include "app/Settings.h"

namespace kelvo
{

namespace
{
const char* const recentProjectsKey = "recentProjects";
const char* const colourSchemeKey = "colourScheme";
const char* const windowStateKey = "mainWindow";

juce::String folderKey (const juce::String& chooserTitle)
{
    return "lastFolder " + chooserTitle;
}
} // namespace

Settings::Settings (const juce::File& folder)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Kelvo";
    options.filenameSuffix = ".settings";
    options.folderName = folder.getFullPathName();
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 500;
    options.processLock = &lock;
    properties.setStorageParameters (options);
}

Settings::~Settings()
{
    save();
}

juce::File Settings::userFolder()
{
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto base = juce::File::isAbsolutePath (xdg) ? juce::File (xdg)
                                                       : juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    return base.getChildFile ("Kelvo");
}

juce::File Settings::getFile() const
{
    return file().getFile();
}

juce::PropertiesFile& Settings::file() const
{
    // Never null: the storage parameters are set in the constructor.
    return *properties.getUserSettings();
}

bool Settings::save()
{
    return file().saveIfNeeded();
}

//==============================================================================
juce::StringArray Settings::recentProjects() const
{
    // One full path a line, newest first; anything else is left out.
    juce::StringArray projects;
    for (auto& line : juce::StringArray::fromLines (file().getValue (recentProjectsKey)))
        if (projects.size() < maxRecentProjects && juce::File::isAbsolutePath (line.trim()))
            projects.addIfNotAlreadyThere (line.trim());
    return projects;
}

void Settings::addRecentProject (const juce::File& project)
{
    auto projects = recentProjects();
    projects.removeString (project.getFullPathName());
    projects.insert (0, project.getFullPathName());
    projects.removeRange (maxRecentProjects, projects.size());
    file().setValue (recentProjectsKey, projects.joinIntoString ("\n"));
}

bool Settings::lightScheme() const
{
    return file().getValue (colourSchemeKey) != "dark";
}

void Settings::setLightScheme (bool light)
{
    file().setValue (colourSchemeKey, light ? "light" : "dark");
}

juce::String Settings::windowState() const
{
    return file().getValue (windowStateKey);
}

void Settings::setWindowState (const juce::String& state)
{
    file().setValue (windowStateKey, state);
}

juce::File Settings::lastFolder (const juce::String& chooserTitle)
{
    const auto path = file().getValue (folderKey (chooserTitle));
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

void Settings::remember (const juce::String& chooserTitle, const juce::File& chosenFile)
{
    file().setValue (folderKey (chooserTitle), chosenFile.getParentDirectory().getFullPathName());
}

//==============================================================================
bool restoreWindowState (juce::ResizableWindow& window, const juce::String& state)
{
    // The state is "x y width height", possibly with "fs" before it and the
    // frame after it. Sizes outside what a screen shows are refused.
    auto tokens = juce::StringArray::fromTokens (state, false);
    tokens.removeEmptyStrings();
    const int first = tokens[0].startsWithIgnoreCase ("fs") ? 1 : 0;
    if (tokens.size() < first + 4)
        return false;
    for (int i = first; i < first + 4; ++i)
        if (! tokens[i].trim().containsOnly ("-0123456789"))
            return false;

    const int width = tokens[first + 2].getIntValue();
    const int height = tokens[first + 3].getIntValue();
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto screen = displays.getRectangleList (true).getBounds();
    if (width < 100 || height < 100 || width > screen.getWidth() || height > screen.getHeight())
        return false;

    return window.restoreWindowStateFromString (state);
}

} // namespace kelvo
