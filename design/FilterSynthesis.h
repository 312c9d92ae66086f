// Last stage of a recalculation: turns the desired response on the frequency
// grid into the windowed FIR coefficients.
#pragma once

#include "design/DesignDocument.h"

namespace kelvo
{

// Multiplies filterResponse.response (the user filter) by the correction and
// writes the filter's impulseResponse, window, coefficients and
// windowedResponse: formFilterImpulseResponse, then windowFilter.
void synthesizeFilter (DesignDocument& design);

// Multiplies filterResponse.response (the user filter) by the correction and
// writes the filter's unwindowed impulseResponse.
void formFilterImpulseResponse (DesignDocument& design);

// Writes the filter's window, coefficients and windowedResponse from its
// impulseResponse and window settings.
void windowFilter (DesignDocument& design);

} // namespace kelvo
