// The IDs of the design's choices, as the project file stores them (integers)
// and the design panel's combo boxes carry them, with the text of each.
#pragma once

#include "numeric/Choice.h"

#include <array>

namespace kelvo
{

// The gating window of the measurement and the filter window.
namespace WindowType
{
    inline constexpr int none = 1;
    inline constexpr int hann = 2;
    inline constexpr int hannHalf = 3;

    inline constexpr std::array<Choice, 3> choices { { { none, "None" }, { hann, "Hann" }, { hannHalf, "Hann 50%" } } };
} // namespace WindowType

namespace TargetMagnitude
{
    inline constexpr int none = 1;
    inline constexpr int flat = 2;
    inline constexpr int userDefined = 3;

    inline constexpr std::array<Choice, 3> choices { { { none, "None" }, { flat, "Flat" },
                                                       { userDefined, "User Defined" } } };
} // namespace TargetMagnitude

namespace TargetPhase
{
    inline constexpr int none = 1;
    inline constexpr int zero = 2;
    inline constexpr int minimum = 3;
    inline constexpr int userDefined = 4;

    inline constexpr std::array<Choice, 4> choices { { { none, "None" }, { zero, "Phase = 0" },
                                                       { minimum, "Phase = Min" }, { userDefined, "User Defined" } } };
} // namespace TargetPhase

// Whether the user filter takes part in the design.
namespace FilterType
{
    inline constexpr int none = 1;
    inline constexpr int userDefined = 2;

    inline constexpr std::array<Choice, 2> choices { { { none, "None" }, { userDefined, "User Defined" } } };
} // namespace FilterType

} // namespace kelvo
