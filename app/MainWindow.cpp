#include "app/MainWindow.h"

#include "app/Artwork.h"
#include "app/MainComponent.h"
#include "app/Settings.h"

namespace kelvo
{

NewProjectApplication::MainWindow::MainWindow (const juce::String& name, Settings* s)
    : DocumentWindow (name,
                      juce::Desktop::getInstance().getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                      DocumentWindow::allButtons),
      settings (s)
{
    setUsingNativeTitleBar (true);
    setIcon (applicationIcon (256));
    setContentOwned (new MainComponent (settings), true);
    setResizable (true, true);
    centreWithSize (getWidth(), getHeight());
    if (settings != nullptr)
        restoreWindowState (*this, settings->windowState());
    setVisible (true);
}

NewProjectApplication::MainWindow::~MainWindow()
{
    if (settings != nullptr)
        settings->setWindowState (getWindowStateAsString());
}

void NewProjectApplication::MainWindow::closeButtonPressed()
{
    if (mayClose())
        quitApplication();
}

bool NewProjectApplication::MainWindow::mayClose()
{
    // A dialog, chooser or question is open: that one is answered first.
    if (auto* modalWindow = juce::Component::getCurrentlyModalComponent())
    {
        modalWindow->toFront (true);
        return false;
    }
    return getMainComponent().offerToSaveChanges();
}

MainComponent& NewProjectApplication::MainWindow::getMainComponent()
{
    return *dynamic_cast<MainComponent*> (getContentComponent());
}

} // namespace kelvo
