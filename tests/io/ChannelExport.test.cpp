// The export of a project of channels: one WAV channel per project channel,
// each the channel's own filter delayed by its alignment delay, one gain for
// all, split files with safe names, and refusals that write nothing.
#include "io/ChannelExport.h"

#include "design/FilterSummary.h"
#include "design/Recalculate.h"
#include "io/CoefficientExport.h"
#include "io/SampleRateVariants.h"
#include "support/DesignFixtures.h"
#include "support/IoFixtures.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

using test::ScratchFolder;

constexpr std::uint64_t taps = 2048;

// A channel measuring a system that arrives after delayMs at levelDb, its
// magnitude corrected to a flat target at 80 dB; the filter window (the
// middle half) leaves room for a delay.
ProjectChannel channelArriving (const std::string& name, double delayMs, double levelDb)
{
    auto design = test::designAt (taps);
    test::KnownSystem system;
    system.sections = { { IirType::peakingEq, 900.0, 1.5, 5.0 } };
    system.delaySeconds = delayMs / 1000.0;
    system.levelDb = levelDb;
    test::storeMeasurement (design, system, false, 400);
    design.targetResponse.targetMagnitude = TargetMagnitude::flat;
    design.filterResponse.windowType = WindowType::hann;
    design.filterResponse.windowLength = taps / 2;
    design.filterResponse.windowShift = static_cast<std::int32_t> (taps / 4);
    return { name, std::move (design) };
}

Project stereoAndSub()
{
    Project project;
    project.channels = { channelArriving ("Left", 1.0, 80.0), channelArriving ("Right", 2.0, 77.0),
                         channelArriving ("Sub/LFE", 0.5, 83.0) };
    return project;
}

