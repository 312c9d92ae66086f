#include "app/ChannelBar.h"

#include "app/ChannelDelayText.h"
#include "uikit/Modal.h"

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
    copySettingsItem,
    alignItem
};

// The content of the name question: the name in a text box, OK (Return)
// and Cancel (Escape).
class NameEntry : public juce::Component
{
public:
    // The text the box holds goes to `typed` when the dialog ends.
    NameEntry (const juce::String& suggested, juce::String& typed) : result (typed)
    {
        name.setText (suggested, false);
        name.setSelectAllWhenFocused (true);
        name.onReturnKey = [this] { closeModalDialog (*this, 1); };
        name.onEscapeKey = [this] { closeModalDialog (*this, 0); };
        ok.onClick = [this] { closeModalDialog (*this, 1); };
        cancel.onClick = [this] { closeModalDialog (*this, 0); };
        for (auto* child : std::initializer_list<juce::Component*> { &label, &name, &ok, &cancel })
            addAndMakeVisible (child);
        setSize (320, 110);
    }

    ~NameEntry() override { result = name.getText(); }

    juce::Label label { {}, "The channel's name:" };
    juce::TextEditor name { "name" };
    juce::TextButton ok { "OK" }, cancel { "Cancel" };

    void resized() override
    {
        auto area = getLocalBounds().reduced (10);
        label.setBounds (area.removeFromTop (24));
        name.setBounds (area.removeFromTop (26));
        area.removeFromTop (10);
        cancel.setBounds (area.removeFromRight (80));
        area.removeFromRight (8);
        ok.setBounds (area.removeFromRight (80));
    }

private:
    juce::String& result;
};

// A tab whose tooltip is asked for when shown.
class ChannelTab : public juce::TabBarButton
{
public:
    ChannelTab (const juce::String& name, juce::TabbedButtonBar& bar, std::function<juce::String()> tip)
        : juce::TabBarButton (name, bar), tooltip (std::move (tip)) {}
    juce::String getTooltip() override { return tooltip(); }

private:
    std::function<juce::String()> tooltip;
};

// Asks for a channel's name; nothing when the user cancelled.
std::optional<juce::String> askName (juce::Component& bar, const juce::String& title, const juce::String& suggested)
{
    juce::String typed;
    DialogRequest request;
    request.title = title;
    request.content = std::make_unique<NameEntry> (suggested, typed);
    request.background = bar.getLookAndFeel().findColour (juce::AlertWindow::backgroundColourId);
    request.lookAndFeel = &bar.getLookAndFeel();
    request.escapeKeyCloses = true;
    request.nativeTitleBar = true;
    request.resizable = false;
    if (modal().runDialog (std::move (request)) != 1)
        return std::nullopt;
    return typed.trim();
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
                case alignItem:        safe->toggleAlignChannels(); break;
                default: break;
            }
        });
    };
    addAndMakeVisible (menuButton);

    tabs.tooltipOf = [this] (int index) { return channelTooltip (index); };
    panel.onChannelsChanged = [this] { refresh(); };
    panel.addListener (this);
    refresh();
}

ChannelBar::~ChannelBar()
{
    panel.removeListener (this);
    panel.onChannelsChanged = nullptr;
}

juce::TabBarButton* ChannelBar::Tabs::createTabButton (const juce::String& name, int index)
{
    return new ChannelTab (name, *this, [this, index] { return tooltipOf != nullptr ? tooltipOf (index) : juce::String(); });
}

const std::vector<ChannelDelay>& ChannelBar::currentDelays()
{
    if (! delays)
        delays = panel.channelDelays();
    return *delays;
}

juce::String ChannelBar::channelTooltip (int index)
{
    const auto& project = panel.channels();
    if (! project.isMultiChannel() || index < 0 || static_cast<std::size_t> (index) >= project.channels.size())
        return {};
    const auto name = juce::String::fromUTF8 (project.channels[static_cast<std::size_t> (index)].name.c_str());
    if (! project.alignChannels)
        return name + ": not aligned";
    return name + ": alignment delay " + delayText (currentDelays()[static_cast<std::size_t> (index)], project.fs());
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
    m.addSeparator();
    const auto& project = panel.channels();
    m.addItem (alignItem, "Align Channels", several, project.alignChannels);
    if (several && project.alignChannels)
    {
        m.addSectionHeader ("Alignment Delays");
        const auto& found = currentDelays();
        for (std::size_t i = 0; i < project.channels.size(); ++i)
            m.addItem (juce::PopupMenu::Item (juce::String::fromUTF8 (project.channels[i].name.c_str()) + ": "
                                              + delayText (found[i], project.fs()))
                           .setEnabled (false));
    }
    return m;
}

void ChannelBar::toggleAlignChannels()
{
    // Edit > Undo turns it back.
    panel.setAlignChannels (! panel.channels().alignChannels);
}

void ChannelBar::addChannel()
{
    if (auto name = askName (*this, "Add Channel", freeName (panel.channels(), "Channel")))
        panel.addChannel (*name);
}

void ChannelBar::duplicateChannel()
{
    const auto suggested = freeName (panel.channels(), juce::String::fromUTF8 (panel.selectedChannelName().c_str()) + " Copy");
    if (auto name = askName (*this, "Duplicate Channel", suggested))
        panel.duplicateChannel (*name);
}

void ChannelBar::renameChannel()
{
    if (auto name = askName (*this, "Rename Channel", juce::String::fromUTF8 (panel.selectedChannelName().c_str())))
        panel.renameChannel (*name);
}

void ChannelBar::removeChannel()
{
    // Edit > Undo brings a removed channel back; the last one is refused
    // with the reason shown.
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
