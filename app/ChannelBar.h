// The channel bar above the design panel (in the menu bar's row): a tab for each channel of the
// project (a click shows that channel in the panel and the plots) and the
// "Channels" menu that adds, duplicates, renames and removes channels and
// copies the shown channel's settings to the others. Names are asked for and
// removals confirmed through the modal seam.
#pragma once

#include "app/DesignComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kelvo
{

class ChannelBar : public juce::Component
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
        void currentTabChanged (int index, const juce::String&) override
        {
            if (onSelect != nullptr)
                onSelect (index);
        }
    };

    DesignComponent& panel;
    Tabs tabs;
    juce::TextButton menuButton { "Channels" };
    bool refreshing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelBar)
};

} // namespace kelvo
