// The project keys of the room settings (group "Input Data"): smoothing,
// the frequency-dependent window and the additional measurements with their
// average. Each is optional; a project without them reads as a design
// without smoothing, window or other measurements.
#pragma once

#include "design/RoomCorrection.h"
#include "io/Failure.h"
#include "io/JsonWriter.h"

#include <juce_core/juce_core.h>

namespace kelvo
{

// Writes the keys into the object being written.
void writeRoomKeys (JsonWriter& w, const RoomCorrection& room);

// Reads the keys of the group object into room, each absent key as its
// default. A value that is not a number, or out of its range, is refused
// naming its key, and so are weights that are 0 for every measurement; room
// is then left as it was. `title` is the failure's title.
MaybeFailure readRoomKeys (const juce::var& group, RoomCorrection& room, const juce::String& title);

} // namespace kelvo
