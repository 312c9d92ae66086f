// kelvo-cli export in every format, normalised and for several sample rates,
// and kelvo-cli info, on the example project.
#include "CliRun.h"
#include "design/FilterSummary.h"
#include "design/Recalculate.h"
#include "io/CoefficientExport.h"
#include "io/ProjectFile.h"
#include "support/DirectResponse.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <numbers>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kelvo
{
namespace
{

using test::runCli;

const juce::File exampleProject =
    juce::File (KELVO_SOURCE_DIR).getChildFile ("examples/two_way_flat.firProj");

class KelvoCliExport : public ::testing::Test
{
protected:
    test::ScratchFolder scratch;

    juce::String path (const juce::String& name) const { return scratch.file (name).getFullPathName(); }

    juce::MemoryBlock bytesOf (const juce::String& name) const
    {
        juce::MemoryBlock bytes;
        scratch.file (name).loadFileAsData (bytes);
        return bytes;
    }

    // The example project with some of its settings replaced, as a file in
    // the scratch folder.
    juce::String exampleWith (const juce::String& name, double fs, juce::int64 nfft, bool minimumPhase = false) const
    {
        auto root = juce::JSON::parse (exampleProject.loadFileAsString());
        root.getDynamicObject()->setProperty ("fs", fs);
        root.getDynamicObject()->setProperty ("NFFT", nfft);
        root["FilterResponse"].getDynamicObject()->setProperty ("minimumPhase", minimumPhase);
        scratch.write (name, juce::JSON::toString (root));
        return path (name);
    }

    static DesignDocument designedExample()
    {
        DesignDocument design;
        EXPECT_FALSE (ProjectFile::load (design, exampleProject));
        recalculate (design);
        return design;
    }
};

std::vector<double> rawDoubles (const juce::MemoryBlock& bytes)
{
    std::vector<double> values;
    const auto* p = static_cast<const char*> (bytes.getData());
    for (std::size_t at = 0; at + 8 <= bytes.getSize(); at += 8)
        values.push_back (std::bit_cast<double> (juce::ByteOrder::littleEndianInt64 (p + at)));
    return values;
}

struct Wav
{
    double sampleRate = 0.0;
    juce::int64 length = 0;
    std::vector<double> samples;
};

Wav readWav (const juce::MemoryBlock& bytes)
{
    std::unique_ptr<juce::AudioFormatReader> reader (
        juce::WavAudioFormat().createReaderFor (new juce::MemoryInputStream (bytes, false), true));
    Wav wav;
    if (reader == nullptr)
        return wav;
    wav.sampleRate = reader->sampleRate;
    wav.length = reader->lengthInSamples;
    juce::AudioBuffer<float> buffer (1, static_cast<int> (wav.length));
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, false);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        wav.samples.push_back (buffer.getSample (0, i));
    return wav;
}

TEST_F (KelvoCliExport, TheExtensionOrFormatOptionChoosesTheFileFormat)
{
    const auto design = designedExample();
    const auto& h = design.filterResponse.coefficients;

    const struct
    {
        const char* out;
        const char* format; // empty: none given
        CoefficientFormat expected;
    } cases[] = {
        { "f.txt", "", CoefficientFormat::text },          { "f.coefficients", "", CoefficientFormat::text },
        { "f.wav", "", CoefficientFormat::wavFloat32 },    { "f.f32", "", CoefficientFormat::rawFloat32 },
        { "f.f64", "", CoefficientFormat::rawFloat64 },    { "g.txt", "wav24", CoefficientFormat::wavInt24 },
        { "g.wav", "wav16", CoefficientFormat::wavInt16 }, { "g.f32", "f64", CoefficientFormat::rawFloat64 },
        { "g.f64", "text", CoefficientFormat::text },      { "g.bin", "wav", CoefficientFormat::wavFloat32 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.out + juce::String (" ") + c.format);
        juce::StringArray args { "export", exampleProject.getFullPathName(), path (c.out) };
        if (*c.format != 0)
            args.addArray ({ "--format", c.format });

        const auto result = runCli (args);
        ASSERT_EQ (result.status, 0) << result.err;
        EXPECT_EQ (result.out + result.err, "");

        const auto expected = encodeFilter (h, design.fs, { c.expected, false, {}, false });
        ASSERT_TRUE (expected.ok());
        EXPECT_EQ (bytesOf (c.out), expected.value());
    }
}

TEST_F (KelvoCliExport, NormalisedFileHasZeroDecibelPeakGainAndTheProjectIsUnchanged)
{
    const auto projectBefore = exampleProject.loadFileAsString();

    ASSERT_EQ (runCli ({ "export", exampleProject.getFullPathName(), path ("plain.f64") }).status, 0);
    const auto result = runCli ({ "export", exampleProject.getFullPathName(), path ("normalised.f64"), "--normalise" });
    ASSERT_EQ (result.status, 0) << result.err;

    const auto plain = rawDoubles (bytesOf ("plain.f64"));
    const auto normalised = rawDoubles (bytesOf ("normalised.f64"));
    ASSERT_EQ (normalised.size(), 4096u);
    EXPECT_GT (summariseFilter (Matrix::row (plain), 48000.0, false).peakGainDb, 5.0); // the example boosts
    EXPECT_NEAR (summariseFilter (Matrix::row (normalised), 48000.0, false).peakGainDb, 0.0, 0.01);
    EXPECT_NEAR (normalised[1000] / plain[1000], normalised[1899] / plain[1899], 1e-12);
    EXPECT_EQ (exampleProject.loadFileAsString(), projectBefore);

    // At 44.1 kHz the example's largest coefficient lies beyond full scale:
    // refused as 24-bit integers unless normalised.
    const auto at44k = exampleWith ("at44k.firProj", 44100.0, 4096);
    const auto refused = runCli ({ "export", at44k, path ("clip.wav"), "--format", "wav24" });
    EXPECT_EQ (refused.status, 1);
    EXPECT_EQ (refused.err.rfind ("Exporting File: The filter's largest coefficient is 1.08", 0), 0u) << refused.err;
    EXPECT_NE (refused.err.find ("normalised to 0 dB peak gain"), std::string::npos) << refused.err;
    EXPECT_FALSE (scratch.file ("clip.wav").exists());

    ASSERT_EQ (runCli ({ "export", at44k, path ("fits.wav"), "--format", "wav24", "--normalise" }).status, 0);
    const auto wav = readWav (bytesOf ("fits.wav"));
    EXPECT_NEAR (summariseFilter (Matrix::row (wav.samples), 44100.0, false).peakGainDb, 0.0, 0.01);
}

TEST_F (KelvoCliExport, EachRatesFileIsTheExportOfTheProjectAtThatRateWithItsWindowsInTime)
{
    const auto result = runCli ({ "export", exampleProject.getFullPathName(), path ("filter.wav"), "--rates",
                                  "44100,48000,88200,96000,176400,192000" });
    ASSERT_EQ (result.status, 0) << result.err;
    EXPECT_EQ (result.out + result.err, "");

    // The example's windows (filter: Hann from sample -148, 4096 long; the
    // measurement's: 4096 long) kept in time, the filter window's start
    // from the filter's time zero at n/2.
    const struct
    {
        int rate;
        juce::int64 nfft, windowLength;
        int windowShift;
    } cases[] = {
        { 44100, 4096, 3763, 30 },     { 48000, 4096, 4096, -148 },     { 88200, 8192, 7526, 61 },
        { 96000, 8192, 8192, -296 },   { 176400, 16384, 15053, 122 },   { 192000, 16384, 16384, -592 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        const auto name = "filter_" + juce::String (c.rate) + ".wav";
        const auto wav = readWav (bytesOf (name));
        EXPECT_EQ (wav.sampleRate, c.rate);
        EXPECT_EQ (wav.length, c.nfft);

        auto root = juce::JSON::parse (exampleProject.loadFileAsString());
        root.getDynamicObject()->setProperty ("fs", c.rate);
        root.getDynamicObject()->setProperty ("NFFT", c.nfft);
        root["Input Data"].getDynamicObject()->setProperty ("windowLength", c.windowLength);
        root["FilterResponse"].getDynamicObject()->setProperty ("windowLength", c.windowLength);
        root["FilterResponse"].getDynamicObject()->setProperty ("windowShift", c.windowShift);
        scratch.write ("at.firProj", juce::JSON::toString (root));
        ASSERT_EQ (runCli ({ "export", path ("at.firProj"), path ("reference.wav") }).status, 0);
        EXPECT_EQ (bytesOf (name), bytesOf ("reference.wav"));
    }
    EXPECT_EQ (scratch.fileNames().size(), 6 + 2);
}

// The command of the manual's "sh" examples that exports for several rates,
// continuation lines joined, split into its words.
juce::StringArray manualsRatesExample()
{
    const auto manual = juce::File (KELVO_SOURCE_DIR "/docs/manual.md").loadFileAsString();
    const auto joined = manual.replace ("\\\n", " ");
    for (const auto& line : juce::StringArray::fromLines (joined))
        if (line.startsWith ("kelvo-cli export examples/") && line.contains ("--rates"))
            return juce::StringArray::fromTokens (line, " ", {});
    return {};
}

// The manual's example, run as it is written in a folder holding the example
// project: one normalised file per rate, each doing what the design does.
TEST_F (KelvoCliExport, TheManualsRatesExampleWritesFiltersThatDoWhatTheDesignDoes)
{
    auto words = manualsRatesExample();
    ASSERT_FALSE (words.isEmpty()) << "no --rates example in the manual";
    words.removeEmptyStrings();
    ASSERT_EQ (words[0], "kelvo-cli");
    words.remove (0);
    ASSERT_TRUE (scratch.file (words[1]).getParentDirectory().createDirectory());
    ASSERT_TRUE (exampleProject.copyFileTo (scratch.file (words[1])));

    const auto previous = juce::File::getCurrentWorkingDirectory();
    scratch.file ({}).setAsCurrentWorkingDirectory();
    const auto result = runCli (words);
    previous.setAsCurrentWorkingDirectory();
    ASSERT_EQ (result.status, 0) << result.err;

    const auto design = designedExample();
    const auto reference = normalisedToPeakGain (design.filterResponse.coefficients);
    const auto rates = words[words.indexOf ("--rates") + 1];
    ASSERT_EQ (rates, "44100,48000,88200,96000,176400,192000");
    for (const auto& rate : juce::StringArray::fromTokens (rates, ",", {}))
    {
        SCOPED_TRACE (rate);
        const auto wav = readWav (bytesOf (juce::File (words[2]).getFileNameWithoutExtension() + "_" + rate + ".wav"));
        ASSERT_EQ (wav.sampleRate, rate.getDoubleValue());
        for (const double f : test::comparedFrequencies())
            EXPECT_NEAR (test::directLevelDb (wav.samples, wav.sampleRate, f),
                         test::directLevelDb (reference, design.fs, f), 2.0) << f << " Hz";
        EXPECT_NEAR (summariseFilter (Matrix::row (wav.samples), wav.sampleRate, false).peakGainDb, 0.0, 0.01);
    }
}

TEST_F (KelvoCliExport, ARateThatIsRefusedLeavesEveryRateUnwritten)
{
    // 48 kHz fits 16-bit integers, 44.1 kHz does not: nothing is written.
    const auto result = runCli ({ "export", exampleProject.getFullPathName(), path ("filter.wav"), "--rates",
                                  "48000,44100", "--format", "wav16" });
    EXPECT_EQ (result.status, 1);
    EXPECT_EQ (result.err.rfind ("Exporting File: At 44100 Hz: The filter's largest coefficient is 1.08", 0), 0u)
        << result.err;
    EXPECT_TRUE (scratch.fileNames().isEmpty());
}

// Forty +60 dB sections (the largest gain a section may have) give
// coefficients beyond the range of floats: the 32-bit float formats refuse
// them and write nothing; 64-bit floats, and the filter normalised, are
// written.
TEST_F (KelvoCliExport, ADesignBeyondTheRangeOfFloatsIsRefusedInTheFloatFormats)
{
    auto root = juce::JSON::parse (exampleProject.loadFileAsString());
    auto* filter = root["FilterResponse"].getDynamicObject();
    constexpr int sections = 40;
    const auto repeated = [] (const juce::var& v)
    {
        juce::Array<juce::var> values;
        values.insertMultiple (0, v, sections);
        return values;
    };
    filter->setProperty ("numIIRs", sections);
    filter->setProperty ("type", repeated (6)); // peaking
    filter->setProperty ("gain", repeated (60.0));
    filter->setProperty ("freq", repeated (1000.0));
    filter->setProperty ("q", repeated (1.0));
    scratch.write ("loud.firProj", juce::JSON::toString (root));

    for (const char* name : { "filter.wav", "filter.f32" })
    {
        SCOPED_TRACE (name);
        const auto result = runCli ({ "export", path ("loud.firProj"), path (name) });
        EXPECT_EQ (result.status, 1);
        EXPECT_EQ (result.err.rfind ("Exporting File: The filter's largest coefficient is ", 0), 0u) << result.err;
        EXPECT_NE (result.err.find ("beyond the range of 32-bit floats"), std::string::npos) << result.err;
        EXPECT_FALSE (scratch.file (name).exists());
    }

    const auto doubles = runCli ({ "export", path ("loud.firProj"), path ("filter.f64") });
    EXPECT_EQ (doubles.status, 0) << doubles.err;
    const auto values = rawDoubles (bytesOf ("filter.f64"));
    ASSERT_FALSE (values.empty());
    EXPECT_GT (*std::max_element (values.begin(), values.end()), std::numeric_limits<float>::max());

    const auto normalised = runCli ({ "export", path ("loud.firProj"), path ("normalised.wav"), "--normalise" });
    EXPECT_EQ (normalised.status, 0) << normalised.err;
    const auto wav = readWav (bytesOf ("normalised.wav"));
    ASSERT_EQ (wav.samples.size(), values.size());
    EXPECT_TRUE (std::all_of (wav.samples.begin(), wav.samples.end(), [] (double v) { return std::isfinite (v); }));
}

// The group delay at f from the phase summed term by term, differentiated
// over +-0.01 Hz, in ms.
double groupDelayMsByPhase (const std::vector<double>& h, double f, double fs)
{
    const auto phase = [&] (double at)
    {
        std::complex<long double> sum = 0.0L;
        for (std::size_t n = 0; n < h.size(); ++n)
            sum += static_cast<long double> (h[n])
                   * std::polar (1.0L, -2.0L * std::numbers::pi_v<long double> * at / fs * static_cast<long double> (n));
        return std::arg (sum);
    };
    auto dphi = phase (f + 0.01) - phase (f - 0.01);
    if (dphi > std::numbers::pi_v<long double>) dphi -= 2.0L * std::numbers::pi_v<long double>;
    if (dphi < -std::numbers::pi_v<long double>) dphi += 2.0L * std::numbers::pi_v<long double>;
    return static_cast<double> (-dphi / (2.0L * std::numbers::pi_v<long double> * 0.02L) * 1000.0L);
}

TEST_F (KelvoCliExport, InfoAgreesWithTheResponseComputedTermByTerm)
{
    for (const bool minimumPhase : { false, true })
    {
        SCOPED_TRACE (minimumPhase ? "minimum phase" : "ordinary");
        const auto project = exampleWith ("small.firProj", 44100.0, 1024, minimumPhase);
        ASSERT_EQ (runCli ({ "export", project, path ("small.f64") }).status, 0);
        const auto h = rawDoubles (bytesOf ("small.f64"));
        ASSERT_EQ (h.size(), 1024u);

        const auto json = runCli ({ "info", project, "--json" });
        ASSERT_EQ (json.status, 0) << json.err;
        const auto info = juce::JSON::parse (json.out);
        ASSERT_NE (info.getDynamicObject(), nullptr) << json.out;

        juce::StringArray keys;
        for (const auto& p : info.getDynamicObject()->getProperties())
            keys.add (p.name.toString());
        EXPECT_EQ (keys, (juce::StringArray { "sampleRate", "taps", "peakGainDb", "peakGainHz", "dcGainDb",
                                              "maxAbsCoefficient", "peakSample", "peakMs", "latencySamples",
                                              "latencyMs", "groupDelayMs1k", "minimumPhase",
                                              "windowLossDb", "largestBoostDb", "largestBoostHz", "largestCutDb",
                                              "largestCutHz" }));

        const std::size_t grid = 4096;
        const auto direct = test::directMagnitudes (h, grid);
        const auto peak = test::directPeak (h, grid);
        std::size_t largest = 0;
        for (std::size_t n = 0; n < h.size(); ++n)
            if (std::abs (h[n]) > std::abs (h[largest]))
                largest = n;

        EXPECT_EQ (static_cast<double> (info["sampleRate"]), 44100.0);
        EXPECT_EQ (static_cast<int> (info["taps"]), 1024);
        EXPECT_NEAR (static_cast<double> (info["peakGainDb"]), 20.0 * std::log10 (peak.magnitude), 1e-9);
        const double bin = static_cast<double> (info["peakGainHz"]) / 44100.0 * grid;
        EXPECT_NEAR (direct[static_cast<std::size_t> (std::lround (bin))], peak.magnitude, 1e-9 * peak.magnitude);
        EXPECT_NEAR (static_cast<double> (info["dcGainDb"]), 20.0 * std::log10 (direct[0]), 1e-9);
        EXPECT_NEAR (static_cast<double> (info["maxAbsCoefficient"]), std::abs (h[largest]), 1e-14);
        EXPECT_EQ (static_cast<int> (info["peakSample"]), static_cast<int> (largest));
        EXPECT_NEAR (static_cast<double> (info["peakMs"]), static_cast<double> (largest) / 44.1, 1e-9);
        EXPECT_EQ (static_cast<bool> (info["minimumPhase"]), minimumPhase);
        EXPECT_EQ (static_cast<int> (info["latencySamples"]), static_cast<int> (largest));
        EXPECT_NEAR (static_cast<double> (info["latencyMs"]), static_cast<double> (largest) / 44.1, 1e-9);
        EXPECT_NEAR (static_cast<double> (info["groupDelayMs1k"]), groupDelayMsByPhase (h, 1000.0, 44100.0), 0.01);
        if (minimumPhase)
        {
            EXPECT_LT (static_cast<double> (info["latencyMs"]), 0.5);
            EXPECT_LT (std::abs (static_cast<double> (info["groupDelayMs1k"])), 1.0);
        }

        // The text form shows the same figures, rounded.
        const auto text = runCli ({ "info", project });
        ASSERT_EQ (text.status, 0) << text.err;
        const auto db = static_cast<double> (info["peakGainDb"]);
        for (const auto& line : juce::StringArray { "Sample rate:         44100.0 Hz",
                                  "Taps:                1024",
                                  "Peak gain:           " + juce::String (db > 0 ? "+" : "") + juce::String (db, 2)
                                      + " dB at " + juce::String (static_cast<double> (info["peakGainHz"]), 1) + " Hz",
                                  "Its position:        sample " + juce::String (static_cast<int> (largest)) + ", "
                                      + juce::String (static_cast<double> (largest) / 44.1, 2) + " ms",
                                  juce::String ("Minimum phase:       ") + (minimumPhase ? "yes" : "no") })
            EXPECT_NE (text.out.find ((line + "\n").toStdString()), std::string::npos) << line << "\n" << text.out;
    }
}

// A project whose filter window misses the filter (the example's window, in
// samples, kept at 65536 taps: it ends long before the main peak at n/2).
TEST_F (KelvoCliExport, InfoSaysHowMuchOfTheFilterTheWindowRemoves)
{
    const struct
    {
        const char* what;
        juce::String project;
        double lowest, highest;   // dB
    } cases[] = {
        { "the example", exampleProject.getFullPathName(), 0.0, 0.1 },
        { "its window at 65536 taps", exampleWith ("long.firProj", 48000.0, 65536), 20.0, 200.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DesignDocument design;
        ASSERT_FALSE (ProjectFile::load (design, juce::File (c.project)));
        recalculate (design);
        const double expected = windowLossDb (design.filterResponse);
        EXPECT_GT (expected, c.lowest);
        EXPECT_LT (expected, c.highest);

        const auto json = runCli ({ "info", c.project, "--json" });
        ASSERT_EQ (json.status, 0) << json.err;
        EXPECT_NEAR (static_cast<double> (juce::JSON::parse (json.out)["windowLossDb"]), expected, 1e-9 * expected);

        const auto text = runCli ({ "info", c.project });
        const auto line = "Window removes:      " + juce::String (expected, 2) + " dB of the filter's energy\n";
        EXPECT_NE (text.out.find (line.toStdString()), std::string::npos) << text.out;
    }
}

TEST_F (KelvoCliExport, WrongArgumentsAreUsageErrors)
{
    const auto project = exampleProject.getFullPathName();
    const juce::StringArray cases[] = {
        { "export", project, path ("o"), "--format", "mp3" }, { "export", project, path ("o"), "--format" },
        { "export", project, path ("o"), "--rates", "44.1k" }, { "export", project, path ("o"), "--rates" },
        { "export", project, path ("o"), "--normalize" },     { "export", project, path ("o"), path ("p") },
        { "info" }, { "info", project, project }, { "info", project, "--xml" },
    };
    for (const auto& args : cases)
    {
        const auto result = runCli (args);
        EXPECT_EQ (result.status, 2) << args.joinIntoString (" ");
        EXPECT_NE (result.err.find ("--help'"), std::string::npos) << result.err;
    }
    EXPECT_TRUE (scratch.fileNames().isEmpty());

    const auto help = runCli ({ "--help" });
    for (const auto* word : { "export PROJECT OUT", "--format", "wav24", "--normalise", "--rates", "filter_44100.wav",
                              "info PROJECT [--json]" })
        EXPECT_NE (help.out.find (word), std::string::npos) << word;

    const auto infoHelp = runCli ({ "info", "--help" });
    EXPECT_EQ (infoHelp.status, 0);
    for (const auto* key : { "sampleRate", "peakGainDb", "maxAbsCoefficient", "minimumPhase" })
        EXPECT_NE (infoHelp.out.find (key), std::string::npos) << key;
}

} // namespace
} // namespace kelvo
