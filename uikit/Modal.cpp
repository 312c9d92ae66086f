#include "uikit/Modal.h"

namespace kelvo
{

namespace
{
const juce::Identifier resultProperty ("kelvoDialogResult");

class NativeModal final : public Modal
{
public:
    void showMessage (const juce::String& title, const juce::String& text) override
    {
        juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, title, text, "OK");
    }

    juce::File browseToOpen (const juce::String& title, const juce::String& patterns,
                             const juce::File& startFolder) override
    {
        juce::FileChooser chooser (title, startFolder, patterns, true);
        return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
    }

    juce::File browseToSave (const juce::String& title, const juce::String& patterns,
                             const juce::File& startFolder, bool warnAboutOverwriting) override
    {
        juce::FileChooser chooser (title, startFolder, patterns, true);
        return chooser.browseForFileToSave (warnAboutOverwriting) ? chooser.getResult() : juce::File();
    }

    int runDialog (DialogRequest request) override
    {
        if (request.lookAndFeel != nullptr)
            request.content->setLookAndFeel (request.lookAndFeel);

        juce::DialogWindow::LaunchOptions options;
        options.dialogTitle = request.title;
        options.content.setOwned (request.content.release());
        options.dialogBackgroundColour = request.background;
        options.componentToCentreAround = request.centreAround;
        options.escapeKeyTriggersCloseButton = request.escapeKeyCloses;
        options.useNativeTitleBar = request.nativeTitleBar;
        options.resizable = request.resizable;
        options.useBottomRightCornerResizer = request.cornerResizer;
        return options.runModal();
    }

    int runAlertWindow (juce::AlertWindow& window) override
    {
        return window.runModalLoop();
    }
};

NativeModal& nativeModal()
{
    static NativeModal instance;
    return instance;
}

Modal* current = nullptr;
ChooserFolders* folders = nullptr;

juce::File startFolderFor (const juce::String& title)
{
    if (folders == nullptr)
        return {};
    const auto folder = folders->lastFolder (title);
    return folder.isDirectory() ? folder : juce::File();
}

juce::File remembered (const juce::String& title, const juce::File& chosen)
{
    if (folders != nullptr && chosen != juce::File())
        folders->remember (title, chosen);
    return chosen;
}
} // namespace

juce::File Modal::chooseFileToOpen (const juce::String& title, const juce::String& patterns)
{
    return remembered (title, browseToOpen (title, patterns, startFolderFor (title)));
}

juce::File Modal::chooseFileToSave (const juce::String& title, const juce::String& patterns, bool warnAboutOverwriting)
{
    return remembered (title, browseToSave (title, patterns, startFolderFor (title), warnAboutOverwriting));
}

juce::File Modal::chooseFileToSave (const juce::String& title, const juce::String& patterns, bool warnAboutOverwriting,
                                    const juce::File& suggested)
{
    const auto folder = startFolderFor (title);
    const auto start = folder != juce::File() ? folder.getChildFile (suggested.getFileName()) : suggested;
    return remembered (title, browseToSave (title, patterns, start, warnAboutOverwriting));
}

Modal& modal()
{
    return current != nullptr ? *current : nativeModal();
}

void closeModalDialog (juce::Component& content, int result)
{
    if (auto* window = content.findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (result);
    else
        content.getProperties().set (resultProperty, result);
}

int requestedDialogResult (const juce::Component& content)
{
    return static_cast<int> (content.getProperties().getWithDefault (resultProperty, 0));
}

ScopedChooserFolders::ScopedChooserFolders (ChooserFolders& replacement) : previous (folders)
{
    folders = &replacement;
}

ScopedChooserFolders::~ScopedChooserFolders()
{
    folders = previous;
}

ScopedModalOverride::ScopedModalOverride (Modal& replacement) : previous (current)
{
    current = &replacement;
}

ScopedModalOverride::~ScopedModalOverride()
{
    current = previous;
}

} // namespace kelvo
