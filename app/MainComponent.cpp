// MainComponent: construction and destruction, layout, painting and the plot
// refresh after each recompute. The commands and menus are in MainCommands.cpp.
#include "app/MainComponent.h"

#include "app/CommandIDs.h"
#include "app/Settings.h"
#include "app/UnsavedChanges.h"
#include "design/Recalculate.h"
#include "plot/PlotPanel.h"

namespace kelvo
{

MainComponent::MainComponent (Settings* s) : settings (s)
{
    lookAndFeel.applyPalette();

    // Message boxes and file choosers belong to no component and draw with
    // the default look and feel: make it the program's own while the window
    // lives, so that they show the current scheme (native ones where the
    // platform has them).
    lookAndFeel.setUsingNativeAlertWindows (true);
    juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel);

    setLookAndFeel (&lookAndFeel);
    figureGrid.getFigure (0).setLookAndFeel (&lookAndFeel);
    designComponent.setLookAndFeel (&lookAndFeel);
    channelBar.setLookAndFeel (&lookAndFeel);

    layout.setItemLayout (0, 300.0, -0.9, -0.6);
    layout.setItemLayout (1, 8.0, 8.0, 8.0);
    // The design panel keeps the width at which its controls stand apart
    // (and room for its scroll bar), and its share of the window as the
    // window is resized.
    layout.setItemLayout (2, DesignComponent::minimumWidth + panelScrollBarThickness, -0.95, -0.3);

    addAndMakeVisible (figureGrid);
    resizerBar = std::make_unique<juce::StretchableLayoutResizerBar> (&layout, 1, true);
    addAndMakeVisible (*resizerBar);
    designViewport.setViewedComponent (&designComponent, false);
    designViewport.setScrollBarsShown (true, false);
    designViewport.setScrollBarThickness (panelScrollBarThickness);
    addAndMakeVisible (designViewport);
    addAndMakeVisible (channelBar);

    designComponent.addListener (this);

    menuBar = std::make_unique<juce::MenuBarComponent> (this);
    setApplicationCommandManagerToWatch (&commandManager);
    commandManager.registerAllCommandsForTarget (this);

    // The commands' keys: listened for on the top-level window (see
    // parentHierarchyChanged), so they work wherever the keyboard focus is.
    setWantsKeyboardFocus (true);
    parentHierarchyChanged();

    extraAppleMenuItems.addItem (aboutItemId, "About", true, false);
    extraAppleMenuItems.addSeparator();

    addAndMakeVisible (*menuBar);
    channelBar.toFront (false);

    history.onChange = [this] { historyChanged(); };
    designComponent.mayImport = [this] { return offerToSaveChanges(); };
    if (settings != nullptr)
    {
        chooserFolders = std::make_unique<ScopedChooserFolders> (*settings);
        if (! settings->lightScheme())
            setColourScheme (false);
        groupDelayShown = settings->groupDelay();
    }

    updatePlots();

    setSize (1024, 768);
}

MainComponent::~MainComponent()
{
    // The command manager is destroyed before the menu bar model base; stop
    // watching it while it still exists.
    setApplicationCommandManagerToWatch (nullptr);
    if (keyListenerHost != nullptr)
        keyListenerHost->removeKeyListener (commandManager.getKeyMappings());
    designComponent.removeListener (this);
    designComponent.mayImport = nullptr;

    // Release the look and feel before it is destroyed (setting nullptr where
    // none is set changes nothing).
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
    figureGrid.getFigure (0).setLookAndFeel (nullptr);
    designComponent.setLookAndFeel (nullptr);
    channelBar.setLookAndFeel (nullptr);
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void MainComponent::resized()
{
    const int menuBarHeight = juce::jmin (getHeight(), juce::LookAndFeel::getDefaultLookAndFeel().getDefaultMenuBarHeight());
    menuBar->setBounds (0, 0, getWidth(), menuBarHeight);

    const juce::Rectangle<int> area (6, menuBarHeight + 6,
                                     juce::jmax (0, getWidth() - 12), juce::jmax (0, getHeight() - menuBarHeight - 12));

    juce::Component* components[] = { &figureGrid, resizerBar.get(), &designViewport };

    if (area.getWidth() == 0)
    {
        // No room at all: the layout's minimum widths would spill out of the window.
        for (auto* c : components)
            c->setBounds (area);
        channelBar.setBounds (area.withHeight (0));
        fitDesignPanel();
        return;
    }

    layout.layOutComponents (components, 3, area.getX(), area.getY(), area.getWidth(), area.getHeight(), false, true);

    // The layout stretches its last item to its total size measured from 0,
    // not from the area's left edge; take the design panel to the area's edge.
    if (designViewport.getRight() < area.getRight())
        designViewport.setBounds (designViewport.getBounds().withRight (area.getRight()));

    // The channel bar stands above the design panel, in the menu bar's row
    // (whose menus take its left end), so the panel keeps its height.
    channelBar.setBounds (designViewport.getX(), 0, designViewport.getWidth(), menuBarHeight);

    fitDesignPanel();
}

void MainComponent::fitDesignPanel()
{
    // The panel fills its place; shorter than its controls, it scrolls.
    const auto height = designViewport.getHeight();
    const bool scrolls = height > 0 && height < DesignComponent::minimumHeight;
    const auto width = designViewport.getWidth() - (scrolls ? designViewport.getScrollBarThickness() : 0);
    designComponent.setSize (juce::jmax (0, width), scrolls ? DesignComponent::minimumHeight : height);
}

void MainComponent::parentHierarchyChanged()
{
    // Key presses go to the focused component and then up to the window; a
    // window that has the focus itself never passes them down to its content.
    auto* host = getTopLevelComponent();
    if (host == keyListenerHost.getComponent())
        return;
    if (keyListenerHost != nullptr)
        keyListenerHost->removeKeyListener (commandManager.getKeyMappings());
    keyListenerHost = host;
    host->addKeyListener (commandManager.getKeyMappings());
    historyChanged();
}

void MainComponent::designChanged (DesignComponent*)
{
    updatePlots();
}

void MainComponent::updatePlots()
{
    const PlotViewOptions options { designComponent.toggleShowMagnitude.getToggleState(),
                                    designComponent.toggleShowPhases.getToggleState(),
                                    designComponent.toggleButtonUnwarp.getToggleState(), groupDelayShown };
    kelvo::updatePlots (figureGrid, designComponent.design, options, designComponent.gridChanged);

    // View > Overlay Channels: the other channels' corrected levels, each
    // recalculated first if it never was (the memo makes that free after).
    if (channelsOverlaid && designComponent.channels().isMultiChannel())
    {
        const auto shown = designComponent.selectedChannel();
        designComponent.withProject ([shown, this] (Project& project)
        {
            std::vector<const DesignDocument*> others;
            for (std::size_t i = 0; i < project.channels.size(); ++i)
            {
                if (i == shown)
                    continue;
                kelvo::recalculate (project.channels[i].design);
                others.push_back (&project.channels[i].design);
            }
            overlayResultLevels (figureGrid, others);
        });
    }
}

} // namespace kelvo
