// A project's settings at one moment: everything its project file stores (of
// every channel), the channel shown and the project file it belongs to. The
// unit of undo and of the unsaved-changes mark; derived curves are not part
// of it, they follow from the settings.
#pragma once

#include "app/ProjectSettings.h"
#include "design/DesignDocument.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>

namespace kelvo
{

class DesignComponent;

struct DesignSnapshot
{
    ProjectSettings settings;
    std::string projectFile;
    std::size_t channel = 0;   // the channel shown; no change of the project

    // The snapshot of a design alone (a project of its one channel).
    static DesignSnapshot of (const DesignDocument& design);
    // The snapshot of the panel's whole project. With `previous` (the last
    // snapshot), only the shown channel is written anew where nothing else
    // can have changed since (DesignComponent::projectSettings).
    static DesignSnapshot of (DesignComponent& panel, const DesignSnapshot* previous = nullptr);

    bool sameSettings (const DesignSnapshot& other) const { return settings == other.settings; }
    bool operator== (const DesignSnapshot& other) const { return sameSettings (other) && projectFile == other.projectFile; }
    bool operator!= (const DesignSnapshot& other) const { return ! operator== (other); }
};

// Puts the snapshot's project into the panel, shows its channel in the
// controls and recalculates once; the design's project file is set to the
// snapshot's only when withProjectFile is true. False (and the project as it
// was) if the settings cannot be read back.
bool restore (DesignComponent& panel, const DesignSnapshot& snapshot, bool withProjectFile);

} // namespace kelvo
