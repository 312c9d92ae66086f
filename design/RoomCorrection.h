// The settings that prepare a room measurement before it is inverted
// (project group "Input Data"): smoothing, the frequency-dependent window and
// the measurements averaged with the main one. Their defaults leave the
// measurement as it is.
#pragma once

#include "numeric/Choice.h"
#include "numeric/Matrix.h"

#include <array>
#include <string>
#include <vector>

namespace kelvo
{

namespace Smoothing
{
    inline constexpr int none = 0;
    inline constexpr int fractionalOctave = 1;
    inline constexpr int variable = 2;
    inline constexpr int psychoacoustic = 3;

    // The N of the 1/N-octave smoothing a project may hold.
    inline constexpr std::array<int, 7> octaveFractions { 1, 2, 3, 6, 12, 24, 48 };
} // namespace Smoothing

namespace Averaging
{
    inline constexpr int rms = 1;
    inline constexpr int db = 2;
    inline constexpr int vector = 3;

    inline constexpr std::array<Choice, 3> choices { { { rms, "RMS" }, { db, "dB" }, { vector, "Vector" } } };
} // namespace Averaging

// One more measurement of the same system (another microphone position),
// stored like the main one.
struct AdditionalMeasurement
{
    std::string fileName;
    bool minimumPhase = false;
    Matrix fi, mag_i, phi_i;          // measured points: Hz, linear, rad
    double weight = 1.0;

    Matrix impulseResponse;           // time domain, formed like the main one's
};

struct RoomCorrection
{
    int smoothing = Smoothing::none;
    int smoothingOctaves = 6;         // N of 1/N octave, for fractionalOctave
    double fdwCycles = 0.0;           // 0: no frequency-dependent window
    double fdwCyclesHigh = 0.0;       // 0: fdwCycles at every frequency
    int averaging = Averaging::rms;
    double weight = 1.0;              // of the main measurement
    std::vector<AdditionalMeasurement> additionalMeasurements;
};

} // namespace kelvo
