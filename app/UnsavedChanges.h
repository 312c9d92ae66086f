// What the user sees of unsaved changes: the design's name, the window title
// with its mark, and the question asked before a changed design is replaced
// or the program quits.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace kelvo
{

// The name of the project file without folder and extension; "Untitled"
// for a design that has none.
juce::String designName (const std::string& projectFile);

// "name - Kelvo", with a leading "*" while there are unsaved changes.
juce::String windowTitle (const std::string& projectFile, bool unsavedChanges);

enum class SaveAnswer
{
    save,
    dontSave,
    cancel
};

// Asks "Save changes to NAME?" with Save, Don't Save and Cancel through the
// modal seam. Return answers Save, Escape Cancel.
SaveAnswer askToSaveChanges (const juce::String& name, juce::LookAndFeel& lookAndFeel);

// The title of the question's window.
extern const char* const unsavedChangesTitle;

} // namespace kelvo
