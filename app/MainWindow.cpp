#include "app/MainWindow.h"

#include "app/Artwork.h"
#include "app/MainComponent.h"
#include "app/Settings.h"

namespace kelvo
{

NewProjectApplication::MainWindow::MainWindow (const juce::String& name, Settings* s)
    : DocumentWindow (name,
                      juce::Desktop::getInstance().getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                      DocumentWindow::allButtons, false),
      settings (s)
{
    // Set up before it goes on the desktop: switching to the native title bar
    // on the desktop would show a small stand-in window first.
    setUsingNativeTitleBar (true);
    setIcon (applicationIcon (256));
    setContentOwned (new MainComponent (settings), true);
    setResizable (true, true);
    centreWithSize (getWidth(), getHeight());
    addToDesktop();
    updateMinimumSize();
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

void NewProjectApplication::MainWindow::moved()
{
    DocumentWindow::moved();
    updateMinimumSize();
}

void NewProjectApplication::MainWindow::resized()
{
    DocumentWindow::resized();
    updateMinimumSize();
}

void NewProjectApplication::MainWindow::updateMinimumSize()
{
    juce::BorderSize<int> frame;
    if (auto* peer = getPeer())
        if (const auto size = peer->getFrameSizeIfPresent())
            frame = *size;

    const auto border = getContentComponentBorder();
    const auto width = MainComponent::minimumWidth + frame.getLeftAndRight() + border.getLeftAndRight();
    const auto height = MainComponent::minimumHeight + frame.getTopAndBottom() + border.getTopAndBottom();

    if (auto* limits = getConstrainer(); limits == nullptr || limits->getMinimumWidth() != width
                                          || limits->getMinimumHeight() != height)
        setResizeLimits (width, height, 16384, 16384);
}

} // namespace kelvo
