#include "app/SampleRateEntry.h"

#include <cmath>
#include <cstdlib>

namespace kelvo
{

juce::String sampleRateText (double fs)
{
    auto text = juce::String (fs, 3);
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return text;
}

std::optional<double> parseSampleRate (const juce::String& typed)
{
    auto text = typed.trim();
    if (text.endsWithIgnoreCase ("hz"))
        text = text.dropLastCharacters (2).trimEnd();
    if (text.isEmpty() || ! text.containsOnly ("0123456789.+-eE"))
        return std::nullopt;

    // The whole text must be the number.
    const auto utf8 = text.toStdString();
    char* end = nullptr;
    const double rate = std::strtod (utf8.c_str(), &end);
    if (end != utf8.c_str() + utf8.size() || ! std::isfinite (rate))
        return std::nullopt;
    if (rate < minimumSampleRate || rate > maximumSampleRate)
        return std::nullopt;

    // Kept to the millihertz the field shows.
    return std::round (rate * 1000.0) / 1000.0;
}

juce::String refusedSampleRateText (const juce::String& typed)
{
    return "\"" + typed.trim() + "\" is no sample rate. Type a rate from " + sampleRateText (minimumSampleRate)
         + " to " + sampleRateText (maximumSampleRate) + " Hz (decimals allowed).";
}

} // namespace kelvo
