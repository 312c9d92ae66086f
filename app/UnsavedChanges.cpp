#include "app/UnsavedChanges.h"

#include "uikit/Modal.h"

namespace kelvo
{

const char* const unsavedChangesTitle = "Unsaved Changes";

namespace
{
enum Result
{
    cancelResult = 0,
    saveResult = 1,
    dontSaveResult = 2
};
} // namespace

juce::String designName (const std::string& projectFile)
{
    if (projectFile.empty())
        return "Untitled";
    return juce::File (juce::String (projectFile)).getFileNameWithoutExtension();
}

juce::String windowTitle (const std::string& projectFile, bool unsavedChanges)
{
    return (unsavedChanges ? "*" : "") + designName (projectFile) + " - Kelvo";
}

SaveAnswer askToSaveChanges (const juce::String& name, juce::LookAndFeel& lookAndFeel)
{
    juce::AlertWindow question (unsavedChangesTitle, "Save changes to " + name + "?",
                                juce::MessageBoxIconType::QuestionIcon);
    question.setLookAndFeel (&lookAndFeel);
    question.addButton ("Save", saveResult, juce::KeyPress (juce::KeyPress::returnKey));
    question.addButton ("Don't Save", dontSaveResult);
    question.addButton ("Cancel", cancelResult, juce::KeyPress (juce::KeyPress::escapeKey));

    const int result = modal().runAlertWindow (question);
    question.setLookAndFeel (nullptr);

    switch (result)
    {
        case saveResult:     return SaveAnswer::save;
        case dontSaveResult: return SaveAnswer::dontSave;
        default:             return SaveAnswer::cancel;
    }
}

} // namespace kelvo
