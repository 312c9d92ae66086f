// A headless stand-in for the modal seam. It records every message box, file
// chooser and dialog the code under test asks for, and answers from scripts
// set up by the test.
#pragma once

#include "uikit/Modal.h"

#include <deque>
#include <functional>
#include <vector>

namespace kelvo::test
{

struct ShownMessage
{
    juce::String title, text;
};

struct AskedChooser
{
    juce::String title, patterns;
    bool save = false;
    bool warnAboutOverwriting = false;
    juce::File startFolder;   // or, with a suggested name, the file offered
};

struct RunDialog
{
    juce::String title;
    juce::Colour background;
    bool escapeKeyCloses = false, nativeTitleBar = false, resizable = false, cornerResizer = false;
    int width = 0, height = 0;
    int result = 0;
};

class ScriptedModal final : public Modal
{
public:
    ScriptedModal() : scope (*this) {}

    // Answers for the next file choosers, in order; an empty File is a cancel.
    std::deque<juce::File> fileAnswers;

    // Acts on a dialog's content the way a user would and returns the dialog's
    // result. Without a handler a dialog returns what its content asked for
    // with closeModalDialog (0 when nothing).
    std::function<int (juce::Component& content, const juce::String& title)> onDialog;

    // Acts on an alert window and returns its result (default 0).
    std::function<int (juce::AlertWindow&)> onAlertWindow;

    std::vector<ShownMessage> messages;
    std::vector<AskedChooser> choosers;
    std::vector<RunDialog> dialogs;
    std::vector<juce::String> alertWindows;

    void showMessage (const juce::String& title, const juce::String& text) override
    {
        messages.push_back ({ title, text });
    }

    juce::File browseToOpen (const juce::String& title, const juce::String& patterns, const juce::File& start) override
    {
        choosers.push_back ({ title, patterns, false, false, start });
        return nextFile();
    }

    juce::File browseToSave (const juce::String& title, const juce::String& patterns, const juce::File& start,
                             bool warn) override
    {
        choosers.push_back ({ title, patterns, true, warn, start });
        return nextFile();
    }

    int runDialog (DialogRequest request) override
    {
        auto& content = *request.content;
        if (request.lookAndFeel != nullptr)
            content.setLookAndFeel (request.lookAndFeel);

        RunDialog record { request.title, request.background, request.escapeKeyCloses,
                           request.nativeTitleBar, request.resizable, request.cornerResizer,
                           content.getWidth(), content.getHeight(), 0 };
        record.result = onDialog ? onDialog (content, request.title) : requestedDialogResult (content);
        dialogs.push_back (record);
        content.setLookAndFeel (nullptr);
        return record.result;
    }

    int runAlertWindow (juce::AlertWindow& window) override
    {
        alertWindows.push_back (window.getName());
        return onAlertWindow ? onAlertWindow (window) : 0;
    }

private:
    juce::File nextFile()
    {
        if (fileAnswers.empty())
            return {};
        auto f = fileAnswers.front();
        fileAnswers.pop_front();
        return f;
    }

    ScopedModalOverride scope;
};

} // namespace kelvo::test
