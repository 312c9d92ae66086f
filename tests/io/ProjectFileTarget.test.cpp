// The target's limits, shapes and soft edges in the project file: older
// projects keep their one limit, new keys are optional, bad values refused.
#include "io/ProjectFile.h"

#include "design/Recalculate.h"
#include "io/CoefficientFile.h"
#include "support/IoFixtures.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

juce::String projectWithTarget (const juce::String& targetKeys)
{
    return "{ \"Kelvo Version\": \"1.0.0\", \"fs\": 48000, \"NFFT\": 4096, \"TargetResponse\": { \"targetMagnitude\": 2"
           + targetKeys + " } }";
}

TEST (ProjectFileTarget, AnOlderProjectKeepsItsOneLimitAndSavesItSo)
{
    DesignDocument design;
    ASSERT_FALSE (ProjectFile::read (design, projectWithTarget (", \"limitBoostCut\": -5"), "old.firProj"));
    const auto& t = design.targetResponse;
    EXPECT_TRUE (t.singleLimit);
    EXPECT_EQ (t.limitBoostCut, -5.0);
    EXPECT_EQ (t.limitBoost, -5.0);
    EXPECT_EQ (t.limitCut, -5.0);
    EXPECT_TRUE (t.shapes == TargetShapes());
    EXPECT_EQ (t.edgeOctaves, 0.0);

    // Saved, it still has the one limit, and designs as it did.
    const auto text = ProjectFile::toText (design);
    EXPECT_TRUE (text.contains ("\"limitBoostCut\": -5"));
    EXPECT_FALSE (text.contains ("\"limitBoost\""));
    EXPECT_FALSE (text.contains ("\"limitCut\""));
    DesignDocument again;
    ASSERT_FALSE (ProjectFile::read (again, text, "old.firProj"));
    test::expectSameSettings (again, design);
}

TEST (ProjectFileTarget, NewKeysAreReadAndMissingOnesKeepTheirDefaults)
{
    DesignDocument design;
    ASSERT_FALSE (ProjectFile::read (design,
                                     projectWithTarget (", \"limitCut\": 15, \"tiltDbPerOctave\": -0.5, \"highPassHz\": 2000, "
                                                        "\"highPassOrder\": 3, \"crossoverType\": 2, \"edgeOctaves\": 1.5"),
                                     "new.firProj"));
    const auto& t = design.targetResponse;
    EXPECT_FALSE (t.singleLimit);
    EXPECT_EQ (t.limitBoost, 12.0); // missing: its default
    EXPECT_EQ (t.limitCut, 15.0);
    EXPECT_EQ (t.shapes.tiltDbPerOctave, -0.5);
    EXPECT_EQ (t.shapes.tiltPivotHz, 1000.0);
    EXPECT_EQ (t.shapes.bassShelfDb, 0.0);
    EXPECT_EQ (t.shapes.highPassHz, 2000.0);
    EXPECT_EQ (t.shapes.highPassOrder, 3);
    EXPECT_EQ (t.shapes.lowPassHz, 0.0);
    EXPECT_EQ (t.shapes.crossoverType, CrossoverType::butterworth);
    EXPECT_EQ (t.edgeOctaves, 1.5);
}

// A project made without the new keys designs exactly as one in which they
// hold their defaults (as a new design saves them).
TEST (ProjectFileTarget, DefaultsOfTheNewKeysDesignLikeAProjectWithoutThem)
{
    const auto project = test::testData ("two_way_96k_65536.firProj").loadFileAsString();
    ASSERT_TRUE (project.contains ("\"limitBoostCut\": 12,"));
    DesignDocument old, saved;
    ASSERT_FALSE (ProjectFile::read (old, project, "p.firProj"));
    ASSERT_FALSE (ProjectFile::read (saved, project.replace ("\"limitBoostCut\": 12,", "\"limitBoost\": 12, \"limitCut\": 12, "
                                                             "\"tiltDbPerOctave\": 0, \"highPassHz\": 0, \"edgeOctaves\": 0,"),
                                     "p.firProj"));
    EXPECT_TRUE (old.targetResponse.singleLimit);
    EXPECT_FALSE (saved.targetResponse.singleLimit);
    recalculate (old);
    recalculate (saved);
    EXPECT_EQ (coefficientText (old.filterResponse.coefficients), coefficientText (saved.filterResponse.coefficients));
}

TEST (ProjectFileTarget, ValuesOutOfRangeAreRefusedNamingTheSetting)
{
    const std::pair<const char*, const char*> cases[] = {
        { ", \"limitBoost\": -1", "limitBoost" },
        { ", \"limitBoost\": 3, \"limitCut\": -3", "limitCut" },
        { ", \"highPassHz\": 1000, \"highPassOrder\": 5", "highPassOrder" },
        { ", \"crossoverType\": 2, \"lowPassOrder\": 0", "lowPassOrder" },
        { ", \"lowPassHz\": 24000", "lowPassHz" },
        { ", \"highPassHz\": 96000", "highPassHz" },
        { ", \"tiltDbPerOctave\": -1, \"tiltPivotHz\": 0", "tiltPivotHz" },
        { ", \"crossoverType\": 0", "crossoverType" },
        { ", \"edgeOctaves\": -2", "edgeOctaves" },
    };
    for (const auto& [keys, named] : cases)
    {
        DesignDocument design;
        design.targetResponse.limitCut = 7.0; // what the design had before
        const auto failure = ProjectFile::read (design, projectWithTarget (keys), "bad.firProj");
        ASSERT_TRUE (failure.has_value()) << keys;
        EXPECT_EQ (failure->title, "Opening File");
        EXPECT_TRUE (failure->text.contains (juce::String ("\"") + named + "\"")) << failure->text;
        EXPECT_EQ (design.targetResponse.limitCut, 7.0) << keys;
    }
}

} // namespace
} // namespace kelvo
