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

// Remembers, for each file chooser (known by its title), the folder of the
// file last chosen in it, so that the chooser opens there the next time.
class ChooserFolders
{
public:
    virtual ~ChooserFolders() = default;

    // The folder to start in; an empty File when there is none.
    virtual juce::File lastFolder (const juce::String& chooserTitle) = 0;
    virtual void remember (const juce::String& chooserTitle, const juce::File& chosenFile) = 0;
};

class Modal
{
public:
    virtual ~Modal() = default;

    // Warning message box with one "OK" button.
    virtual void showMessage (const juce::String& title, const juce::String& text) = 0;

    // File choosers for one file; an empty File means the user cancelled.
    // They start in the folder remembered for their title (see
    // ScopedChooserFolders) and remember the folder of the file chosen.
    juce::File chooseFileToOpen (const juce::String& title, const juce::String& patterns);
    juce::File chooseFileToSave (const juce::String& title, const juce::String& patterns, bool warnAboutOverwriting);

    // The same, offering the suggested file's name: in the remembered folder
    // when there is one, else in the suggested file's folder.
    juce::File chooseFileToSave (const juce::String& title, const juce::String& patterns, bool warnAboutOverwriting,
                                 const juce::File& suggested);

    // The choosers themselves, starting in startFolder (empty: anywhere; a
    // file: in its folder, offering its name).
    virtual juce::File browseToOpen (const juce::String& title, const juce::String& patterns,
                                     const juce::File& startFolder) = 0;
    virtual juce::File browseToSave (const juce::String& title, const juce::String& patterns,
                                     const juce::File& startFolder, bool warnAboutOverwriting) = 0;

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

// Puts a memory of the choosers' folders in force for its lifetime; without
// one, every chooser starts wherever the platform puts it.
class ScopedChooserFolders
{
public:
    explicit ScopedChooserFolders (ChooserFolders& folders);
    ~ScopedChooserFolders();
    ScopedChooserFolders (const ScopedChooserFolders&) = delete;
    ScopedChooserFolders& operator= (const ScopedChooserFolders&) = delete;

private:
    ChooserFolders* previous;
};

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
