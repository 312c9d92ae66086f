#include "app/DesignSnapshot.h"

#include "app/DesignComponent.h"
#include "io/ProjectFile.h"

namespace kelvo
{

DesignSnapshot DesignSnapshot::of (const DesignDocument& design)
{
    return { ProjectFile::toText (design), design.projectFile, 0 };
}

DesignSnapshot DesignSnapshot::of (DesignComponent& panel)
{
    return { panel.projectText(), panel.design.projectFile, panel.selectedChannel() };
}

bool restore (DesignComponent& panel, const DesignSnapshot& snapshot, bool withProjectFile)
{
    const auto projectFile = withProjectFile ? snapshot.projectFile : panel.design.projectFile;

    // The project reader rebuilds the grid and resamples the measurements,
    // as after opening a file; it does not recalculate.
    Project restored;
    if (auto failure = ProjectFile::read (restored, snapshot.settings, juce::String (projectFile)))
    {
        jassertfalse;   // every snapshot was written from a project that could be computed
        return false;
    }
    panel.setProject (std::move (restored), snapshot.channel);
    return true;
}

} // namespace kelvo