std::vector<std::vector<float>> wavChannels (const juce::MemoryBlock& bytes, double* sampleRate = nullptr)
{
    std::unique_ptr<juce::AudioFormatReader> reader (
        juce::WavAudioFormat().createReaderFor (new juce::MemoryInputStream (bytes, false), true));
    if (reader == nullptr)
        return {};
    if (sampleRate != nullptr)
        *sampleRate = reader->sampleRate;
    juce::AudioBuffer<float> buffer (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    std::vector<std::vector<float>> channels;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        channels.emplace_back (buffer.getReadPointer (c), buffer.getReadPointer (c) + buffer.getNumSamples());
    return channels;
}

ChannelExportRequest request (ExportOptions options, bool split = false, std::optional<std::string> channel = {},
                              std::vector<double> rates = {})
{
    return { options, split, std::move (channel), std::move (rates) };
}

// The one-channel export of the channel's own design, without any delay.
std::vector<float> aloneExport (const DesignDocument& design, const ExportOptions& options)
{
    auto alone = design;
    recalculate (alone);
    const auto bytes = encodeFilter (alone.filterResponse.coefficients, alone.fs, options);
    EXPECT_TRUE (bytes.ok());
    return wavChannels (bytes.value()).front();
}

TEST (ChannelExport, EachWavChannelIsTheChannelsOwnExportShiftedByItsDelay)
{
    const auto project = stereoAndSub();
    const ExportOptions options { CoefficientFormat::wavFloat32, false };
    const auto files = encodeChannels (project, request (options), juce::File ("/tmp/system.wav"));
    ASSERT_TRUE (files.ok());
    ASSERT_EQ (files.value().size(), 1u);
    EXPECT_EQ (files.value().front().file, juce::File ("/tmp/system.wav"));

    double rate = 0.0;
    const auto wav = wavChannels (files.value().front().bytes, &rate);
    ASSERT_EQ (wav.size(), 3u);
    EXPECT_EQ (rate, 48000.0);

    // Right arrives last: Left waits 1 ms, the sub 1.5 ms (48 and 72 samples).
    const std::size_t expectedDelays[] = { 48, 0, 72 };
    for (std::size_t c = 0; c < 3; ++c)
    {
        const auto alone = aloneExport (project.channels[c].design, options);
        ASSERT_EQ (wav[c].size(), alone.size());

        std::size_t delay = 0;
        while (delay < alone.size() && wav[c][delay] == 0.0f)
            ++delay;
        std::size_t aloneStart = 0;
        while (aloneStart < alone.size() && alone[aloneStart] == 0.0f)
            ++aloneStart;
        delay -= aloneStart;
        EXPECT_NEAR (static_cast<double> (delay), static_cast<double> (expectedDelays[c]), 1.0) << c;

        for (std::size_t k = 0; k < alone.size(); ++k)
            ASSERT_EQ (wav[c][k], k < delay ? 0.0f : alone[k - delay]) << c << " at " << k;
    }
}

TEST (ChannelExport, OneGainNormalisesEveryChannelSoTheyKeepTheirBalance)
{
    const auto project = stereoAndSub();
    const ExportOptions plain { CoefficientFormat::wavFloat32, false };
    const ExportOptions normalised { CoefficientFormat::wavFloat32, true };
    const auto before = wavChannels (encodeChannels (project, request (plain), juce::File ("/tmp/a.wav")).value().front().bytes);
    const auto after = wavChannels (encodeChannels (project, request (normalised), juce::File ("/tmp/a.wav")).value().front().bytes);
    ASSERT_EQ (after.size(), 3u);

    std::vector<double> peaksDb, gains;
    for (std::size_t c = 0; c < 3; ++c)
    {
        const auto largest = static_cast<std::size_t> (
            std::max_element (before[c].begin(), before[c].end(), [] (float a, float b) { return std::abs (a) < std::abs (b); })
            - before[c].begin());
        gains.push_back (static_cast<double> (after[c][largest]) / static_cast<double> (before[c][largest]));
        Matrix m (1, after[c].size());
        std::copy (after[c].begin(), after[c].end(), m.begin());
        peaksDb.push_back (summariseFilter (m, 48000.0, false).peakGainDb);
    }

    // One gain (within float rounding); the loudest channel at 0 dB, the
    // others below it by what they were below it before.
    EXPECT_NEAR (gains[1] / gains[0], 1.0, 1e-6);
    EXPECT_NEAR (gains[2] / gains[0], 1.0, 1e-6);
    EXPECT_NEAR (*std::max_element (peaksDb.begin(), peaksDb.end()), 0.0, 0.01);
    EXPECT_LT (*std::min_element (peaksDb.begin(), peaksDb.end()), -2.0);

    // One channel alone, or split, keeps the gain of all.
    const auto one = request (normalised, false, std::string ("Left"));
    const auto left = wavChannels (encodeChannels (project, one, juce::File ("/tmp/l.wav")).value().front().bytes);
    EXPECT_EQ (left.front(), after[0]);
    const auto split = request (normalised, true);
    const auto files = encodeChannels (project, split, juce::File ("/tmp/s.wav")).value();
    ASSERT_EQ (files.size(), 3u);
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_EQ (wavChannels (files[c].bytes).front(), after[c]) << c;
}

TEST (ChannelExport, SplitFilesAndRatesAreNamedAfterChannelAndRate)
{
    ScratchFolder scratch;
    auto project = stereoAndSub();
    project.channels[1].name = "Right \xc3\xa9 .. 2";

    const auto both = request ({ CoefficientFormat::text, false }, true, std::nullopt, { 44100.0, 96000.0 });
    ASSERT_FALSE (exportChannels (project, both, scratch.file ("fir.txt")).has_value());
    EXPECT_EQ (scratch.fileNames().joinIntoString (" "),
               juce::String::fromUTF8 ("fir_Left_44100.txt fir_Left_96000.txt fir_Right______2_44100.txt "
                                       "fir_Right______2_96000.txt fir_Sub_LFE_44100.txt fir_Sub_LFE_96000.txt"));

    // (name, file name part)
    const std::pair<std::string, const char*> names[] = {
        { "Woofer L", "Woofer_L" }, { "../etc", "___etc" }, { "a:b*c?", "a_b_c_" }, { "Sub-2_x", "Sub-2_x" }, { "H\xc3\xb6he", "H_he" },
        { std::string (100, 'x'), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx" },
    };
    for (const auto& [name, part] : names)
        EXPECT_EQ (fileNamePart (name), juce::String::fromUTF8 (part)) << name;
}

TEST (ChannelExport, RefusalsNameTheChannelAndWriteNothing)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("fir.wav");

    // The sub's filter rings to the end of its IR length (a narrow notch at
    // 40 Hz, no window), so its delay of 72 samples would cut it.
    auto project = stereoAndSub();
    auto& sub = project.channels[2].design.filterResponse;
    sub.windowType = WindowType::none;
    sub.windowShift = 0;
    sub.windowLength = taps;
    sub.filterType = FilterType::userDefined;
    sub.numIIRs = 1;
    sub.type = IndexMatrix { static_cast<std::uint64_t> (IirType::peakingEq) };
    sub.gain = Matrix { -12.0 };
    sub.freq = Matrix { 40.0 };
    sub.q = Matrix { 10.0 };

    struct Case { ChannelExportRequest request; const char* expected; };
    const Case cases[] = {
        { request ({ CoefficientFormat::wavFloat32, false }), "Channel \"Sub/LFE\": delayed by 72 samples" },
        { request ({ CoefficientFormat::wavFloat32, false }, true), "Channel \"Sub/LFE\": delayed by 72 samples" },
        { request ({ CoefficientFormat::wavInt24, false }, false, std::nullopt, { 48000.0, 96000.0 }), "At 48000 Hz: Channel \"Sub/LFE\"" },
        { request ({ CoefficientFormat::text, false }, false, std::string ("Nope")), "The project has no channel \"Nope\"." },
    };
    for (const auto& c : cases)
    {
        const auto failure = exportChannels (project, c.request, file);
        ASSERT_TRUE (failure.has_value()) << c.expected;
        EXPECT_EQ (failure->title, "Exporting File");
        EXPECT_TRUE (failure->text.startsWith (c.expected)) << failure->text;
        EXPECT_TRUE (scratch.fileNames().isEmpty()) << c.expected;
    }

    // The channels that fit are exported alone; without alignment all fit.
    EXPECT_FALSE (exportChannels (project, request ({ CoefficientFormat::wavFloat32, false }, false, std::string ("Left")), file));
    project.alignChannels = false;
    EXPECT_FALSE (exportChannels (project, request ({ CoefficientFormat::wavFloat32, false }), scratch.file ("all.wav")));

    // Several channels in one file of a format that holds one; two names
    // that become one file name.
    const auto text = exportChannels (project, request ({ CoefficientFormat::text, false }), scratch.file ("fir.txt"));
    ASSERT_TRUE (text.has_value());
    EXPECT_EQ (text->text, "This format holds one channel, and there are 3: export them as a WAV file (a channel each), "
                           "or one file per channel.");
    project.channels[1].name = "Left?";
    project.channels[0].name = "Left!";
    const auto same = exportChannels (project, request ({ CoefficientFormat::wavFloat32, false }, true), scratch.file ("s.wav"));
    ASSERT_TRUE (same.has_value());
    EXPECT_TRUE (same->text.contains ("would be written to one file name (Left_)")) << same->text;
    EXPECT_EQ (scratch.fileNames(), (juce::StringArray { "all.wav", "fir.wav" }));
}

TEST (ChannelExport, AOneChannelProjectExportsAsItsDesign)
{
    ScratchFolder scratch;
    auto design = channelArriving ("Main", 1.0, 80.0).design;
    const auto project = projectOf (design);
    recalculate (design);

    for (const auto format : { CoefficientFormat::wavInt16, CoefficientFormat::text, CoefficientFormat::rawFloat64 })
        for (const bool normalise : { false, true })
        {
            const ExportOptions options { format, normalise };
            const auto files = encodeChannels (project, request (options), scratch.file ("x"));
            ASSERT_TRUE (files.ok());
            const auto alone = encodeFilter (design.filterResponse.coefficients, design.fs, options);
            EXPECT_EQ (files.value().front().bytes, alone.value());
        }

    const std::vector<double> rates { 44100.0, 96000.0 };
    ASSERT_FALSE (exportChannels (project, request ({ CoefficientFormat::wavFloat32, true }, false, std::nullopt, rates),
                                  scratch.file ("p.wav")));
    ASSERT_FALSE (exportForRates (design, rates, { CoefficientFormat::wavFloat32, true }, scratch.file ("d.wav")));
    for (const char* rate : { "44100", "96000" })
    {
        juce::MemoryBlock a, b;
        scratch.file (juce::String ("p_") + rate + ".wav").loadFileAsData (a);
        scratch.file (juce::String ("d_") + rate + ".wav").loadFileAsData (b);
        EXPECT_EQ (a, b) << rate;
    }
}

} // namespace
} // namespace kelvo
