#include "app/ChannelBar.h"

#include "uikit/Modal.h"

#include <optional>

namespace kelvo
{

namespace
{
enum MenuItem
{
    addItem = 1,
    duplicateItem,
    renameItem,
    removeItem,
    copySettingsItem
};

// Asks for a channel's name; empty when the user cancelled.
std::optional<juce::String> askName (const juce::String& title, const juce::String& suggested)
{
    juce::AlertWindow window (title, "The channel's name:", juce::MessageBoxIconType::NoIcon);
    window.addTextEditor ("name", suggested);
    window.addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window.addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    if (modal().runAlertWindow (window) != 1)
        return std::nullopt;
    return window.getTextEditorContents ("name").trim();
}

// A name no channel has yet: base, or base with a number.
juce::String freeName (const Project& project, const juce::String& base)
{
    auto name = base;
    for (int n = 2; project.indexOf (name.toStdString()) < project.channels.size(); ++n)
        name = base + " " + juce::String (n);
    return name;
}
} // namespace

ChannelBar::ChannelBar (DesignComponent& p) : panel (p)
{
    tabs.onSelect = [this] (int index)
    {
        if (! refreshing && index >= 0)
            panel.selectChannel (static_cast<std::size_t> (index));
    };
    addAndMakeVisible (tabs);

    menuButton.onClick = [this]
    {
        menu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&menuButton),
                              [safe = juce::Component::SafePointer<ChannelBar> (this)] (int item)
        {
            if (safe == nullptr)
                return;
            switch (item)
            {
                case addItem:          safe->addChannel(); break;
                case duplicateItem:    safe->duplicateChannel(); break;
                case renameItem:       safe->renameChannel(); break;
                case removeItem:       safe->removeChannel(); break;
                case copySettingsItem: safe->copySettingsToAllChannels(); break;
                default: break;
            }
        });
    };
    addAndMakeVisible (menuButton);

    panel.onChannelsChanged = [this] { refresh(); };
    refresh();
}

ChannelBar::~ChannelBar()
{
    panel.onChannelsChanged = nullptr;
}

juce::PopupMenu ChannelBar::menu()
{
    const bool several = panel.channels().channels.size() > 1;
    juce::PopupMenu m;
    m.addItem (addItem, "Add Channel...");
    m.addItem (duplicateItem, "Duplicate Channel...");
    m.addItem (renameItem, "Rename Channel...");
    m.addItem (removeItem, "Remove Channel", several);
    m.addSeparator();
    m.addItem (copySettingsItem, "Copy Settings to All Channels", several);
    return m;
}

void ChannelBar::addChannel()
{
    if (auto name = askName ("Add Channel", freeName (panel.channels(), "Channel")))
        panel.addChannel (*name);
}

void ChannelBar::duplicateChannel()
{
    const auto suggested = freeName (panel.channels(), juce::String::fromUTF8 (panel.selectedChannelName().c_str()) + " Copy");
    if (auto name = askName ("Duplicate Channel", suggested))
        panel.duplicateChannel (*name);
}

void ChannelBar::renameChannel()
{
    if (auto name = askName ("Rename Channel", juce::String::fromUTF8 (panel.selectedChannelName().c_str())))
        panel.renameChannel (*name);
}

void ChannelBar::removeChannel()
{
    if (panel.channels().channels.size() < 2)
    {
        panel.removeChannel();   // refused, with the reason shown
        return;
    }
    juce::AlertWindow confirm ("Remove Channel",
                               "Remove the channel \"" + juce::String::fromUTF8 (panel.selectedChannelName().c_str())
                                   + "\" with its measurement and settings?",
                               juce::MessageBoxIconType::QuestionIcon);
    confirm.addButton ("Remove", 1, juce::KeyPress (juce::KeyPress::returnKey));
    confirm.addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    if (modal().runAlertWindow (confirm) == 1)
        panel.removeChannel();
}

void ChannelBar::copySettingsToAllChannels()
{
    panel.copySettingsToAllChannels();
}

void ChannelBar::refresh()
{
    const juce::ScopedValueSetter<bool> guard (refreshing, true);
    const auto& channels = panel.channels().channels;
    const auto colour = getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    tabs.clearTabs();
    for (const auto& channel : channels)
        tabs.addTab (juce::String::fromUTF8 (channel.name.c_str()), colour, -1);
    tabs.setCurrentTabIndex (static_cast<int> (panel.selectedChannel()), false);
}

void ChannelBar::resized()
{
    auto area = getLocalBounds();
    menuButton.setBounds (area.removeFromRight (80).reduced (2));
    tabs.setBounds (area);
}

} // namespace kelvo
