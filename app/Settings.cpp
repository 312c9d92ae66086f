#include "app/Settings.h"

#include "io/SafeFileWrite.h"

#include <cerrno>

#include <sys/stat.h>

namespace kelvo
{

namespace
{
const char* const recentProjectsKey = "recentProjects";
const char* const colourSchemeKey = "colourScheme";
const char* const groupDelayKey = "groupDelay";
const char* const windowStateKey = "mainWindow";

// JUCE's PropertiesFile keeps its values in this element, one VALUE element
// with a name and a val attribute each.
const char* const fileTag = "PROPERTIES";

// Changes are written this long after the last one.
constexpr int millisecondsBeforeSaving = 500;

juce::String folderKey (const juce::String& chooserTitle)
{
    return "lastFolder " + chooserTitle;
}

enum class FileKind
{
    readable,  // a regular file of a sensible size, or none yet
    damaged,   // a regular file too large to be settings: the defaults, written afresh
    foreign    // no regular file (a folder, a pipe, a device): neither read nor written
};

FileKind kindOf (const juce::File& file)
{
    struct stat info;
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return errno == ENOENT ? FileKind::readable : FileKind::foreign;
    if (! S_ISREG (info.st_mode))
        return FileKind::foreign;
    return info.st_size > Settings::largestFile ? FileKind::damaged : FileKind::readable;
}
} // namespace

Settings::Settings (const juce::File& folder)
    : path (folder.getChildFile ("Kelvo.settings"))
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Kelvo";
    options.filenameSuffix = ".settings";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = &lock;
    // JUCE would replace a link with a file of its own: save() writes it.
    options.doNotSave = true;
    options.millisecondsBeforeSaving = -1;

    // The file is looked at before JUCE reads it: opening a pipe would wait
    // for a writer, and reading a device or a huge file would never end.
    const auto kind = kindOf (path);
    writable = kind != FileKind::foreign;
    values = std::make_unique<juce::PropertiesFile> (kind == FileKind::readable ? path : juce::File(), options);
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
    return path;
}

bool Settings::save()
{
    stopTimer();
    if (! file().needsToBeSaved())
        return true;
    if (! writable)
        return false;

    const auto text = file().createXml (fileTag)->toString();
    const juce::InterProcessLock::ScopedLockType processLock (lock);
    if (! processLock.isLocked() || ! path.getParentDirectory().createDirectory())
        return false;
    if (replaceFileContent (path, text.toRawUTF8(), text.getNumBytesAsUTF8(), "Saving Settings"))
        return false;

    file().setNeedsToBeSaved (false);
    return true;
}

void Settings::changed()
{
    if (file().needsToBeSaved())
        startTimer (millisecondsBeforeSaving);
}

void Settings::timerCallback()
{
    save();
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
    changed();
}

bool Settings::lightScheme() const
{
    return file().getValue (colourSchemeKey) != "dark";
}

void Settings::setLightScheme (bool light)
{
    file().setValue (colourSchemeKey, light ? "light" : "dark");
    changed();
}

bool Settings::groupDelay() const
{
    return file().getBoolValue (groupDelayKey, false);
}

void Settings::setGroupDelay (bool shown)
{
    file().setValue (groupDelayKey, shown);
    changed();
}

juce::String Settings::windowState() const
{
    return file().getValue (windowStateKey);
}

void Settings::setWindowState (const juce::String& state)
{
    file().setValue (windowStateKey, state);
    changed();
}

juce::File Settings::lastFolder (const juce::String& chooserTitle)
{
    const auto folder = file().getValue (folderKey (chooserTitle));
    return juce::File::isAbsolutePath (folder) ? juce::File (folder) : juce::File();
}

void Settings::remember (const juce::String& chooserTitle, const juce::File& chosenFile)
{
    file().setValue (folderKey (chooserTitle), chosenFile.getParentDirectory().getFullPathName());
    changed();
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
