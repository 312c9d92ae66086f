// recalculate() runs a stage only when one of its inputs changed: every curve
// after a single change must be bit for bit what a new document with the same
// settings computes from scratch, and the stages a change does not reach must
// not run at all.
#include "design/Recalculate.h"

#include "support/DesignFixtures.h"
#include "userfilter/IirSection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace kelvo
{
namespace
{

constexpr std::uint64_t irLength = 4096;

test::KnownSystem driver()
{
    test::KnownSystem system;
    system.sections = { { IirType::highPass2, 70.0, 0.707, 0.0 }, { IirType::peakingEq, 1800.0, 3.0, 5.0 } };
    system.delaySeconds = 0.002;
    system.levelDb = 86.0;
    return system;
}

// Everything switched on: a gated measurement, a "Flat" target with
// "Phase = Min", a user filter of values and sections, a windowed filter.
DesignDocument busyDesign()
{
    auto design = test::designAt (irLength);
    test::storeMeasurement (design, driver(), false, 800);
    auto& in = design.inputData;
    in.windowType = 2;
    in.windowLength = irLength / 2;

    auto& t = design.targetResponse;
    t.targetMagnitude = 2;
    t.targetPhase = 3;
    t.fminMagnitude = t.fminPhase = 40.0;
    t.fmaxMagnitude = t.fmaxPhase = 18000.0;

    auto& f = design.filterResponse;
    f.filterType = 2;
    f.numUserValues = 2;
    f.fi = { 200.0, 5000.0 };
    f.mag = { 1.0, -2.0 };
    f.phi = { 0.0, 5.0 };
    f.numIIRs = 2;
    f.type = { static_cast<std::uint64_t> (IirType::lowShelf), static_cast<std::uint64_t> (IirType::peakingEq) };
    f.freq = { 150.0, 3000.0 };
    f.q = { 0.8, 2.0 };
    f.gain = { 2.0, -3.0 };
    f.windowType = 2;
    f.windowLength = irLength / 2;
    return design;
}

using Change = std::function<void (DesignDocument&)>;

struct NamedChange
{
    std::string name;
    Change apply;
};

// Every setting a slider, box or dialog changes, one at a time.
std::vector<NamedChange> singleChanges()
{
    const auto newIrLength = [] (DesignDocument& d, std::uint64_t nfft) {
        d.nfft = nfft;
        d.rebuildGrid();
        resampleMeasurement (d);
    };

    return {
        { "nothing", [] (DesignDocument&) {} },
        { "measurement window length", [] (DesignDocument& d) { d.inputData.windowLength -= 1; } },
        { "measurement window type", [] (DesignDocument& d) { d.inputData.windowType = 3; } },
        { "measurement window off", [] (DesignDocument& d) { d.inputData.windowType = 1; } },
        { "measurement shift", [] (DesignDocument& d) { d.inputData.shift = -12; } },
        { "reference level", [] (DesignDocument& d) { d.inputData.refLevel = 83.5; } },
        { "measurement reimported as minimum phase",
          [] (DesignDocument& d) {
              d.inputData.minimumPhase = true;
              resampleMeasurement (d);
          } },
        { "smoothing", [] (DesignDocument& d) { d.inputData.room.smoothing = Smoothing::psychoacoustic; } },
        { "frequency-dependent window", [] (DesignDocument& d) { d.inputData.room.fdwCycles = 12.0; } },
        { "frequency-dependent window high count", [] (DesignDocument& d) { d.inputData.room.fdwCyclesHigh = 4.0; } },
        { "additional measurement",
          [] (DesignDocument& d) {
              AdditionalMeasurement m;
              m.fileName = "position.frd";
              m.fi = d.inputData.fi;
              m.mag_i = d.inputData.mag_i;
              m.phi_i = d.inputData.phi_i;
              m.mag_i[m.mag_i.size() / 2] *= 2.0;
              m.weight = 0.5;
              d.inputData.room.additionalMeasurements.push_back (m);
              resampleMeasurement (d);
          } },
        { "vector average", [] (DesignDocument& d) { d.inputData.room.averaging = Averaging::vector; } },
        { "no target magnitude", [] (DesignDocument& d) { d.targetResponse.targetMagnitude = 1; } },
        { "target phase 0", [] (DesignDocument& d) { d.targetResponse.targetPhase = 2; } },
        { "no target phase", [] (DesignDocument& d) { d.targetResponse.targetPhase = 1; } },
        { "target phase range", [] (DesignDocument& d) { d.targetResponse.fminPhase = 120.0; } },
        { "target magnitude range", [] (DesignDocument& d) { d.targetResponse.fmaxMagnitude = 15000.0; } },
        { "boost and cut limit", [] (DesignDocument& d) { d.targetResponse.limitBoostCut = 6.0; } },
        { "boost limit", [] (DesignDocument& d) { d.targetResponse.limitBoost = 1.0; } },
        { "cut limit", [] (DesignDocument& d) { d.targetResponse.limitCut = 1.5; } },
        { "one limit of an older project",
          [] (DesignDocument& d) {
              d.targetResponse.singleLimit = true;
              d.targetResponse.limitBoostCut = -1.0;
          } },
        { "tilt", [] (DesignDocument& d) { d.targetResponse.shapes.tiltDbPerOctave = -1.0; } },
        { "bass shelf", [] (DesignDocument& d) { d.targetResponse.shapes.bassShelfDb = 4.0; } },
        { "high pass", [] (DesignDocument& d) { d.targetResponse.shapes.highPassHz = 300.0; } },
        { "low pass of order 2",
          [] (DesignDocument& d) {
              d.targetResponse.shapes.lowPassHz = 5000.0;
              d.targetResponse.shapes.lowPassOrder = 2;
          } },
        { "soft edges", [] (DesignDocument& d) { d.targetResponse.edgeOctaves = 1.0; } },
        { "user-defined target magnitude",
          [] (DesignDocument& d) {
              auto& t = d.targetResponse;
              t.targetMagnitude = 3;
              t.userDefinedMagFreq = { 50.0, 1000.0, 16000.0 };
              t.userDefinedMag = { 3.0, 0.0, -2.0 };
          } },
        { "no user filter", [] (DesignDocument& d) { d.filterResponse.filterType = 1; } },
        { "user filter section gain", [] (DesignDocument& d) { d.filterResponse.gain[1] = -2.5; } },
        { "user filter value", [] (DesignDocument& d) { d.filterResponse.mag[0] = 1.5; } },
        { "minimum-phase filter", [] (DesignDocument& d) { d.filterResponse.minimumPhase = true; } },
        { "filter window length", [] (DesignDocument& d) { d.filterResponse.windowLength -= 1; } },
        { "filter window type", [] (DesignDocument& d) { d.filterResponse.windowType = 3; } },
        { "filter window shift", [] (DesignDocument& d) { d.filterResponse.windowShift = 40; } },
        { "IR length", [=] (DesignDocument& d) { newIrLength (d, irLength * 2); } },
        { "sample rate",
          [] (DesignDocument& d) {
              d.fs = 44100.0;
              d.rebuildGrid();
              resampleMeasurement (d);
          } },
        { "negative zero for a zero setting", [] (DesignDocument& d) { d.filterResponse.phi[0] = -0.0; } },
    };
}

template <typename T>
::testing::AssertionResult sameBits (const char* name, const MatrixOf<T>& a, const MatrixOf<T>& b)
{
    if (a.rows() == b.rows() && a.cols() == b.cols() && std::memcmp (a.data(), b.data(), a.size() * sizeof (T)) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " differs from a full recalculation";
}

// Every derived curve; the target's range only where a target sets it (with
// none it keeps what the last target left there).
void expectSameCurves (const DesignDocument& a, const DesignDocument& b)
{
    const auto &ia = a.inputData, &ib = b.inputData;
    EXPECT_TRUE (sameBits ("shifted impulse response", ia.shiftedImpulseResponse, ib.shiftedImpulseResponse));
    EXPECT_TRUE (sameBits ("measurement window", ia.window, ib.window));
    EXPECT_TRUE (sameBits ("spectrum", ia.spectrum, ib.spectrum));
    EXPECT_TRUE (sameBits ("target", a.targetResponse.target, b.targetResponse.target));
    EXPECT_TRUE (sameBits ("range values", a.targetResponse.rangeValues, b.targetResponse.rangeValues));
    if (b.targetResponse.targetMagnitude != 1 || b.targetResponse.targetPhase != 1)
    {
        EXPECT_TRUE (sameBits ("range frequencies", a.targetResponse.rangeFrequencies, b.targetResponse.rangeFrequencies));
    }

    const auto &fa = a.filterResponse, &fb = b.filterResponse;
    EXPECT_TRUE (sameBits ("correction", fa.correction, fb.correction));
    EXPECT_TRUE (sameBits ("desired response", fa.response, fb.response));
    EXPECT_TRUE (sameBits ("filter impulse response", fa.impulseResponse, fb.impulseResponse));
    EXPECT_TRUE (sameBits ("filter window", fa.window, fb.window));
    EXPECT_TRUE (sameBits ("coefficients", fa.coefficients, fb.coefficients));
    EXPECT_TRUE (sameBits ("windowed response", fa.windowedResponse, fb.windowedResponse));
}

// Puts the derived curves of `from`, and what they were computed from, into `to`.
void carryCurves (const DesignDocument& from, DesignDocument& to)
{
    to.inputData.shiftedImpulseResponse = from.inputData.shiftedImpulseResponse;
    to.inputData.window = from.inputData.window;
    to.inputData.spectrum = from.inputData.spectrum;
    to.targetResponse.target = from.targetResponse.target;
    to.targetResponse.rangeFrequencies = from.targetResponse.rangeFrequencies;
    to.targetResponse.rangeValues = from.targetResponse.rangeValues;
    auto& f = to.filterResponse;
    f.impulseResponse = from.filterResponse.impulseResponse;
    f.window = from.filterResponse.window;
    f.response = from.filterResponse.response;
    f.correction = from.filterResponse.correction;
    f.coefficients = from.filterResponse.coefficients;
    f.windowedResponse = from.filterResponse.windowedResponse;
    f.userFilterMemo = from.filterResponse.userFilterMemo;
    to.recalculationMemo = from.recalculationMemo;
}

DesignDocument freshlyRecalculated (const std::vector<const NamedChange*>& changes)
{
    auto design = busyDesign();
    for (const auto* change : changes)
        change->apply (design);
    recalculate (design);
    return design;
}

TEST (Recalculate, EverySingleChangeGivesTheCurvesOfAFullRecalculation)
{
    auto base = busyDesign();
    recalculate (base);

    for (const auto& change : singleChanges())
    {
        SCOPED_TRACE (change.name);
        auto design = base;
        change.apply (design);
        recalculate (design);
        expectSameCurves (design, freshlyRecalculated ({ &change }));
    }
}

// Changes piled up on one document, each recalculated, and then undone one by
// one: a stage skipped after a change back must hold what it computed for
// those settings, not what the step before left.
TEST (Recalculate, ChangesAndTheirUndoingGiveTheCurvesOfAFullRecalculation)
{
    const auto changes = singleChanges();
    std::vector<const NamedChange*> applied;
    auto design = busyDesign();
    recalculate (design);

    for (const auto& change : changes)
    {
        SCOPED_TRACE ("after " + change.name);
        change.apply (design);
        applied.push_back (&change);
        recalculate (design);
        expectSameCurves (design, freshlyRecalculated (applied));
    }

    while (! applied.empty())
    {
        SCOPED_TRACE ("undoing " + applied.back()->name);
        applied.pop_back();
        auto undone = busyDesign();
        for (const auto* change : applied)
            change->apply (undone);
        // The settings of the earlier state with the curves of the later one.
        carryCurves (design, undone);
        design = undone;
        recalculate (design);
        expectSameCurves (design, freshlyRecalculated (applied));
    }
}

// A stage that does not run leaves its curves alone: a marker written into
// one curve of each stage shows which stages a change reached.
TEST (Recalculate, OnlyTheStagesAChangeReachesRun)
{
    struct Case
    {
        std::string name;
        Change change;
        bool measurement, target, filterShape, filterWindow;
    };

    const std::vector<Case> cases {
        { "nothing", [] (DesignDocument&) {}, false, false, false, false },
        { "nominal target level (not used by the design)",
          [] (DesignDocument& d) { d.targetResponse.nominalTargetLevel = 90.0; }, false, false, false, false },
        { "filter window length", [] (DesignDocument& d) { d.filterResponse.windowLength -= 1; }, false, false, false, true },
        { "filter window shift", [] (DesignDocument& d) { d.filterResponse.windowShift = 3; }, false, false, false, true },
        { "user filter section gain", [] (DesignDocument& d) { d.filterResponse.gain[0] = 1.0; }, false, false, true, true },
        { "minimum-phase filter", [] (DesignDocument& d) { d.filterResponse.minimumPhase = true; }, false, false, true, true },
        { "target phase range", [] (DesignDocument& d) { d.targetResponse.fminPhase = 60.0; }, false, true, true, true },
        { "measurement window length", [] (DesignDocument& d) { d.inputData.windowLength -= 1; }, true, true, true, true },
    };

    const Complex marker (12345.0, -6789.0);
    auto base = busyDesign();
    recalculate (base);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto design = base;
        design.inputData.spectrum[7] = marker;
        design.filterResponse.correction[7] = marker;
        design.filterResponse.impulseResponse[7] = marker.real();
        design.filterResponse.windowedResponse[7] = marker;

        c.change (design);
        recalculate (design);

        EXPECT_EQ (design.inputData.spectrum[7] != marker, c.measurement);
        EXPECT_EQ (design.filterResponse.correction[7] != marker, c.target);
        EXPECT_EQ (design.filterResponse.impulseResponse[7] != marker.real(), c.filterShape);
        EXPECT_EQ (design.filterResponse.windowedResponse[7] != marker, c.filterWindow);
    }
}

// With the room preparation on (frequency-dependent window, smoothing and an
// averaged measurement, the most costly part of the measurement stage), the
// filter window's slider runs the filter window's stage alone.
TEST (Recalculate, TheFilterWindowStepRunsNoneOfTheRoomPreparation)
{
    auto design = busyDesign();
    auto& room = design.inputData.room;
    room.fdwCycles = 15.0;
    room.smoothing = Smoothing::fractionalOctave;
    AdditionalMeasurement m;
    m.fileName = "position.frd";
    m.fi = design.inputData.fi;
    m.mag_i = design.inputData.mag_i;
    m.phi_i = design.inputData.phi_i;
    room.additionalMeasurements.push_back (m);
    resampleMeasurement (design);
    recalculate (design);

    const Complex marker (12345.0, -6789.0);
    design.inputData.spectrum[7] = marker;
    design.filterResponse.correction[7] = marker;
    for (int step = 0; step < 2; ++step)
    {
        design.filterResponse.windowLength += step == 0 ? -1 : 1;
        const auto windowedBefore = design.filterResponse.windowedResponse;
        recalculate (design);
        EXPECT_EQ (design.inputData.spectrum[7], marker) << "step " << step;
        EXPECT_EQ (design.filterResponse.correction[7], marker) << "step " << step;
        EXPECT_NE (design.filterResponse.windowedResponse, windowedBefore) << "step " << step;
    }
}

// A document put back to its defaults (a new design, or the start of opening
// a project) computes everything afresh, even where the settings end up as
// they were.
TEST (Recalculate, DefaultsForgetWhatTheStagesRanFrom)
{
    auto design = busyDesign();
    recalculate (design);
    const auto before = design;

    design.setDefaults();
    design.inputData = before.inputData;
    design.targetResponse = before.targetResponse;
    design.filterResponse.filterType = before.filterResponse.filterType;
    design.filterResponse.numUserValues = before.filterResponse.numUserValues;
    design.filterResponse.numIIRs = before.filterResponse.numIIRs;
    design.filterResponse.fi = before.filterResponse.fi;
    design.filterResponse.mag = before.filterResponse.mag;
    design.filterResponse.phi = before.filterResponse.phi;
    design.filterResponse.type = before.filterResponse.type;
    design.filterResponse.freq = before.filterResponse.freq;
    design.filterResponse.q = before.filterResponse.q;
    design.filterResponse.gain = before.filterResponse.gain;
    design.filterResponse.windowType = before.filterResponse.windowType;
    design.filterResponse.windowLength = before.filterResponse.windowLength;
    design.nfft = before.nfft;
    design.rebuildGrid();
    recalculate (design);

    expectSameCurves (design, before);
}

} // namespace
} // namespace kelvo
