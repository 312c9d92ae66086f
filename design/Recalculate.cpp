#include "design/Recalculate.h"

#include "design/FilterSynthesis.h"
#include "design/MeasurementPreparation.h"
#include "design/TargetResponse.h"
#include "design/UserFilterResponse.h"

namespace kelvo
{

void recalculate (DesignDocument& design)
{
    prepareMeasurement (design);
    computeTarget (design);
    computeUserFilterResponse (design);
    synthesizeFilter (design);
}

} // namespace kelvo
