#include "cli/TargetCommand.h"

#include "cli/CommandLine.h"
#include "design/DesignIds.h"
#include "design/TargetSettingsCheck.h"
#include "io/FileAccess.h"
#include "io/LineGrammar.h"
#include "io/ProjectFile.h"

#include <optional>

namespace kelvo
{

namespace
{
std::optional<double> numberIn (const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto* begin = trimmed.toRawUTF8();
    double value = 0.0;
    if (trimmed.isEmpty() || ! readNumber (begin, begin + trimmed.getNumBytesAsUTF8(), value))
        return std::nullopt;
    return value;
}

// "DB" or "DB@HZ" (the "@HZ" part required when needsHz).
bool readLevelAt (const juce::String& text, double& dB, double& hz, bool needsHz)
{
    const bool hasHz = text.contains ("@");
    if (needsHz && ! hasHz)
        return false;
    const auto level = numberIn (hasHz ? text.upToFirstOccurrenceOf ("@", false, false) : text);
    const auto at = hasHz ? numberIn (text.fromFirstOccurrenceOf ("@", false, false)) : std::optional<double> (hz);
    if (! level || ! at)
        return false;
    dB = *level;
    hz = *at;
    return true;
}

struct Pass
{
    double hz = 0.0;
    int type = 0; // 0: off
    int order = 0;
};

// "HZ:TYPE:ORDER" (TYPE lr or bw) or "off".
std::optional<Pass> readPass (const juce::String& text)
{
    if (text == "off")
        return Pass {};
    juce::StringArray parts;
    parts.addTokens (text, ":", {});
    if (parts.size() != 3 || (parts[1] != "lr" && parts[1] != "bw") || ! parts[2].containsOnly ("0123456789")
        || parts[2].isEmpty() || parts[2].length() > 3)
        return std::nullopt;
    const auto hz = numberIn (parts[0]);
    if (! hz)
        return std::nullopt;
    return Pass { *hz, parts[1] == "lr" ? CrossoverType::linkwitzRiley : CrossoverType::butterworth, parts[2].getIntValue() };
}

const char* const usageHelp = "kelvo-cli --help";

// Applies a pass to the shapes: its corner and order, and its type for the
// whole crossover.
void setPass (TargetShapes& s, const Pass& p, double TargetShapes::*hz, int TargetShapes::*order)
{
    s.*hz = p.hz;
    if (p.type != 0)
    {
        s.*order = p.order;
        s.crossoverType = p.type;
    }
}
} // namespace

int runTargetCommand (const juce::StringArray& args)
{
    juce::StringArray positional;
    std::optional<Pass> highPass, lowPass;
    std::optional<double> tilt, tiltPivot, bass, bassHz, boost, cut, edge;
    std::optional<int> magnitude, phase;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        const auto next = [&] { return hasValue ? args[++i] : juce::String(); };

        if (arg == "--tilt")
        {
            double dB = 0.0, hz = 1000.0;
            if (! hasValue || ! readLevelAt (next(), dB, hz, false))
                return cli::usage ("--tilt takes DB or DB@PIVOT_HZ", usageHelp);
            tilt = dB;
            tiltPivot = hz;
        }
        else if (arg == "--bass")
        {
            double dB = 0.0, hz = 0.0;
            if (! hasValue || ! readLevelAt (next(), dB, hz, true))
                return cli::usage ("--bass takes DB@HZ", usageHelp);
            bass = dB;
            bassHz = hz;
        }
        else if (arg == "--high-pass" || arg == "--low-pass")
        {
            const auto pass = hasValue ? readPass (next()) : std::nullopt;
            if (! pass)
                return cli::usage (arg + " takes HZ:TYPE:ORDER (TYPE lr or bw) or off", usageHelp);
            (arg == "--high-pass" ? highPass : lowPass) = pass;
        }
        else if (arg == "--boost" || arg == "--cut" || arg == "--edge")
        {
            const auto value = hasValue ? numberIn (next()) : std::nullopt;
            if (! value)
                return cli::usage (arg + " takes a number", usageHelp);
            (arg == "--boost" ? boost : arg == "--cut" ? cut : edge) = value;
        }
        else if (arg == "--target-magnitude")
        {
            const auto v = next();
            if (v != "none" && v != "flat" && v != "user")
                return cli::usage ("--target-magnitude takes none, flat or user", usageHelp);
            magnitude = v == "flat" ? TargetMagnitude::flat : v == "user" ? TargetMagnitude::userDefined : TargetMagnitude::none;
        }
        else if (arg == "--target-phase")
        {
            const auto v = next();
            if (v != "none" && v != "zero" && v != "min" && v != "user")
                return cli::usage ("--target-phase takes none, zero, min or user", usageHelp);
            phase = v == "zero" ? TargetPhase::zero : v == "min" ? TargetPhase::minimum
                  : v == "user" ? TargetPhase::userDefined : TargetPhase::none;
        }
        else if (arg.startsWith ("--"))
        {
            return cli::usage ("unknown option " + arg, usageHelp);
        }
        else
        {
            positional.add (arg);
        }
    }

    if (positional.size() != 1)
        return cli::usage ("target needs PROJECT", usageHelp);
    if (highPass && lowPass && highPass->type != 0 && lowPass->type != 0 && highPass->type != lowPass->type)
        return cli::usage ("the high pass and the low pass share one crossover type", usageHelp);

    const auto file = fileFromPath (positional[0]);
    DesignDocument design;
    if (auto failure = ProjectFile::load (design, file))
        return cli::report (*failure);

    auto& t = design.targetResponse;
    auto& s = t.shapes;
    if (magnitude)
        t.targetMagnitude = *magnitude;
    if (phase)
        t.targetPhase = *phase;
    if (tilt)
        s.tiltDbPerOctave = *tilt, s.tiltPivotHz = *tiltPivot;
    if (bass)
        s.bassShelfDb = *bass, s.bassShelfHz = *bassHz;
    if (highPass)
        setPass (s, *highPass, &TargetShapes::highPassHz, &TargetShapes::highPassOrder);
    if (lowPass)
        setPass (s, *lowPass, &TargetShapes::lowPassHz, &TargetShapes::lowPassOrder);
    if (boost || cut)
    {
        // An older project's one limit becomes the two, each as it was.
        t.singleLimit = false;
        t.limitBoost = boost.value_or (t.limitBoost);
        t.limitCut = cut.value_or (t.limitCut);
    }
    if (edge)
        t.edgeOctaves = *edge;

    if (const auto problem = targetSettingsProblem (t, design.fs); ! problem.empty())
        return cli::report ({ "Target", juce::String::fromUTF8 (problem.c_str()) });

    if (auto failure = ProjectFile::save (design, file))
        return cli::report (*failure);
    return 0;
}

} // namespace kelvo
