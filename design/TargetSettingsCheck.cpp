#include "design/TargetSettingsCheck.h"

#include <cmath>
#include <sstream>

namespace kelvo
{

namespace
{
std::string number (double v)
{
    std::ostringstream text;
    text << v;
    return text.str();
}

std::string named (const char* label, const char* key)
{
    return std::string (label) + " (\"" + key + "\")";
}

// Empty when 0 <= value (finite).
std::string notNegative (double value, const char* label, const char* key)
{
    if (std::isfinite (value) && value >= 0.0)
        return {};
    return "The " + named (label, key) + " must be 0 dB or more, not " + number (value) + ".";
}

// A corner of a pass that is on: above 0 Hz and below half the sample rate.
std::string corner (double hz, double fs, const char* label, const char* key)
{
    if (std::isfinite (hz) && hz >= 0.0 && hz < fs / 2.0)
        return {};
    return "The " + named (label, key) + " must lie below half the sample rate (" + number (fs / 2.0)
           + " Hz), or be 0 for none, not " + number (hz) + " Hz.";
}

std::string order (int value, int type, const char* label, const char* key)
{
    if (isCrossoverOrder (type, value))
        return {};
    const char* allowed = type == CrossoverType::linkwitzRiley ? "2, 4, 6 or 8 for Linkwitz-Riley" : "1 to 8 for Butterworth";
    return "The " + named (label, key) + " must be " + allowed + ", not " + std::to_string (value) + ".";
}
} // namespace

std::string targetSettingsProblem (const TargetResponse& t, double fs)
{
    const auto& s = t.shapes;
    const auto firstOf = [] (std::initializer_list<std::string> problems) {
        for (const auto& p : problems)
            if (! p.empty())
                return p;
        return std::string();
    };

    if (! t.singleLimit)
        if (auto p = firstOf ({ notNegative (t.limitBoost, "boost limit", "limitBoost"),
                                notNegative (t.limitCut, "cut limit", "limitCut") });
            ! p.empty())
            return p;

    if (! (std::isfinite (s.tiltDbPerOctave) && std::abs (s.tiltDbPerOctave) <= 6.0))
        return "The " + named ("tilt", "tiltDbPerOctave") + " must lie between -6 and +6 dB per octave, not "
               + number (s.tiltDbPerOctave) + ".";
    if (! (std::isfinite (s.tiltPivotHz) && s.tiltPivotHz > 0.0))
        return "The " + named ("tilt pivot", "tiltPivotHz") + " must be above 0 Hz, not " + number (s.tiltPivotHz) + " Hz.";
    if (! (std::isfinite (s.bassShelfDb) && std::abs (s.bassShelfDb) <= 24.0))
        return "The " + named ("bass shelf gain", "bassShelfDb") + " must lie between -24 and +24 dB, not "
               + number (s.bassShelfDb) + ".";
    if (! (std::isfinite (s.bassShelfHz) && s.bassShelfHz > 0.0 && s.bassShelfHz < fs / 2.0))
        return "The " + named ("bass shelf corner", "bassShelfHz") + " must lie above 0 Hz and below half the sample rate ("
               + number (fs / 2.0) + " Hz), not " + number (s.bassShelfHz) + " Hz.";
    if (s.crossoverType != CrossoverType::linkwitzRiley && s.crossoverType != CrossoverType::butterworth)
        return "The " + named ("crossover type", "crossoverType") + " must be 1 (Linkwitz-Riley) or 2 (Butterworth), not "
               + std::to_string (s.crossoverType) + ".";

    if (auto p = firstOf ({ corner (s.highPassHz, fs, "high-pass corner", "highPassHz"),
                            order (s.highPassOrder, s.crossoverType, "high-pass order", "highPassOrder"),
                            corner (s.lowPassHz, fs, "low-pass corner", "lowPassHz"),
                            order (s.lowPassOrder, s.crossoverType, "low-pass order", "lowPassOrder") });
        ! p.empty())
        return p;

    if (! (std::isfinite (t.edgeOctaves) && t.edgeOctaves >= 0.0 && t.edgeOctaves <= 10.0))
        return "The " + named ("soft edges", "edgeOctaves") + " must lie between 0 and 10 octaves, not "
               + number (t.edgeOctaves) + ".";
    return {};
}

} // namespace kelvo
