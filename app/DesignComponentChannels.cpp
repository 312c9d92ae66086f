// The design panel's channels: the project the shown design belongs to, the
// switch between its channels and the channel bar's edits.
#include "app/DesignComponent.h"

#include "design/Recalculate.h"
#include "design/TimeSettings.h"
#include "numeric/Parallel.h"
#include "io/ProjectFile.h"
#include "io/ResampleMeasurement.h"
#include "uikit/Modal.h"

namespace kelvo
{

namespace
{
bool refusedName (const Project& project, const juce::String& name, std::size_t of)
{
    const auto problem = channelNameProblem (project, name.toStdString(), of);
    if (problem.empty())
        return false;
    modal().showMessage ("Channels", juce::String::fromUTF8 (problem.c_str()));
    return true;
}

// Why no channel named so can be added, shown through the modal seam: the
// project is full, or the name is refused.
bool refusedNewChannel (const Project& project, const juce::String& name)
{
    if (project.channels.size() >= Project::maximumChannels)
    {
        modal().showMessage ("Channels", "A project holds at most " + juce::String (Project::maximumChannels) + " channels.");
        return true;
    }
    return refusedName (project, name, project.channels.size());
}

// The settings of `from` that every channel of a system shares: the target,
// the windows and the filter. The measurements (with their level, import
// options and arrival shift) stay the channel's own.
DesignDocument withSettingsOf (const DesignDocument& from, DesignDocument channel)
{
    auto copy = settingsCopy (from);
    auto& in = copy.inputData;
    auto& own = channel.inputData;
    in.fileName = std::move (own.fileName);
    in.fi = std::move (own.fi);
    in.mag_i = std::move (own.mag_i);
    in.phi_i = std::move (own.phi_i);
    in.room.additionalMeasurements = std::move (own.room.additionalMeasurements);
    in.refLevel = own.refLevel;
    in.minimumPhase = own.minimumPhase;
    in.shift = own.shift;
    copy.projectFile = channel.projectFile;
    resampleMeasurement (copy);
    return copy;
}
} // namespace

void DesignComponent::syncChannelGrids()
{
    // The sample rate and IR length are the project's: a change made on the
    // shown channel reaches the others as it reached it.
    for (std::size_t i = 0; i < project.channels.size(); ++i)
    {
        auto& other = project.channels[i].design;
        if (i == selected || (other.fs == design.fs && other.nfft == design.nfft))
            continue;
        const auto fromFs = other.fs;
        const auto fromNfft = other.nfft;
        other.fs = design.fs;
        other.nfft = design.nfft;
        carryTimeSettings (other, fromFs, fromNfft);
        other.rebuildGrid();
        fitToGrid (other);
        ++othersRevision;
    }
}

juce::String DesignComponent::projectText()
{
    return withProject ([] (const Project& p) { return ProjectFile::toText (p); });
}

ProjectSettings DesignComponent::projectSettings (const ProjectSettings* previous)
{
    syncChannelGrids();
    const bool reuse = previous != nullptr && previous->revision == othersRevision && previous->shown == selected
                       && previous->channels.size() == project.channels.size();

    ProjectSettings settings;
    settings.revision = othersRevision;
    settings.shown = selected;
    settings.alignChannels = project.alignChannels;
    for (std::size_t i = 0; i < project.channels.size(); ++i)
    {
        settings.names.push_back (project.channels[i].name);
        if (i == selected)
            settings.channels.push_back (ProjectFile::toText (design));
        else
            settings.channels.push_back (reuse ? previous->channels[i] : ProjectFile::toText (project.channels[i].design));
    }
    return settings;
}

void DesignComponent::setProject (Project replacement, std::size_t index)
{
    ++othersRevision;
    project = std::move (replacement);
    selected = std::min (index, project.channels.size() - 1);
    const auto previousFs = design.fs;
    const auto previousNfft = design.nfft;
    std::swap (design, project.channels[selected].design);
    project.channels[selected].design = DesignDocument();
    if (design.fs != previousFs || design.nfft != previousNfft)
        gridChanged = true;
    updateControls();
    channelsChanged();
    recompute (true);
}

void DesignComponent::selectChannel (std::size_t index)
{
    if (index >= project.channels.size() || index == selected)
        return;
    ++othersRevision;
    syncChannelGrids();
    // The project's file is the shown design's: the one Save As gave it.
    auto file = design.projectFile;
    std::swap (design, project.channels[selected].design);
    selected = index;
    std::swap (design, project.channels[selected].design);
    design.projectFile = std::move (file);
    updateControls();
    channelsChanged();
    // The memo the design brought along makes this a redraw when its curves
    // were computed for its settings.
    recompute (true);
}

bool DesignComponent::addChannel (const juce::String& name)
{
    if (refusedNewChannel (project, name))
        return false;
    auto added = withProject ([] (const Project& p) { return settingsCopy (p.channels.front().design); });
    kelvo::resampleMeasurement (added);
    showAddedChannel ({ name.toStdString(), std::move (added) });
    return true;
}

bool DesignComponent::duplicateChannel (const juce::String& name)
{
    if (refusedNewChannel (project, name))
        return false;
    showAddedChannel ({ name.toStdString(), design });
    return true;
}

void DesignComponent::showAddedChannel (ProjectChannel channel)
{
    project.channels.push_back (std::move (channel));
    ++othersRevision;
    selectChannel (project.channels.size() - 1);
}

bool DesignComponent::renameChannel (const juce::String& name)
{
    if (refusedName (project, name, selected))
        return false;
    if (project.channels[selected].name == name.toStdString())
        return false;
    ++othersRevision;
    project.channels[selected].name = name.toStdString();
    channelsChanged();
    recompute (true);
    return true;
}

bool DesignComponent::removeChannel()
{
    if (project.channels.size() < 2)
    {
        modal().showMessage ("Channels", "A project keeps at least one channel: the last one cannot be removed.");
        return false;
    }
    syncChannelGrids();
    const auto removed = selected;
    const auto next = removed == 0 ? 1 : removed - 1;
    auto file = design.projectFile;
    std::swap (design, project.channels[removed].design);
    std::swap (design, project.channels[next].design);
    design.projectFile = std::move (file);
    project.channels.erase (project.channels.begin() + static_cast<std::ptrdiff_t> (removed));
    ++othersRevision;
    selected = next > removed ? next - 1 : next;
    updateControls();
    channelsChanged();
    recompute (true);
    return true;
}

bool DesignComponent::copySettingsToAllChannels()
{
    if (project.channels.size() < 2)
        return false;
    syncChannelGrids();
    for (std::size_t i = 0; i < project.channels.size(); ++i)
        if (i != selected)
            project.channels[i].design = withSettingsOf (design, std::move (project.channels[i].design));
    ++othersRevision;
    recompute (true);
    return true;
}

bool DesignComponent::setAlignChannels (bool align)
{
    if (project.alignChannels == align)
        return false;
    ++othersRevision;
    project.alignChannels = align;
    recompute (true);
    return true;
}

std::vector<ChannelDelay> DesignComponent::channelDelays()
{
    return withProject ([] (Project& p)
    {
        parallelFor (p.channels.size(), [&p] (std::size_t i) { kelvo::recalculate (p.channels[i].design); });
        return alignChannels (p);
    });
}

void DesignComponent::channelsChanged()
{
    if (onChannelsChanged != nullptr)
        onChannelsChanged();
}

} // namespace kelvo
