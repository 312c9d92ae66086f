#include "uikit/Palette.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kelvo::palette
{
namespace
{

struct Entry
{
    const char* name;
    std::uint32_t* value;
    std::uint32_t light, dark;
};

// Every named entry with its light and dark value.
const std::vector<Entry>& entries()
{
    static const std::vector<Entry> table {
        { "transparent", &transparent, 0x00ffffff, 0x00ffffff },
        { "background", &background, 0xffffffff, 0xff000000 },
        { "text", &text, 0xff373737, 0xffbfc1c0 },
        { "outline", &outline, 0xff373737, 0xffbfc1c0 },
        { "accent", &accent, 0xffccff00, 0xffddff55 },
        { "accentText", &accentText, 0xff222222, 0xff222222 },
        { "panel", &panel, 0xffebebeb, 0xff2e2e2e },
        { "blue3", &blue3, 0xffb1cef0, 0xff2f5392 },
        { "blue6", &blue6, 0xff1e63b8, 0xff67a9ed },
        { "red3", &red3, 0xffeb999a, 0xffcb0712 },
        { "red6", &red6, 0xffcb0712, 0xffeb999a },
        { "orange3", &orange3, 0xffffd69f, 0xfffb902d },
        { "orange6", &orange6, 0xfffb902d, 0xffffd69f },
        { "grey1", &grey1, 0xffffffff, 0xff000000 },
        { "grey3", &grey3, 0xfff2f2f2, 0xff222222 },
        { "grey4", &grey4, 0xffebebeb, 0xff2e2e2e },
        { "grey5", &grey5, 0xffe4e3e2, 0xff373737 },
        { "grey8", &grey8, 0xff8a8a8a, 0xff6e6e6e },
        { "grey14", &grey14, 0xff222222, 0xfff2f2f2 },
        { "grey16", &grey16, 0xff000000, 0xffffffff },
    };
    return table;
}

std::map<std::string, std::uint32_t> snapshot()
{
    std::map<std::string, std::uint32_t> values;
    for (const auto& e : entries())
        values[e.name] = *e.value;
    return values;
}

// Taken while the program's globals are initialised, before any test (or any
// other test file in this executable) has switched the scheme.
const std::map<std::string, std::uint32_t> startValues = snapshot();

TEST (Palette, StartsWithLightValuesExceptTextAndOutline)
{
    for (const auto& e : entries())
    {
        const bool start = std::string (e.name) == "text" || std::string (e.name) == "outline";
        EXPECT_EQ (startValues.at (e.name), start ? 0xff4f4f50u : e.light) << e.name;
    }
}

TEST (Palette, EachSchemeWritesItsValueIntoEveryEntry)
{
    for (bool light : { false, true, true, false, true })
    {
        setPaletteScheme (light);
        for (const auto& e : entries())
            EXPECT_EQ (*e.value, light ? e.light : e.dark) << e.name << (light ? " light" : " dark");
    }
}

TEST (Palette, TextAndOutlineNeverReturnToTheirStartValue)
{
    setPaletteScheme (false);
    setPaletteScheme (true);
    EXPECT_EQ (text, 0xff373737u);
    EXPECT_EQ (outline, 0xff373737u);
    setPaletteScheme (false);
    EXPECT_EQ (text, 0xffbfc1c0u);
    EXPECT_EQ (outline, 0xffbfc1c0u);
    setPaletteScheme (true);
}

// Dark step k of an n-step ramp is light step n + 1 - k: checked against the
// ramps themselves, so a ramp entry read from the wrong step shows up here.
TEST (Palette, DarkRampEntriesMirrorTheirRamp)
{
    struct RampEntry { std::uint32_t* value; std::uint32_t expectedDark; const char* name; };
    const RampEntry table[] {
        { &blue3, blueRamp[10 - 3], "blue3" },     { &blue6, blueRamp[10 - 6], "blue6" },
        { &red3, redRamp[8 - 3], "red3" },         { &red6, redRamp[8 - 6], "red6" },
        { &orange3, orangeRamp[8 - 3], "orange3" }, { &orange6, orangeRamp[8 - 6], "orange6" },
        { &grey1, greyRamp[16 - 1], "grey1" },     { &grey3, greyRamp[16 - 3], "grey3" },
        { &grey4, greyRamp[16 - 4], "grey4" },     { &grey5, greyRamp[16 - 5], "grey5" },
        { &grey8, greyRamp[16 - 8], "grey8" },     { &grey14, greyRamp[16 - 14], "grey14" },
        { &grey16, greyRamp[16 - 16], "grey16" },
    };
    setPaletteScheme (false);
    for (const auto& e : table)
        EXPECT_EQ (*e.value, e.expectedDark) << e.name;
    setPaletteScheme (true);
}

} // namespace
} // namespace kelvo::palette
