// The one seam through which every modal interaction runs: warning message
// boxes, file choosers, dialog windows and alert windows. The program uses the
// native implementation; a test installs a stand-in (ScopedModalOverride) that
// answers each request and records what the user would have seen.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace kelvo
{

// What a DialogWindow::LaunchOptions run is given.
struct DialogRequest
{
    juce::String title;
    std::unique_ptr<juce::Component> content;   // owned by the dialog for the run
    juce::Colour background;
    juce::LookAndFeel* lookAndFeel = nullptr;   // given to the content when set
    juce::Component* centreAround = nullptr;
    bool escapeKeyCloses = true;
    bool nativeTitleBar = true;
    bool resizable = true;
    bool cornerResizer = false;
};

class Modal
{
public:
    virtual ~Modal() = default;

    // Warning message box with one "OK" button.
    virtual void showMessage (const juce::String& title, const juce::String& text) = 0;

    // Native file choosers for one file; an empty File means the user cancelled.
    virtual juce::File chooseFileToOpen (const juce::String& title, const juce::String& patterns) = 0;
    virtual juce::File chooseFileToSave (const juce::String& title, const juce::String& patterns,
                                         bool warnAboutOverwriting) = 0;

    // Runs a dialog window modally and returns its result.
    virtual int runDialog (DialogRequest request) = 0;

    // Runs an alert window's modal loop and returns the value of the button pressed.
    virtual int runAlertWindow (juce::AlertWindow& window) = 0;
};

// The modal seam in force: the native one unless a test has overridden it.
Modal& modal();

// Dialog content calls this to end its run with a result, whoever hosts it.
void closeModalDialog (juce::Component& content, int result);

// The result a content asked for with closeModalDialog while no dialog window
// hosted it (used by stand-ins); 0 when it asked for none.
int requestedDialogResult (const juce::Component& content);

class ScopedModalOverride
{
public:
    explicit ScopedModalOverride (Modal& replacement);
    ~ScopedModalOverride();
    ScopedModalOverride (const ScopedModalOverride&) = delete;
    ScopedModalOverride& operator= (const ScopedModalOverride&) = delete;

private:
    Modal* previous;
};

} // namespace kelvo
