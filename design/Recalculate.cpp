#include "design/Recalculate.h"

#include "design/FilterSynthesis.h"
#include "design/MeasurementPreparation.h"
#include "design/TargetResponse.h"
#include "design/UserFilterResponse.h"
#include "numeric/Parallel.h"

namespace kelvo
{

namespace
{
// The settings that prepare a room measurement, and the additional
// measurements it is averaged with.
void roomInputs (StageInputs& inputs, const DesignDocument& design)
{
    const auto& room = design.inputData.room;
    inputs.add (design.fs);
    inputs.add (room.smoothing).add (room.smoothingOctaves).add (room.fdwCycles).add (room.fdwCyclesHigh);
    inputs.add (room.averaging).add (room.weight).add (room.additionalMeasurements.size());
    for (const auto& m : room.additionalMeasurements)
        inputs.add (m.impulseResponse).add (m.minimumPhase).add (m.fileName.empty()).add (m.weight);
}

// Each stage's inputs: every setting and curve it reads, except the curves
// of the stages before it (a stage runs whenever one before it runs).
void measurementInputs (StageInputs& inputs, const DesignDocument& design)
{
    const auto& in = design.inputData;
    inputs.add (design.nfft).add (in.impulseResponse).add (in.shift).add (in.windowLength).add (in.windowType);
    inputs.add (in.minimumPhase).add (in.fileName.empty()).add (in.refLevel);
    roomInputs (inputs, design);
}

// The limits, shapes and edges.
void targetDesignInputs (StageInputs& inputs, const TargetResponse& t)
{
    inputs.add (t.limitBoost).add (t.limitCut).add (t.singleLimit).add (t.edgeOctaves);
    const auto& s = t.shapes;
    inputs.add (s.tiltDbPerOctave).add (s.tiltPivotHz).add (s.bassShelfDb).add (s.bassShelfHz);
    inputs.add (s.highPassHz).add (s.highPassOrder).add (s.lowPassHz).add (s.lowPassOrder).add (s.crossoverType);
}

void targetInputs (StageInputs& inputs, const DesignDocument& design)
{
    const auto& t = design.targetResponse;
    inputs.add (design.nfft).add (design.frequencyGrid).add (design.inputData.refLevel);
    inputs.add (design.inputData.minimumPhase);
    inputs.add (t.targetMagnitude).add (t.targetPhase).add (t.fminMagnitude).add (t.fmaxMagnitude);
    inputs.add (t.limitBoostCut).add (t.fminPhase).add (t.fmaxPhase);
    inputs.add (t.userDefinedMagFreq).add (t.userDefinedMag).add (t.userDefinedPhiFreq).add (t.userDefinedPhi);
    targetDesignInputs (inputs, t);
}

void filterShapeInputs (StageInputs& inputs, const DesignDocument& design)
{
    const auto& f = design.filterResponse;
    inputs.add (design.nfft).add (design.fs).add (design.frequencyGrid).add (f.filterType).add (f.minimumPhase);
    inputs.add (f.numUserValues).add (f.numIIRs).add (f.fi).add (f.mag).add (f.phi);
    inputs.add (f.type).add (f.freq).add (f.q).add (f.gain);
}

void filterWindowInputs (StageInputs& inputs, const DesignDocument& design)
{
    const auto& f = design.filterResponse;
    inputs.add (design.nfft).add (f.minimumPhase).add (f.windowType).add (f.windowLength).add (f.windowShift);
}

struct Runs
{
    bool measurement, target, filterShape, filterWindow;
};

Runs decideRuns (DesignDocument& design)
{
    auto& memo = design.recalculationMemo;
    Runs runs {};

    measurementInputs (memo.measurement.next(), design);
    runs.measurement = memo.measurement.mustRun (false);
    targetInputs (memo.target.next(), design);
    runs.target = memo.target.mustRun (runs.measurement);
    filterShapeInputs (memo.filterShape.next(), design);
    runs.filterShape = memo.filterShape.mustRun (runs.target);
    filterWindowInputs (memo.filterWindow.next(), design);
    runs.filterWindow = memo.filterWindow.mustRun (runs.filterShape);
    return runs;
}

void runStages (DesignDocument& design, const Runs& runs)
{
    // The measurement and target stages and the user filter touch different
    // parts of the document: they run side by side.
    const auto measurementAndTarget = [&] {
        if (runs.measurement)
            prepareMeasurement (design);
        if (runs.target)
            computeTarget (design);
    };

    if (runs.filterShape)
    {
        runSideBySide (measurementAndTarget, [&] { computeUserFilterResponse (design); });
        formFilterImpulseResponse (design);
    }
    else
    {
        measurementAndTarget();
    }

    if (runs.filterWindow)
        windowFilter (design);
}
} // namespace

void recalculate (DesignDocument& design)
{
    const auto runs = decideRuns (design);

    try
    {
        runStages (design, runs);
    }
    catch (...)
    {
        // A stage left unfinished leaves its curves unknown.
        design.recalculationMemo.forget();
        throw;
    }
}

} // namespace kelvo
