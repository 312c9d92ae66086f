// The main window's content: the plot panel and the design panel side by side
// under the menu bar. It owns the look and feel, registers and performs the
// application's commands, builds the menus and redraws the plots whenever the
// design panel reports a recompute.
#pragma once

#include "app/ChannelBar.h"
#include "app/DesignComponent.h"
#include "app/DesignHistory.h"
#include "plot/FigureGridComponent.h"
#include "uikit/LookAndFeel.h"
#include "uikit/Modal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace kelvo
{

class Settings;

class MainComponent : public juce::Component,
                      public DesignComponent::Listener,
                      public juce::ApplicationCommandTarget,
                      public juce::MenuBarModel,
                      public juce::FileDragAndDropTarget
{
public:
    // With settings, the colour scheme, the recent projects and the choosers'
    // folders are remembered in them; without, nothing is.
    explicit MainComponent (Settings* settings = nullptr);
    ~MainComponent() override;

    // The smallest size at which everything shows: the six plots with
    // readable axes beside the design panel at its minimum width. The panel
    // scrolls when the window is shorter than its controls.
    static constexpr int minimumWidth = 700;
    static constexpr int minimumHeight = 500;

    // The width of the design panel's scroll bar.
    static constexpr int panelScrollBarThickness = 8;

    // Component
    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;

    // DesignComponent::Listener
    void designChanged (DesignComponent* source) override;

    // ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    // MenuBarModel
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

    // FileDragAndDropTarget: one project or measurement file, opened as
    // openFile does once the drop has ended.
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // Opens a project (after offering to save a changed design) or imports
    // a measurement through the import setup dialog.
    void openFile (const juce::File& file);

    // Before a changed design is replaced or the program quits: asks whether
    // to save it. True when the action may go on: the design had no unsaved
    // changes, the user chose not to save them, or saving succeeded.
    bool offerToSaveChanges();

    // The window title: the project's name (or "Untitled"), marked while
    // there are unsaved changes.
    juce::String getWindowTitle() const;

    // Refills the six plots from the design and the panel's view toggles.
    void updatePlots();

    // Shows the About box modally.
    void showAboutDialog();

    // Parts, for the window and for tests.
    DesignComponent& getDesignComponent() noexcept { return designComponent; }
    juce::Viewport& getDesignViewport() noexcept { return designViewport; }
    ChannelBar& getChannelBar() noexcept { return channelBar; }
    FigureGridComponent& getFigureGrid() noexcept { return figureGrid; }
    juce::MenuBarComponent& getMenuBar() noexcept { return *menuBar; }
    juce::StretchableLayoutResizerBar& getResizerBar() noexcept { return *resizerBar; }
    juce::ApplicationCommandManager& getCommandManager() noexcept { return commandManager; }
    DesignHistory& getHistory() noexcept { return history; }
    const juce::PopupMenu& getExtraAppleMenuItems() const noexcept { return extraAppleMenuItems; }

private:
    void openProject();
    bool openProjectFile (const juce::File& file);
    void openRecentProject (int index);
    juce::PopupMenu recentProjectsMenu() const;
    bool saveProject();
    bool saveProjectAs();
    void saved (const juce::File& file);
    void historyChanged();
    void setColourScheme (bool light);
    void setGroupDelay (bool shown);
    void fitDesignPanel();

    // Declaration order is construction order; destruction runs in reverse,
    // so the look and feel goes first, when nothing refers to it any more.
    juce::StretchableLayoutManager layout;
    std::unique_ptr<juce::StretchableLayoutResizerBar> resizerBar;
    std::unique_ptr<juce::MenuBarComponent> menuBar;
    juce::ApplicationCommandManager commandManager;
    juce::PopupMenu extraAppleMenuItems;
    juce::Viewport designViewport;
    DesignComponent designComponent;
    ChannelBar channelBar { designComponent };
    FigureGridComponent figureGrid;
    lafTornaveli lookAndFeel;
    DesignHistory history { designComponent };

    // Shows the tooltips of the window's controls (the input file's path).
    juce::TooltipWindow tooltipWindow { nullptr, 700 };

    Settings* settings = nullptr;
    bool groupDelayShown = false;   // View > Group Delay
    bool channelsOverlaid = false;  // View > Overlay Channels
    std::unique_ptr<ScopedChooserFolders> chooserFolders;

    // The component that listens for the commands' keys: the top-level window.
    juce::Component::SafePointer<juce::Component> keyListenerHost;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};

} // namespace kelvo
