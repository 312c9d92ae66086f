#include "app/DesignSnapshot.h"

#include "app/DesignComponent.h"

namespace kelvo
{

DesignSnapshot DesignSnapshot::of (const DesignDocument& design)
{
    return { ProjectSettings::of (design), design.projectFile, 0 };
}

DesignSnapshot DesignSnapshot::of (DesignComponent& panel, const DesignSnapshot* previous)
{
    auto settings = panel.projectSettings (previous != nullptr ? &previous->settings : nullptr);
    return { std::move (settings), panel.design.projectFile, panel.selectedChannel() };
}

bool restore (DesignComponent& panel, const DesignSnapshot& snapshot, bool withProjectFile)
{
    const auto projectFile = withProjectFile ? snapshot.projectFile : panel.design.projectFile;

    // The project reader rebuilds the grid and resamples the measurements,
    // as after opening a file; it does not recalculate.
    Project restored;
    if (auto failure = snapshot.settings.read (restored, juce::String (projectFile)))
    {
        jassertfalse;   // every snapshot was written from a project that could be computed
        return false;
    }
    panel.setProject (std::move (restored), snapshot.channel);
    return true;
}

} // namespace kelvo
