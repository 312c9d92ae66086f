// The design panel's smoothing choice: one combo box item for each smoothing
// a project may hold (none, each 1/N octave, variable, psychoacoustic),
// turned into the room settings' type and fraction and back.
#pragma once

#include "design/RoomCorrection.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kelvo
{

// Fills the box with the items, in the order above.
void fillSmoothingChoice (juce::ComboBox& box);

// The item ID that shows the room's smoothing.
int smoothingChoiceId (const RoomCorrection& room);

// Sets the room's smoothing from an item ID; false (room unchanged) for an ID
// that is no item. Choosing "None", "Variable" or "Psychoacoustic" keeps the
// stored fraction of octave.
bool applySmoothingChoice (int id, RoomCorrection& room);

} // namespace kelvo
