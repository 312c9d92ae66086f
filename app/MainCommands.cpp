// MainComponent as command target and menu bar model: the command table, the
// File, View and Help menus, and what each command does.
#include "app/MainComponent.h"

#include "app/AboutDialog.h"
#include "app/CommandIDs.h"
#include "app/OnlineManual.h"
#include "app/Settings.h"
#include "uikit/Modal.h"

namespace kelvo
{

namespace
{
const juce::String projectPatterns ("*.firProj,*.fir");
const juce::String saveAsTitle ("Save As...");

// The file a Save As answer names: with ".firProj" when it has no extension.
juce::File withProjectExtension (const juce::File& chosen)
{
    return chosen.getFileExtension().isEmpty() ? chosen.withFileExtension ("firProj") : chosen;
}
} // namespace

juce::ApplicationCommandTarget* MainComponent::getNextCommandTarget()
{
    return nullptr;
}

void MainComponent::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.addArray ({ fileNew, fileOpen, fileSave, fileSaveAs, viewLightMode, viewDarkMode, helpOnlineManual,
                         editUndo, editRedo });
    commands.add (fileExportForSampleRates);
    commands.add (fileExportCurves);
    commands.add (viewGroupDelay);
    commands.add (viewOverlayChannels);
}

void MainComponent::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    const juce::String category ("Menu");
    const auto command = juce::ModifierKeys::commandModifier;
    const auto commandShift = juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier;

    switch (commandID)
    {
        case fileNew:
            result.setInfo ("New", "Start a new filter design", category, 0);
            result.addDefaultKeypress ('n', command);
            break;
        case fileOpen:
            result.setInfo ("Open", "Open a filter design", category, 0);
            result.addDefaultKeypress ('o', command);
            break;
        case fileSave:
            result.setInfo ("Save", "Save the filter design", category, 0);
            result.addDefaultKeypress ('s', command);
            break;
        case fileSaveAs:
            result.setInfo ("Save As", "Save the filter design to a new file", category, 0);
            result.addDefaultKeypress ('s', commandShift);
            break;
        case fileExportForSampleRates:
            result.setInfo ("Export for Several Sample Rates...", "Export the filter designed for each of several sample rates",
                            category, 0);
            break;
        case fileExportCurves:
            result.setInfo ("Export Curves...", "Export the measurement, target, filter and result curves as CSV",
                            category, 0);
            break;
        case viewLightMode:
            result.setInfo ("Light Mode", "Switch to light mode view", category, 0);
            result.addDefaultKeypress ('l', commandShift);
            result.setTicked (lookAndFeel.isLightMode());
            break;
        case viewDarkMode:
            result.setInfo ("Dark Mode", "Switch to dark mode view", category, 0);
            result.addDefaultKeypress ('d', commandShift);
            result.setTicked (! lookAndFeel.isLightMode());
            break;
        case viewGroupDelay:
            result.setInfo ("Group Delay", "Show the group delay in place of the phases", category, 0);
            result.setTicked (groupDelayShown);
            break;
        case viewOverlayChannels:
            result.setInfo ("Overlay Channels", "Show every channel's corrected level in the result plot", category, 0);
            result.setTicked (channelsOverlaid);
            break;
        case helpOnlineManual:
            result.setInfo ("Online Manual", "Shows the Kelvo online manual in a browser", category, 0);
            break;
        case editUndo:
            result.setInfo ("Undo", "Undo the last change of the filter design", category, 0);
            result.addDefaultKeypress ('z', command);
            result.setActive (history.canUndo());
            break;
        case editRedo:
            result.setInfo ("Redo", "Redo the last undone change of the filter design", category, 0);
            result.addDefaultKeypress ('z', commandShift);
            result.addDefaultKeypress ('y', command);
            result.setActive (history.canRedo());
            break;
        default:
            break;
    }
}

bool MainComponent::perform (const InvocationInfo& info)
{
    switch (info.commandID)
    {
        case fileNew:
            if (offerToSaveChanges())
            {
                designComponent.newDesign();
                history.markSaved();
            }
            return true;
        case fileOpen:         openProject(); return true;
        case fileSave:         saveProject(); return true;
        case fileSaveAs:       saveProjectAs(); return true;
        case editUndo:         history.undo(); return true;
        case editRedo:         history.redo(); return true;
        case viewLightMode:    setColourScheme (true); return true;
        case viewDarkMode:     setColourScheme (false); return true;
        case viewGroupDelay:   setGroupDelay (! groupDelayShown); return true;
        case viewOverlayChannels:
            channelsOverlaid = ! channelsOverlaid;
            commandManager.commandStatusChanged();
            updatePlots();
            return true;
        case helpOnlineManual: openOnlineManual(); return true;
        case fileExportForSampleRates: designComponent.exportForSeveralSampleRates(); return true;
        case fileExportCurves: designComponent.exportCurves(); return true;
        default:               return false;
    }
}

