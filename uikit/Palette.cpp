#include "uikit/Palette.h"

namespace kelvo::palette
{

namespace
{
// Step k (counted from 1) of a ramp in the given scheme.
template <std::size_t N>
constexpr std::uint32_t step (const std::array<std::uint32_t, N>& ramp, std::size_t k, bool light)
{
    return light ? ramp[k - 1] : ramp[N - k];
}
} // namespace

std::uint32_t transparent = 0x00ffffff;
std::uint32_t background = 0xffffffff;
std::uint32_t text = 0xff4f4f50;
std::uint32_t outline = 0xff4f4f50;
std::uint32_t accent = 0xffccff00;
std::uint32_t accentText = 0xff222222;
std::uint32_t panel = 0xffebebeb;
std::uint32_t blue3 = step (blueRamp, 3, true);
std::uint32_t blue6 = step (blueRamp, 6, true);
std::uint32_t red3 = step (redRamp, 3, true);
std::uint32_t red6 = step (redRamp, 6, true);
std::uint32_t orange3 = step (orangeRamp, 3, true);
std::uint32_t orange6 = step (orangeRamp, 6, true);
std::uint32_t grey1 = step (greyRamp, 1, true);
std::uint32_t grey3 = step (greyRamp, 3, true);
std::uint32_t grey4 = step (greyRamp, 4, true);
std::uint32_t grey5 = step (greyRamp, 5, true);
std::uint32_t grey8 = step (greyRamp, 8, true);
std::uint32_t grey14 = step (greyRamp, 14, true);
std::uint32_t grey16 = step (greyRamp, 16, true);
std::uint32_t warning = red6;

void setPaletteScheme (bool light)
{
    transparent = 0x00ffffff;
    background = light ? 0xffffffff : 0xff000000;
    text = light ? 0xff373737 : 0xffbfc1c0;
    outline = light ? 0xff373737 : 0xffbfc1c0;
    accent = light ? 0xffccff00 : 0xffddff55;
    accentText = 0xff222222;
    panel = light ? 0xffebebeb : 0xff2e2e2e;
    blue3 = step (blueRamp, 3, light);
    blue6 = step (blueRamp, 6, light);
    red3 = step (redRamp, 3, light);
    red6 = step (redRamp, 6, light);
    orange3 = step (orangeRamp, 3, light);
    orange6 = step (orangeRamp, 6, light);
    grey1 = step (greyRamp, 1, light);
    grey3 = step (greyRamp, 3, light);
    grey4 = step (greyRamp, 4, light);
    grey5 = step (greyRamp, 5, light);
    grey8 = step (greyRamp, 8, light);
    grey14 = step (greyRamp, 14, light);
    grey16 = step (greyRamp, 16, light);
    warning = red6;
}

} // namespace kelvo::palette
