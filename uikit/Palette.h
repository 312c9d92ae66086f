// The application palette: named ARGB colours with a light and a dark value.
// Components read an entry when they set or draw a colour; only the look and
// feel's scheme switch writes them (setPaletteScheme).
#pragma once

#include <array>
#include <cstdint>

namespace kelvo::palette
{

// Colour ramps, light values, step 1 first. In the dark scheme step k of an
// n-step ramp takes the light value of step n + 1 - k.
inline constexpr std::array<std::uint32_t, 10> blueRamp { 0xffe5f0f9, 0xffd8e7f8, 0xffb1cef0, 0xff8ab6e9, 0xff67a9ed,
                                                          0xff1e63b8, 0xff325a9f, 0xff2f5392, 0xff2a487f, 0xff013d63 };
inline constexpr std::array<std::uint32_t, 8> redRamp { 0xfff7d9d9, 0xfff5cccd, 0xffeb999a, 0xffdf6668,
                                                        0xfffe2c32, 0xffcb0712, 0xffa2040d, 0xff790207 };
inline constexpr std::array<std::uint32_t, 8> orangeRamp { 0xfffcefde, 0xffffebcf, 0xffffd69f, 0xfffec271,
                                                           0xffecac43, 0xfffb902d, 0xfffc7b10, 0xffaa4f04 };
inline constexpr std::array<std::uint32_t, 16> greyRamp { 0xffffffff, 0xfffbfbfb, 0xfff2f2f2, 0xffebebeb,
                                                          0xffe4e3e2, 0xffcdcecd, 0xffbfc1c0, 0xff8a8a8a,
                                                          0xff6e6e6e, 0xff4f4f50, 0xff434444, 0xff373737,
                                                          0xff2e2e2e, 0xff222222, 0xff141414, 0xff000000 };

// Current values of the named entries.
extern std::uint32_t transparent, background, text, outline, accent, accentText, panel;
extern std::uint32_t blue3, blue6, red3, red6, orange3, orange6;
extern std::uint32_t grey1, grey3, grey4, grey5, grey8, grey14, grey16;
extern std::uint32_t warning; // text that warns (red6 of the scheme)

// Writes every entry's light (true) or dark (false) value.
void setPaletteScheme (bool light);

} // namespace kelvo::palette
