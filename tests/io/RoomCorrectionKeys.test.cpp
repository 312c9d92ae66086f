// The room settings in the project file: written and read back, absent in
// older projects (which design bit for bit as before), refused when bad; and
// an additional measurement added from a file.
#include "io/AdditionalMeasurementImport.h"
#include "io/ProjectFile.h"
#include "io/ResampleMeasurement.h"
#include "numeric/Operations.h"

#include "design/Recalculate.h"
#include "support/IoFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace kelvo
{
namespace
{

using test::ScratchFolder;

juce::File project (const char* name)
{
    // Paths resolve against KELVO_SOURCE_DIR, so the checked-in example projects are found
    // whatever the working directory is.
    return juce::File (KELVO_SOURCE_DIR).getChildFile (name);
}

// FNV-1a of the coefficients' bytes.
std::uint64_t fingerprint (const Matrix& m)
{
    // The hash covers the raw bytes of each double in order. Any changed bit, such as 0.0 against
    // -0.0, or any change of order alters the result.
    std::uint64_t h = 1469598103934665603ull;
    const auto* p = reinterpret_cast<const unsigned char*> (m.data());
    for (std::size_t i = 0; i < m.size() * sizeof (double); ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

bool sameValues (const Matrix& a, const Matrix& b)
{
    // Sizes are compared first so that memcmp stays in bounds. The byte comparison is stricter
    // than ==, so -0.0 differs from 0.0 while identical NaNs match.
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (double)) == 0;
}

// Projects written before the room settings existed give the coefficients
// they gave then (fingerprints taken with the code before the room settings),
// and again after a save that writes the new keys at their defaults.
TEST (RoomCorrectionKeys, ProjectsWithoutTheKeysDesignAsBefore)
{
    const std::pair<const char*, std::uint64_t> projects[] {
        { "examples/two_way_flat.firProj", 0x22fb8052aa0d34a8ull },
        { "tests/data/two_way_96k_65536.firProj", 0x604e99c8c22ddea5ull },
    };
    ScratchFolder scratch;
    for (const auto& [name, expected] : projects)
    {
        SCOPED_TRACE (name);
        DesignDocument design;
        // load, save and read return a failure on error and nothing on success, so ASSERT_FALSE
        // means the call succeeded.
        ASSERT_FALSE (ProjectFile::load (design, project (name)));
        const auto& room = design.inputData.room;
        // Absent keys give no smoothing, no frequency-dependent window cycles and no additional
        // measurements.
        EXPECT_EQ (room.smoothing, Smoothing::none);
        EXPECT_EQ (room.fdwCycles, 0.0);
        EXPECT_TRUE (room.additionalMeasurements.empty());
        recalculate (design);
        EXPECT_EQ (fingerprint (design.filterResponse.coefficients), expected);

        const auto saved = scratch.file ("saved.firProj");
        ASSERT_FALSE (ProjectFile::save (design, saved));
        // The check matches the writer's exact spacing, so it shows the default is written out
        // rather than omitted.
        EXPECT_TRUE (saved.loadFileAsString().contains ("\"smoothing\": 0"));
        DesignDocument again;
        ASSERT_FALSE (ProjectFile::load (again, saved));
        recalculate (again);
        EXPECT_EQ (fingerprint (again.filterResponse.coefficients), expected);
    }
}

TEST (RoomCorrectionKeys, SettingsAndMeasurementsReadBack)
{
    DesignDocument design;
    ASSERT_FALSE (ProjectFile::load (design, project ("examples/two_way_flat.firProj")));
    auto& room = design.inputData.room;
    // Every room setting is moved off its default, so any key that is lost on writing or reading
    // shows up below.
    room.smoothing = Smoothing::fractionalOctave;
    room.smoothingOctaves = 12;
    room.fdwCycles = 7.5;
    room.fdwCyclesHigh = 1.0 / 3.0;
    room.averaging = Averaging::vector;
    room.weight = 0.25;
    for (const double weight : { 1.5, 0.0 })
    {
        AdditionalMeasurement m;
        // The embedded double quotes test escaping in the project text. std::to_string (1.5) gives
        // "1.500000".
        m.fileName = "position \"" + std::to_string (weight) + "\".txt";
        // One measurement is ordinary and one minimum phase, and their magnitudes are scaled by
        // 2.5 and 1.0 so the two differ.
        m.minimumPhase = weight == 0.0;
        m.fi = design.inputData.fi;
        m.mag_i = design.inputData.mag_i * (1.0 + weight);
        m.phi_i = design.inputData.phi_i;
        m.weight = weight;
        room.additionalMeasurements.push_back (m);
    }
    resampleMeasurement (design);
    // recalculate fills filterResponse, whose fingerprint the copy read back must reproduce.
    recalculate (design);

    DesignDocument loaded;
    // The round trip goes through toText and read in memory. The file name is passed only as the
    // name read reports.
    ASSERT_FALSE (ProjectFile::read (loaded, ProjectFile::toText (design), "x.firProj"));
    const auto& back = loaded.inputData.room;
    EXPECT_EQ (back.smoothing, room.smoothing);
    EXPECT_EQ (back.smoothingOctaves, room.smoothingOctaves);
    EXPECT_EQ (back.fdwCycles, room.fdwCycles);
    EXPECT_EQ (back.fdwCyclesHigh, room.fdwCyclesHigh);
    EXPECT_EQ (back.averaging, room.averaging);
    EXPECT_EQ (back.weight, room.weight);
    ASSERT_EQ (back.additionalMeasurements.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        const auto &a = back.additionalMeasurements[i], &b = room.additionalMeasurements[i];
        EXPECT_EQ (a.fileName, b.fileName);
        EXPECT_EQ (a.minimumPhase, b.minimumPhase);
        EXPECT_EQ (a.weight, b.weight);
        // Byte comparison requires the text to carry every double at full precision.
        EXPECT_TRUE (sameValues (a.mag_i, b.mag_i));
        EXPECT_TRUE (sameValues (a.impulseResponse, b.impulseResponse));
    }
    recalculate (loaded);
    EXPECT_EQ (fingerprint (loaded.filterResponse.coefficients), fingerprint (design.filterResponse.coefficients));
}

// Each bad value is refused naming its key; the design keeps its state.
TEST (RoomCorrectionKeys, BadValuesAreRefusedNamingTheKey)
{
    // Three consistent points, reused by the measurement cases that must fail only on their
    // weight.
    const std::string points = R"("fi": [0, 1000, 2000], "mag_i": [1, 1, 1], "phi_i": [0, 0, 0])";
    // Each fragment pairs a bad value with the key its failure must quote. The cases cover a wrong
    // type, a value out of range, a non-integer, null, and arrays of unequal length (two fi
    // against one mag_i).
    const std::pair<std::string, const char*> cases[] {
        { R"("smoothing": "1")", "smoothing" },          { R"("smoothing": -1)", "smoothing" },
        { R"("smoothing": 4)", "smoothing" },            { R"("smoothing": 1.5)", "smoothing" },
        { R"("smoothing": true)", "smoothing" },         { R"("smoothingOctaves": 5)", "smoothingOctaves" },
        { R"("smoothingOctaves": "6")", "smoothingOctaves" },
        { R"("fdwCycles": -1)", "fdwCycles" },           { R"("fdwCycles": "15")", "fdwCycles" },
        { R"("fdwCycles": null)", "fdwCycles" },         { R"("fdwCyclesHigh": -0.5)", "fdwCyclesHigh" },
        { R"("averaging": 0)", "averaging" },            { R"("averaging": 4)", "averaging" },
        { R"("weight": -1)", "weight" },                 { R"("weight": "one")", "weight" },
        { R"("additionalMeasurements": {})", "additionalMeasurements" },
        { R"("additionalMeasurements": [1])", "additionalMeasurements" },
        { R"("additionalMeasurements": [{"fi": [1, 2], "mag_i": [1], "phi_i": [0, 0]}])", "additionalMeasurements" },
        { R"("additionalMeasurements": [{)" + points + R"(, "weight": -2}])", "additionalMeasurements" },
        { R"("additionalMeasurements": [{)" + points + R"(, "weight": "heavy"}])", "additionalMeasurements" },
    };

    const auto text = [] (const std::string& keys) {
        // A minimal project whose Input Data carries refLevel 80, with the case's keys added after
        // it.
        return R"({"Kelvo Version": "1.0.0", "fs": 48000, "NFFT": 4096, "Input Data": {"refLevel": 80, )" + keys
             + "}}";
    };

    DesignDocument design;
    // 77 differs from the file's 80, so the check at the end of the loop shows that a refused read
    // changed nothing.
    design.inputData.refLevel = 77.0;
    for (const auto& [keys, key] : cases)
    {
        SCOPED_TRACE (keys);
        const auto failure = ProjectFile::read (design, text (keys), "bad.firProj");
        ASSERT_TRUE (failure);
        EXPECT_EQ (failure->title, "Opening File");
        EXPECT_TRUE (failure->text.contains ("\"" + juce::String (key) + "\"")) << failure->text;
        EXPECT_EQ (design.inputData.refLevel, 77.0);
    }

    // Weights of 0 for every measurement leave nothing to average.
    for (const auto& keys : { std::string (R"("weight": 0)"),
                              R"("weight": 0, "additionalMeasurements": [{)" + points + R"(, "weight": 0}])" })
    {
        // A zero main weight with no additional measurement, or with only zero-weighted ones, is
        // refused with text naming "weight 0".
        const auto failure = ProjectFile::read (design, text (keys), "bad.firProj");
        ASSERT_TRUE (failure) << keys;
        EXPECT_TRUE (failure->text.contains ("weight 0")) << failure->text;
    }
    // An additional measurement without a weight key keeps a non-zero weight, so this project is
    // accepted.
    const auto good = ProjectFile::read (design, text (R"("weight": 0, "additionalMeasurements": [{)" + points + "}]"),
                                         "good.firProj");
    // The streamed message is built only when the expectation fails, that is, when good holds a
    // failure, so good->text is never reached on success.
    EXPECT_FALSE (good) << good->text;
}

TEST (RoomCorrectionKeys, AddedMeasurementsAreResampledAndRefusedOnesChangeNothing)
{
    DesignDocument design;
    ASSERT_FALSE (ProjectFile::load (design, project ("examples/two_way_flat.firProj")));
    const auto settings = ImportSettings::forMeasurement();
    const auto path = project ("examples/two_way_measurement.txt").getFullPathName();

    // A successful add appends one measurement with the full path as its name, a weight of 1 and
    // an impulse response nfft samples long.
    ASSERT_FALSE (addMeasurementFile (design, path, settings));
    ASSERT_EQ (design.inputData.room.additionalMeasurements.size(), 1u);
    const auto& added = design.inputData.room.additionalMeasurements[0];
    EXPECT_EQ (added.fileName, path.toStdString());
    EXPECT_EQ (added.weight, 1.0);
    EXPECT_EQ (added.impulseResponse.size(), design.nfft);

    // The whole project text is kept, so a refused file must leave every key unchanged, not only
    // the measurement count.
    const auto before = ProjectFile::toText (design);
    ScratchFolder scratch;
    const auto garbage = scratch.write ("garbage.txt", std::string ("no numbers here\n"));
    // A file without numbers and a path that does not exist must both be refused.
    for (const auto& bad : { garbage.getFullPathName(), scratch.file ("missing.txt").getFullPathName() })
    {
        EXPECT_TRUE (addMeasurementFile (design, bad, settings)) << bad;
        EXPECT_EQ (ProjectFile::toText (design), before);
    }
}

} // namespace
} // namespace kelvo
