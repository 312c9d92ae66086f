// The points of a measurement as the design stores them, and the padding that
// makes them cover every frequency of the design's grid.
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvo
{

// The most points a measurement holds, its padding included. The project file
// holds the measurement, and every project within this bound stays within the
// size its reader takes; larger imports are refused. A WAV impulse response of
// the longest length gives at most 2^20 + 3 points.
inline constexpr std::size_t maximumMeasurementPoints = 1200000;

struct MeasurementPoints
{
    std::vector<double> fi;      // Hz, in file order, with the padding points
    std::vector<double> mag_i;   // linear
    std::vector<double> phi_i;   // radians
    std::size_t dataLines = 0;   // data lines (or spectrum bins) read
    bool hasPhase = true;        // false: the file gives only the magnitude

    // What was read, in one line for the user: the points and their
    // frequency range, and of a text the columns read and the lines skipped
    // before the data.
    juce::String summary;

    void add (double f, double magnitude, double phase)
    {
        fi.push_back (f);
        mag_i.push_back (magnitude);
        phi_i.push_back (phase);
    }
};

// A point at 0 Hz (phase 0) in front of points that start above 0 Hz, and two
// points at fs/2 + fs/nfft and fs/2 + 2 fs/nfft carrying the last magnitude
// and phase behind points that end below fs/2. The point at 0 Hz has
// magnitude 0, unless the measurement is minimum phase (importAsMinimumPhase,
// or points without phase): then it holds the first point's magnitude, since
// the minimum phase of a spectrum with a zero at 0 Hz is badly aliased (its
// phase zigzags at low frequencies, its impulse response wraps around).
void padToTheGrid (MeasurementPoints& points, double fs, std::uint64_t nfft, bool importAsMinimumPhase);

} // namespace kelvo
