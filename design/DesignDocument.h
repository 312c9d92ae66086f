// The design document: every setting of a design and every curve derived from
// it. One plain object, owned by the design panel and handed to the engine's
// stages; it holds no GUI state.
#pragma once

#include "design/DesignIds.h"
#include "design/RoomCorrection.h"
#include "design/StageInputs.h"
#include "design/TargetShapes.h"
#include "numeric/Matrix.h"

#include <cstdint>
#include <string>

namespace kelvo
{

// The measurement and how it is gated (project group "Input Data").
struct InputData
{
    double refLevel = 80.0;           // dB
    std::int32_t shift = 0;           // samples, circular shift before gating
    std::uint64_t windowLength = 4096; // samples, at most nfft
    int windowType = WindowType::none;
    std::string fileName;             // full path of the measurement; empty: none
    bool minimumPhase = false;

    Matrix fi, mag_i, phi_i;          // measured points: Hz, linear, rad
    RoomCorrection room;              // smoothing, FDW, averaging

    ComplexMatrix resampledResponse;  // frequency domain
    Matrix impulseResponse;           // time domain
    Matrix shiftedImpulseResponse;    // time domain
    Matrix window;                    // time domain
    ComplexMatrix spectrum;           // frequency domain, as prepared (see prepareMeasurement)
};

// The target (project group "TargetResponse").
struct TargetResponse
{
    int targetMagnitude = TargetMagnitude::none;
    int targetPhase = TargetPhase::none;
    double fminMagnitude = 93.75;
    double fmaxMagnitude = 24000.0;
    double nominalTargetLevel = 80.0;
    double fminPhase = 93.75;
    double fmaxPhase = 24000.0;

    // The boost and cut limits (dB, >= 0), for every magnitude target. A
    // project that holds only "limitBoostCut" keeps its one limit, as it
    // designed before: singleLimit, [-limitBoostCut, +limitBoostCut] dB for
    // "Flat" only, negative values allowed.
    double limitBoost = 12.0;
    double limitCut = 12.0;
    bool singleLimit = false;
    double limitBoostCut = 12.0;

    TargetShapes shapes;              // multiply the "Flat" or "User Defined" magnitude
    double edgeOctaves = 0.0;         // soft edges of the ranges; 0: a step

    Matrix userDefinedMagFreq, userDefinedMag;   // Hz, dB
    Matrix userDefinedPhiFreq, userDefinedPhi;   // Hz, degrees

    ComplexMatrix target;             // frequency domain
    Matrix rangeFrequencies;          // kept by setDefaults
    ComplexMatrix rangeValues;        // kept by setDefaults
};

// The user filter response as it was last formed on a grid, with everything
// it was formed from. A recalculation in which none of these changed (every
// slider step outside the user filter) reuses it instead of evaluating the
// sections and values again. Derived data, not a setting: never saved.
struct UserFilterMemo
{
    bool valid = false;
    double fs = 0.0;
    int numUserValues = 0;
    int numIIRs = 0;
    Matrix frequencyGrid;
    IndexMatrix type;
    Matrix gain, freq, q, fi, mag, phi;
    ComplexMatrix response;
};

// The filter (project group "FilterResponse").
struct FilterResponse
{
    int filterType = FilterType::none;
    std::int32_t windowShift = 0;
    std::uint64_t windowLength = 4096;
    int windowType = WindowType::none;
    bool minimumPhase = false;
    int numUserValues = 0;
    int numIIRs = 0;

    IndexMatrix type;                 // one element per IIR section
    Matrix gain, freq, q;             // dB, Hz, Q or slope
    Matrix fi, mag, phi;              // user values: Hz, dB, degrees

    Matrix impulseResponse;           // time domain, unwindowed
    Matrix window;                    // time domain
    ComplexMatrix response;           // frequency domain
    ComplexMatrix correction;         // frequency domain
    Matrix coefficients;              // time domain, what is exported
    ComplexMatrix windowedResponse;   // frequency domain

    UserFilterMemo userFilterMemo;    // see computeUserFilterResponse
};

struct DesignDocument
{
    // The program's version as a number: (major * 100 + minor) * 100 + patch.
    static constexpr int currentVersionNumber = (KELVO_VERSION_MAJOR * 100 + KELVO_VERSION_MINOR) * 100 + KELVO_VERSION_PATCH;

    static constexpr double defaultFs = 48000.0;
    static constexpr std::uint64_t defaultNfft = 4096;

    double fs = defaultFs;
    std::uint64_t nfft = defaultNfft;
    InputData inputData;
    TargetResponse targetResponse;
    FilterResponse filterResponse;
    Matrix timeAxis;                  // ms, 1 x nfft
    Matrix frequencyGrid;             // Hz, 1 x (nfft/2 + 1)
    std::string projectFile;
    int versionNumber = currentVersionNumber;

    // What each stage of recalculate() last ran from. The derived curves are
    // written by the stages only; setDefaults forgets it.
    RecalculationMemo recalculationMemo;

    DesignDocument() { setDefaults(); }

    // Puts the document into the state of a new design: every setting takes
    // the default of its declaration and every derived curve the neutral
    // value of that design. The target range of the plots
    // (rangeFrequencies, rangeValues) is kept until the next recalculation.
    void setDefaults();

    // Rebuilds frequencyGrid and timeAxis from fs and nfft.
    void rebuildGrid();

    std::size_t numBins() const noexcept { return static_cast<std::size_t> (nfft / 2 + 1); }
};

} // namespace kelvo
