// Third stage of a recalculation: the user filter's response on the design's
// frequency grid.
#pragma once

#include "design/DesignDocument.h"

namespace kelvo
{

// Recomputes filterResponse.response on the design's grid: the user filter
// (its points times its IIR sections) when filterType is User Defined,
// otherwise all 1. A response formed from the same settings on the same grid
// is taken from filterResponse.userFilterMemo instead of being evaluated
// again.
void computeUserFilterResponse (DesignDocument& design);

} // namespace kelvo
