#include "dialogs/NumberEntry.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace kelvo
{

std::optional<double> parseNonNegative (const juce::String& typed)
{
    const auto text = typed.trim();
    if (text.isEmpty() || ! text.containsOnly ("0123456789.+-eE"))
        return std::nullopt;

    // The whole text must be the number.
    const auto utf8 = text.toStdString();
    char* end = nullptr;
    const double value = std::strtod (utf8.c_str(), &end);
    if (end != utf8.c_str() + utf8.size() || ! std::isfinite (value) || value < 0.0)
        return std::nullopt;
    return std::round (value * 1000.0) / 1000.0 + 0.0;   // -0 reads as 0
}

juce::String numberText (double value)
{
    auto text = juce::String (value, 3);
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return text;
}

} // namespace kelvo
