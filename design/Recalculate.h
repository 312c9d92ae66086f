// The design pipeline's entry points. Each stage reads and writes the design
// document; none has a GUI dependency.
#pragma once

#include "design/DesignDocument.h"

namespace kelvo
{

// Brings every derived curve of the design up to date: prepareMeasurement,
// computeTarget, computeUserFilterResponse and synthesizeFilter, in that
// order, each run only when one of its inputs changed since the last
// recalculation of this document (or a stage before it runs). The result is
// bit for bit that of running every stage.
void recalculate (DesignDocument& design);

} // namespace kelvo
