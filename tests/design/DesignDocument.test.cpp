#include "design/DesignDocument.h"
#include "numeric/Operations.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

Matrix unitImpulse (std::size_t n)
{
    Matrix m (1, n, 0.0);
    m[0] = 1.0;
    return m;
}

TEST (DesignDocument, SetDefaultsRestoresANewDesignButKeepsTheTargetRange)
{
    DesignDocument design;
    design.fs = 96000.0;
    design.nfft = 512;
    design.rebuildGrid();
    design.projectFile = "project.firProj";
    design.inputData.fileName = "m.frd";
    design.inputData.shift = 12;
    design.inputData.fi = { 1.0, 2.0 };
    design.targetResponse.targetMagnitude = 3;
    design.targetResponse.userDefinedMag = { 1.0, 2.0 };
    design.targetResponse.rangeFrequencies = { 100.0, 200.0 };
    design.targetResponse.rangeValues = { Complex (1.0, 2.0), Complex (3.0, 4.0) };
    design.filterResponse.filterType = 2;
    design.filterResponse.numIIRs = 2;
    design.filterResponse.gain = { 1.0, 2.0 };
    design.filterResponse.coefficients = ones (1, 512);

    design.setDefaults();

    EXPECT_EQ (design.fs, 48000.0);
    EXPECT_EQ (design.nfft, 4096u);
    EXPECT_EQ (design.frequencyGrid.size(), 2049u);
    EXPECT_EQ (design.frequencyGrid[2048], 24000.0);
    EXPECT_EQ (design.frequencyGrid[1], 11.71875);
    EXPECT_EQ (design.timeAxis.size(), 4096u);
    EXPECT_EQ (design.timeAxis[48], 1.0);
    EXPECT_TRUE (design.projectFile.empty());

    const auto& in = design.inputData;
    EXPECT_EQ (in.windowType, 1);
    EXPECT_EQ (in.windowLength, 4096u);
    EXPECT_EQ (in.shift, 0);
    EXPECT_EQ (in.refLevel, 80.0);
    EXPECT_TRUE (in.fileName.empty());
    EXPECT_FALSE (in.minimumPhase);
    EXPECT_EQ (in.fi.size(), 1u);
    EXPECT_EQ (in.impulseResponse, unitImpulse (4096));
    EXPECT_EQ (in.shiftedImpulseResponse, unitImpulse (4096));
    EXPECT_EQ (in.resampledResponse, ComplexMatrix (1, 2049, Complex (10000.0, 0.0)));
    EXPECT_EQ (in.spectrum, ComplexMatrix (1, 2049, Complex (10000.0, 0.0)));
    EXPECT_EQ (in.window, ones (1, 4096));

    const auto& t = design.targetResponse;
    EXPECT_EQ (t.targetMagnitude, 1);
    EXPECT_EQ (t.targetPhase, 1);
    EXPECT_EQ (t.fminMagnitude, 93.75);
    EXPECT_EQ (t.fmaxMagnitude, 24000.0);
    EXPECT_EQ (t.nominalTargetLevel, 80.0);
    EXPECT_EQ (t.limitBoostCut, 12.0);
    EXPECT_EQ (t.fminPhase, 93.75);
    EXPECT_EQ (t.fmaxPhase, 24000.0);
    EXPECT_EQ (t.userDefinedMag.size(), 1u);
    EXPECT_EQ (t.target, ComplexMatrix (1, 2049));
    EXPECT_EQ (t.rangeFrequencies, (Matrix { 100.0, 200.0 }));
    EXPECT_EQ (t.rangeValues, (ComplexMatrix { Complex (1.0, 2.0), Complex (3.0, 4.0) }));

    const auto& f = design.filterResponse;
    EXPECT_EQ (f.filterType, 1);
    EXPECT_EQ (f.windowType, 1);
    EXPECT_EQ (f.windowLength, 4096u);
    EXPECT_EQ (f.windowShift, 0);
    EXPECT_FALSE (f.minimumPhase);
    EXPECT_EQ (f.numUserValues, 0);
    EXPECT_EQ (f.numIIRs, 0);
    EXPECT_EQ (f.gain.size(), 1u);
    EXPECT_EQ (f.impulseResponse, unitImpulse (4096));
    EXPECT_EQ (f.coefficients, unitImpulse (4096));
    EXPECT_EQ (f.window, ones (1, 4096));
    for (const auto* curve : { &f.response, &f.correction, &f.windowedResponse })
        EXPECT_EQ (*curve, ComplexMatrix (1, 2049, Complex (1.0, 0.0)));
}

TEST (DesignDocument, RebuildGridFollowsFsAndNfft)
{
    struct Case { double fs; std::uint64_t nfft; };
    for (const auto c : { Case { 44100.0, 32 }, Case { 48000.0, 65536 }, Case { 96000.0, 1024 } })
    {
        DesignDocument design;
        design.fs = c.fs;
        design.nfft = c.nfft;
        design.rebuildGrid();
        ASSERT_EQ (design.frequencyGrid.size(), c.nfft / 2 + 1);
        EXPECT_EQ (design.frequencyGrid[0], 0.0);
        EXPECT_EQ (design.frequencyGrid[c.nfft / 2], c.fs / 2.0);
        EXPECT_DOUBLE_EQ (design.frequencyGrid[1], c.fs / static_cast<double> (c.nfft));
        ASSERT_EQ (design.timeAxis.size(), c.nfft);
        EXPECT_DOUBLE_EQ (design.timeAxis[c.nfft - 1], 1000.0 * static_cast<double> (c.nfft - 1) / c.fs);
    }
}

} // namespace
} // namespace kelvo
