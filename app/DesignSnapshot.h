// A design's settings at one moment: everything a project file stores, and
// the project file it belongs to. The unit of undo and of the unsaved-changes
// mark; derived curves are not part of it, they follow from the settings.
#pragma once

#include "design/DesignDocument.h"

#include <juce_core/juce_core.h>

#include <string>

namespace kelvo
{

class DesignComponent;

struct DesignSnapshot
{
    juce::String settings;     // the project file's text
    std::string projectFile;

    static DesignSnapshot of (const DesignDocument& design);

    bool sameSettings (const DesignSnapshot& other) const { return settings == other.settings; }
    bool operator== (const DesignSnapshot& other) const { return sameSettings (other) && projectFile == other.projectFile; }
    bool operator!= (const DesignSnapshot& other) const { return ! operator== (other); }
};

// Puts the snapshot's settings into the panel's design, shows them in the
// controls and recalculates once; the design's project file is set to the
// snapshot's only when withProjectFile is true. False (and the design as it
// was) if the settings cannot be read back.
bool restore (DesignComponent& panel, const DesignSnapshot& snapshot, bool withProjectFile);

} // namespace kelvo
