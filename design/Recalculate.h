// The design pipeline's entry points. Each stage reads and writes the design
// document; none has a GUI dependency.
#pragma once

#include "design/DesignDocument.h"

namespace kelvo
{

// Runs the four stages in order: prepareMeasurement, computeTarget,
// computeUserFilterResponse, synthesizeFilter.
void recalculate (DesignDocument& design);

} // namespace kelvo
