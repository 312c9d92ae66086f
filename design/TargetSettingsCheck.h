// The check of the target's limits, shapes and edges that the project
// reader, the target magnitude dialog and kelvo-cli share: a value a design
// cannot use is refused with a message that names the setting.
#pragma once

#include "design/DesignDocument.h"

#include <string>

namespace kelvo
{

// The first setting of the target that is out of range at sample rate fs,
// as a message naming it (its label and its project key); empty when every
// setting is usable. The one limit of an older project ("limitBoostCut") is
// not checked: it designs as it always did.
std::string targetSettingsProblem (const TargetResponse& t, double fs);

} // namespace kelvo
