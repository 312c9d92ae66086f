#include "app/DesignSnapshot.h"

#include "app/DesignComponent.h"
#include "io/ProjectFile.h"

namespace kelvo
{

DesignSnapshot DesignSnapshot::of (const DesignDocument& design)
{
    return { ProjectFile::toText (design), design.projectFile };
}

bool restore (DesignComponent& panel, const DesignSnapshot& snapshot, bool withProjectFile)
{
    auto& design = panel.design;
    const auto previousFs = design.fs;
    const auto previousNfft = design.nfft;
    const auto projectFile = withProjectFile ? snapshot.projectFile : design.projectFile;

    // The project reader rebuilds the grid and resamples the measurement,
    // as after opening a file; it does not recalculate.
    if (auto failure = ProjectFile::read (design, snapshot.settings, juce::String (projectFile)))
    {
        jassertfalse;   // every snapshot was written from a design that could be computed
        return false;
    }

    panel.updateControls();
    if (design.fs != previousFs || design.nfft != previousNfft)
        panel.gridChanged = true;
    panel.recompute (true);
    return true;
}

} // namespace kelvo
