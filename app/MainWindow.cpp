#include "app/MainWindow.h"

#include "app/Artwork.h"
#include "app/MainComponent.h"

namespace kelvo
{

NewProjectApplication::MainWindow::MainWindow (const juce::String& name)
    : DocumentWindow (name,
                      juce::Desktop::getInstance().getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                      DocumentWindow::allButtons, false)
{
    // Set up before it goes on the desktop: switching to the native title bar
    // on the desktop would show a small stand-in window first.
    setUsingNativeTitleBar (true);
    setIcon (applicationIcon (256));
    setContentOwned (new MainComponent(), true);
    setResizable (true, true);
    centreWithSize (getWidth(), getHeight());
    addToDesktop();
    updateMinimumSize();
    setVisible (true);
}

void NewProjectApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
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
