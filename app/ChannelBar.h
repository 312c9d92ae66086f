// The channel bar above the design panel (in the menu bar's row): a tab for each channel of the
// project (a click shows that channel in the panel and the plots; its
// tooltip tells the channel's alignment delay) and the "Channels" menu that
// adds, duplicates, renames and removes channels, copies the shown channel's
// settings to the others, turns the alignment in time on and off and lists
// each channel's delay. Names are asked for through the modal seam.
#pragma once

#include "app/DesignComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

namespace kelvo
{

class ChannelBar : public juce::Component,
                   private DesignComponent::Listener
{
public:
    explicit ChannelBar (DesignComponent& panel);
    ~ChannelBar() override;

    // The menu's actions; each asks what it needs and changes the panel's
    // project once, or not at all when cancelled or refused.
    void addChannel();
    void duplicateChannel();
    void renameChannel();
    void removeChannel();
    void copySettingsToAllChannels();
    void toggleAlignChannels();

    // What the tab of channel index tells of it: its name and alignment
    // delay (empty for a project of one channel). The delays are found when
    // first asked for after a change of the project.
    juce::String channelTooltip (int index);

    // Shows the panel's channels and selection again.
    void refresh();

    juce::TabbedButtonBar& getTabs() noexcept { return tabs; }
    juce::TextButton& getMenuButton() noexcept { return menuButton; }

    // The menu the button shows.
    juce::PopupMenu menu();

    void resized() override;
    void lookAndFeelChanged() override { refresh(); }

private:
    class Tabs : public juce::TabbedButtonBar
    {
    public:
        Tabs() : juce::TabbedButtonBar (juce::TabbedButtonBar::TabsAtTop) {}
        std::function<void (int)> onSelect;
        std::function<juce::String (int)> tooltipOf;
        void currentTabChanged (int index, const juce::String&) override
        {
            if (onSelect != nullptr)
                onSelect (index);
        }
        juce::TabBarButton* createTabButton (const juce::String& name, int index) override;
    };

    void designChanged (DesignComponent*) override { delays.reset(); }
    const std::vector<ChannelDelay>& currentDelays();

    DesignComponent& panel;
    std::optional<std::vector<ChannelDelay>> delays;   // until the project changes
    Tabs tabs;
    juce::TextButton menuButton { "Channels" };
    bool refreshing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelBar)
};

} // namespace kelvo
