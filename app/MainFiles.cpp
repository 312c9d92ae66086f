// MainComponent and the design's files: opening from a menu, the command line
// or a drop, the question before a changed design is replaced, the recent
// projects and the window title that names the design.
#include "app/MainComponent.h"

#include "app/CommandIDs.h"
#include "app/Settings.h"
#include "app/UnsavedChanges.h"

#include <sys/stat.h>

namespace kelvo
{

namespace
{
bool isProjectFile (const juce::File& file)
{
    return file.hasFileExtension ("firProj;fir");
}

bool isMeasurementFile (const juce::File& file)
{
    return file.hasFileExtension ("frd;txt;csv;wav");
}
} // namespace

//==============================================================================
bool MainComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (files.size() != 1)
        return false;
    const juce::File file (files[0]);
    return isProjectFile (file) || isMeasurementFile (file);
}

void MainComponent::filesDropped (const juce::StringArray& files, int, int)
{
    if (! isInterestedInFileDrag (files))
        return;

    // The question and the import setup dialog run once the drop has ended,
    // so the program the file came from is not kept waiting.
    const juce::File file (files[0]);
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainComponent> (this), file]
    {
        if (safe != nullptr)
            safe->openFile (file);
    });
}

void MainComponent::openFile (const juce::File& file)
{
    if (isProjectFile (file))
    {
        if (offerToSaveChanges())
            openProjectFile (file);
        return;
    }

    // As if the path had been typed into the input file box: the panel asks
    // about a changed design, then runs the import setup dialog.
    designComponent.labelInputFile.setText (file.getFullPathName(), juce::dontSendNotification);
    designComponent.labelTextChanged (&designComponent.labelInputFile);
}

bool MainComponent::openProjectFile (const juce::File& file)
{
    if (! designComponent.loadProject (file))
        return false;
    saved (file);
    return true;
}

void MainComponent::openRecentProject (int index)
{
    if (settings == nullptr)
        return;
    const auto projects = settings->recentProjects();
    if (index < 0 || index >= projects.size())
        return;
    if (offerToSaveChanges())
        openProjectFile (juce::File (projects[index]));
}

juce::PopupMenu MainComponent::recentProjectsMenu() const
{
    juce::PopupMenu menu;
    if (settings == nullptr)
        return menu;

    // Only what is a regular file now (a link to one counts): a project that
    // is gone for the moment, or a pipe or a device in the list, is not offered.
    const auto projects = settings->recentProjects();
    for (int i = 0; i < projects.size(); ++i)
        if (struct stat info; ::stat (projects[i].toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode))
            menu.addItem (recentProjectItemBase + i, projects[i]);
    return menu;
}

void MainComponent::saved (const juce::File& file)
{
    history.markSaved();
    if (settings != nullptr)
        settings->addRecentProject (file);
}

//==============================================================================
bool MainComponent::offerToSaveChanges()
{
    if (! history.hasUnsavedChanges())
        return true;

    switch (askToSaveChanges (designName (designComponent.design.projectFile), lookAndFeel))
    {
        case SaveAnswer::save:     return saveProject();
        case SaveAnswer::dontSave: return true;
        case SaveAnswer::cancel:   break;
    }
    return false;
}

juce::String MainComponent::getWindowTitle() const
{
    return windowTitle (designComponent.design.projectFile, history.hasUnsavedChanges());
}

void MainComponent::historyChanged()
{
    commandManager.commandStatusChanged();
    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        window->setName (getWindowTitle());
}

} // namespace kelvo