void MainComponent::openProject()
{
    if (! offerToSaveChanges())
        return;

    const auto file = modal().chooseFileToOpen ("Open...", projectPatterns);
    if (file != juce::File())
        openProjectFile (file);
}

bool MainComponent::saveProject()
{
    const auto path = designComponent.design.projectFile;
    if (path.empty())
        return saveProjectAs();

    const juce::File file { juce::String (path) };
    if (! designComponent.saveProject (file))
        return false;
    saved (file);
    return true;
}

bool MainComponent::saveProjectAs()
{
    const auto chosen = modal().chooseFileToSave (saveAsTitle, "*.firProj", true);
    if (chosen == juce::File())
        return false;

    // The chooser asked about overwriting the name the user typed; a file that
    // only exists under the name with the extension added is asked about here.
    const auto file = withProjectExtension (chosen);
    if (file != chosen && file.exists())
    {
        juce::AlertWindow confirm (saveAsTitle, file.getFileName() + " already exists. Do you want to replace it?",
                                   juce::MessageBoxIconType::WarningIcon);
        confirm.setLookAndFeel (&lookAndFeel);
        confirm.addButton ("Replace", 1);
        confirm.addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        if (modal().runAlertWindow (confirm) != 1)
            return false;
    }

    if (! designComponent.saveProject (file))
        return false;
    designComponent.design.projectFile = file.getFullPathName().toStdString();
    saved (file);
    return true;
}

void MainComponent::setColourScheme (bool light)
{
    if (settings != nullptr)
        settings->setLightScheme (light);
    lookAndFeel.setColourScheme (light);
    commandManager.commandStatusChanged();
    designComponent.sendLookAndFeelChange();
    updatePlots();
    repaint();
}

void MainComponent::setGroupDelay (bool shown)
{
    groupDelayShown = shown;
    if (settings != nullptr)
        settings->setGroupDelay (shown);
    commandManager.commandStatusChanged();
    updatePlots();
}

juce::StringArray MainComponent::getMenuBarNames()
{
    return { "File", "Edit", "View", "Help" };
}

juce::PopupMenu MainComponent::getMenuForIndex (int, const juce::String& menuName)
{
    juce::PopupMenu menu;

    if (menuName == "File")
    {
        menu.addCommandItem (&commandManager, fileNew);
        menu.addCommandItem (&commandManager, fileOpen);
        const auto recent = recentProjectsMenu();
        menu.addSubMenu ("Open Recent", recent, recent.getNumItems() > 0);
        menu.addCommandItem (&commandManager, fileSave);
        menu.addCommandItem (&commandManager, fileSaveAs);
        menu.addSeparator();
        menu.addCommandItem (&commandManager, fileExportForSampleRates);
        menu.addCommandItem (&commandManager, fileExportCurves);
    }
    else if (menuName == "Edit")
    {
        menu.addCommandItem (&commandManager, editUndo);
        menu.addCommandItem (&commandManager, editRedo);
    }
    else if (menuName == "View")
    {
        menu.addCommandItem (&commandManager, viewLightMode);
        menu.addCommandItem (&commandManager, viewDarkMode);
        menu.addSeparator();
        menu.addCommandItem (&commandManager, viewGroupDelay);
        menu.addCommandItem (&commandManager, viewOverlayChannels);
    }
    else if (menuName == "Help")
    {
        menu.addCommandItem (&commandManager, helpOnlineManual);
       #if ! JUCE_MAC
        // No application menu here: the About box is reached from Help.
        menu.addSeparator();
        menu.addItem (aboutItemId, "About Kelvo");
       #endif
    }

    return menu;
}

void MainComponent::menuItemSelected (int menuItemID, int)
{
    if (menuItemID == aboutItemId)
        showAboutDialog();
    else if (menuItemID >= recentProjectItemBase && menuItemID < recentProjectItemBase + Settings::maxRecentProjects)
        openRecentProject (menuItemID - recentProjectItemBase);
}

void MainComponent::showAboutDialog()
{
    AboutDialog about;
    about.setSize (512, 300);

    juce::AlertWindow window ({}, {}, juce::MessageBoxIconType::NoIcon, nullptr);
    if (&window.getLookAndFeel() != &lookAndFeel)
        window.setLookAndFeel (&lookAndFeel);
    window.addCustomComponent (&about);
    window.addButton ("Ok", 0);

    modal().runAlertWindow (window);

    // The window goes first (it refers to the About component), then the About component.
    window.setLookAndFeel (nullptr);
}

} // namespace kelvo
