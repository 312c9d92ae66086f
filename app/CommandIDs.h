// The application's commands and the result ID of the About menu item.
#pragma once

namespace kelvo
{

enum CommandIDs
{
    fileNew = 2,
    fileOpen = 3,
    fileSave = 4,
    fileSaveAs = 5,
    viewLightMode = 6,
    viewDarkMode = 7,
    helpOnlineManual = 8,
    editUndo = 20,
    editRedo = 21,
    fileExportForSampleRates = 22,
    fileExportCurves = 23,
    viewGroupDelay = 24,
    viewOverlayChannels = 25
};

// Not a command: the item ID of "About" in the extra application menu, and of
// "About Kelvo" in the Help menu where there is no application menu.
constexpr int aboutItemId = 1;

// Not commands: the item IDs of File > Open Recent, one per recent project.
constexpr int recentProjectItemBase = 100;

} // namespace kelvo
