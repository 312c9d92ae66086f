// Last stage of a recalculation: turns the desired response on the frequency
// grid into the windowed FIR coefficients.
#pragma once

#include "design/DesignDocument.h"

namespace kelvo
{

// Multiplies filterResponse.response (the user filter) by the correction and
// writes the filter's impulseResponse, window, coefficients and
// windowedResponse.
void synthesizeFilter (DesignDocument& design);

} // namespace kelvo
