// kelvo-cli target: the target's shapes, limits and soft edges set on a
// project in place; bad values refused with the project left as it was; and
// info's largest boost and cut of the correction.
#include "design/CorrectionLimits.h"
#include "design/Recalculate.h"
#include "io/ProjectFile.h"

#include "CliRun.h"
#include "support/IoFixtures.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

class KelvoCliTarget : public ::testing::Test
{
protected:
    KelvoCliTarget()
    {
        const auto imported = test::runCli ({ "import", test::testData ("synthetic_two_way_tab.txt").getFullPathName(), project });
        EXPECT_EQ (imported.status, 0) << imported.err;
    }

    DesignDocument load() const
    {
        DesignDocument design;
        EXPECT_FALSE (ProjectFile::load (design, juce::File (project)));
        return design;
    }

    test::ScratchFolder scratch;
    const juce::String project = scratch.file ("p.firProj").getFullPathName();
};

TEST_F (KelvoCliTarget, SetsTheShapesLimitsAndEdgesInPlace)
{
    const auto set = test::runCli ({ "target", project, "--target-magnitude", "flat", "--target-phase", "zero", "--tilt",
                                     "-0.5@500", "--bass", "3@120", "--high-pass", "80:bw:3", "--boost", "3", "--cut",
                                     "15", "--edge", "0.5" });
    EXPECT_EQ (set.status, 0) << set.err;
    EXPECT_EQ (set.out + set.err, "");

    auto design = load();
    const auto& t = design.targetResponse;
    EXPECT_EQ (t.targetMagnitude, TargetMagnitude::flat);
    EXPECT_EQ (t.targetPhase, TargetPhase::zero);
    EXPECT_TRUE (t.shapes == (TargetShapes { -0.5, 500.0, 3.0, 120.0, 80.0, 3, 0.0, 4, CrossoverType::butterworth }));
    EXPECT_FALSE (t.singleLimit);
    EXPECT_EQ (t.limitBoost, 3.0);
    EXPECT_EQ (t.limitCut, 15.0);
    EXPECT_EQ (t.edgeOctaves, 0.5);

    // Named settings change; the others stay, and "off" clears a pass.
    ASSERT_EQ (test::runCli ({ "target", project, "--tilt", "1", "--high-pass", "off", "--low-pass", "5000:bw:2" }).status, 0);
    design = load();
    EXPECT_TRUE (design.targetResponse.shapes == (TargetShapes { 1.0, 1000.0, 3.0, 120.0, 0.0, 3, 5000.0, 2, CrossoverType::butterworth }));
    EXPECT_EQ (design.targetResponse.limitCut, 15.0);

    // info reports the largest boost and cut of the correction the design uses.
    const auto info = test::runCli ({ "info", project, "--json" });
    ASSERT_EQ (info.status, 0) << info.err;
    const auto json = juce::JSON::parse (juce::String (info.out));
    recalculate (design);
    const auto extremes = correctionExtremes (design.filterResponse.correction, design.frequencyGrid);
    EXPECT_DOUBLE_EQ (static_cast<double> (json["largestBoostDb"]), extremes.largestBoostDb);
    EXPECT_DOUBLE_EQ (static_cast<double> (json["largestCutDb"]), extremes.largestCutDb);
    EXPECT_LE (extremes.largestBoostDb, 3.0 + 1e-9);
    EXPECT_GT (extremes.largestCutDb, 0.0);
}

TEST_F (KelvoCliTarget, BadValuesAreRefusedNamingTheSettingAndTheProjectStaysAsItWas)
{
    const auto before = juce::File (project).loadFileAsString();
    const std::pair<juce::StringArray, const char*> refused[] = {
        { { "--cut", "-1" }, "limitCut" },
        { { "--boost", "-0.1", "--tilt", "-1" }, "limitBoost" },
        { { "--high-pass", "2000:lr:5" }, "highPassOrder" },
        { { "--low-pass", "1000:bw:9" }, "lowPassOrder" },
        { { "--low-pass", "24000:lr:4" }, "lowPassHz" },
        { { "--tilt", "-1@0" }, "tiltPivotHz" },
    };
    for (const auto& [options, key] : refused)
    {
        auto args = juce::StringArray { "target", project };
        args.addArray (options);
        const auto result = test::runCli (args);
        EXPECT_EQ (result.status, 1) << key;
        EXPECT_NE (result.err.find (std::string ("\"") + key + "\""), std::string::npos) << result.err;
        EXPECT_EQ (juce::File (project).loadFileAsString(), before) << key;
    }

    const juce::StringArray wrong[] = { { "--tilt" }, { "--bass", "3" }, { "--high-pass", "2000:xx:4" }, { "--edge", "many" },
                                        { "--high-pass", "100:lr:4", "--low-pass", "3000:bw:2" }, { "--target-phase", "linear" } };
    for (const auto& options : wrong)
    {
        auto args = juce::StringArray { "target", project };
        args.addArray (options);
        EXPECT_EQ (test::runCli (args).status, 2) << options.joinIntoString (" ");
        EXPECT_EQ (juce::File (project).loadFileAsString(), before);
    }
    EXPECT_EQ (test::runCli ({ "target", scratch.file ("missing.firProj").getFullPathName(), "--cut", "3" }).status, 1);
}

} // namespace
} // namespace kelvo
