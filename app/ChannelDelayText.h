// The channels' alignment delays as the program shows them: in the Channels
// menu, in each channel tab's tooltip and in the export step of a project of
// several channels.
#pragma once

#include "design/ChannelAlignment.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace kelvo
{

// "0 samples", "88 samples (1.83 ms)", and for a delayed filter that no
// longer fits in the IR length "... does not fit the IR length".
juce::String delayText (const ChannelDelay& delay, double fs);

// What the export step says of the channels' alignment: each channel's
// delay ("Alignment delays: Left 0 samples; Right 88 samples (1.83 ms)."), or
// that the project does not align its channels.
juce::String alignmentText (const Project& project, const std::vector<ChannelDelay>& delays);

} // namespace kelvo
