// The export formats read back the way a convolver reads them (WAV through
// JUCE's reader, raw floats byte by byte) and compared with the text export;
// what each format refuses.
#include "io/CoefficientExport.h"

#include "support/IoFixtures.h"
#include "design/FilterSummary.h"
#include "io/CoefficientFile.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kelvo
{
namespace
{

using test::ScratchFolder;

// Values spread over what a WAV file holds: a decaying oscillation, both
// full-scale extremes, and values far below the smallest integer step.
Matrix spreadFilter()
{
    Matrix h (1, 300);
    for (std::size_t n = 0; n < h.size(); ++n)
        h[n] = 0.95 * std::sin (0.37 * static_cast<double> (n)) * std::exp (-static_cast<double> (n) / 80.0);
    h[10] = -1.0;
    h[11] = 1.0;
    h[12] = 1.0e-9;
    h[13] = -3.0e-7;
    h[14] = 0.0;
    return h;
}

// The values of the text export, as a reader of the text file gets them.
std::vector<double> textValues (const Matrix& h)
{
    std::vector<double> values;
    std::istringstream lines (coefficientText (h));
    for (std::string line; std::getline (lines, line);)
        values.push_back (std::strtod (line.c_str(), nullptr));
    return values;
}

struct WavContent
{
    double sampleRate = 0.0;
    unsigned int channels = 0, bits = 0;
    bool floatingPoint = false;
    std::vector<double> samples;
};

WavContent readWav (const juce::MemoryBlock& bytes)
{
    std::unique_ptr<juce::AudioFormatReader> reader (
        juce::WavAudioFormat().createReaderFor (new juce::MemoryInputStream (bytes, false), true));
    WavContent content;
    if (reader == nullptr)
        return content;

    content.sampleRate = reader->sampleRate;
    content.channels = reader->numChannels;
    content.bits = reader->bitsPerSample;
    content.floatingPoint = reader->usesFloatingPointData;

    juce::AudioBuffer<float> buffer (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        content.samples.push_back (buffer.getSample (0, i));
    return content;
}

std::vector<double> readRaw (const juce::MemoryBlock& bytes, bool doublePrecision)
{
    std::vector<double> values;
    const auto* p = static_cast<const char*> (bytes.getData());
    const std::size_t size = doublePrecision ? 8 : 4;
    for (std::size_t at = 0; at + size <= bytes.getSize(); at += size)
        values.push_back (doublePrecision ? std::bit_cast<double> (juce::ByteOrder::littleEndianInt64 (p + at))
                                          : std::bit_cast<float> (juce::ByteOrder::littleEndianInt (p + at)));
    return values;
}

juce::MemoryBlock encoded (const Matrix& h, double fs, CoefficientFormat format, bool normalise = false)
{
    auto bytes = encodeFilter (h, fs, { format, normalise });
    EXPECT_TRUE (bytes.ok()) << (bytes.ok() ? "" : bytes.failure().text);
    return bytes.ok() ? bytes.value() : juce::MemoryBlock();
}

TEST (CoefficientExport, EveryFormatReadsBackToTheTextExportsValuesWithinItsPrecision)
{
    const auto h = spreadFilter();
    const auto text = textValues (h);
    ASSERT_EQ (text.size(), h.size());

    const auto floatStep = [] (double v) { return std::abs (v) * std::ldexp (1.0, -24); };
    // Integer samples are rounded to the nearest step; +1 itself is one step
    // below, the top of the integer range.
    const auto integerStep = [] (int bits)
    {
        return [bits] (double v) { return std::ldexp (1.0, -(bits - 1)) * (v == 1.0 ? 1.0 : 0.5); };
    };

    const struct
    {
        const char* name;
        CoefficientFormat format;
        std::function<double (double)> tolerance;
    } cases[] = {
        { "f64", CoefficientFormat::rawFloat64, [] (double) { return 1e-16; } },
        { "f32", CoefficientFormat::rawFloat32, floatStep },
        { "wav", CoefficientFormat::wavFloat32, floatStep },
        { "wav24", CoefficientFormat::wavInt24, integerStep (24) },
        { "wav16", CoefficientFormat::wavInt16, integerStep (16) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto bytes = encoded (h, 44100.0, c.format);

        std::vector<double> values;
        if (isWav (c.format))
        {
            const auto wav = readWav (bytes);
            EXPECT_EQ (wav.sampleRate, 44100.0);
            EXPECT_EQ (wav.channels, 1u);
            EXPECT_EQ (wav.bits, static_cast<unsigned int> (wavBitDepth (c.format)));
            EXPECT_EQ (wav.floatingPoint, c.format == CoefficientFormat::wavFloat32);
            values = wav.samples;
        }
        else
        {
            EXPECT_EQ (bytes.getSize(), h.size() * (c.format == CoefficientFormat::rawFloat64 ? 8u : 4u));
            values = readRaw (bytes, c.format == CoefficientFormat::rawFloat64);
        }

        ASSERT_EQ (values.size(), text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            EXPECT_NEAR (values[i], text[i], c.tolerance (text[i]) + 5e-17) << "coefficient " << i;
    }
}

TEST (CoefficientExport, IntegerWavBeyondFullScaleIsRefusedWithAPointerToNormalisation)
{
    for (const double beyond : { 1.25, -1.0001 })
    {
        auto h = spreadFilter();
        h[40] = beyond;

        for (const auto format : { CoefficientFormat::wavInt24, CoefficientFormat::wavInt16 })
        {
            const auto bits = juce::String (wavBitDepth (format));
            SCOPED_TRACE (bits + " bits, " + juce::String (beyond));
            ScratchFolder scratch;
            const auto file = scratch.write ("filter.wav", std::string ("old"));

            const auto failure = exportFilter (h, 48000.0, { format, false }, file);
            ASSERT_TRUE (failure.has_value());
            EXPECT_EQ (failure->title, "Exporting File");
            EXPECT_TRUE (failure->text.contains (bits + "-bit WAV")) << failure->text;
            EXPECT_TRUE (failure->text.contains ("normalised to 0 dB peak gain")) << failure->text;
            EXPECT_TRUE (failure->text.contains (juce::String (std::abs (beyond), 4))) << failure->text;
            EXPECT_EQ (file.loadFileAsString(), "old");

            // Normalised, the same filter fits, with its peak gain at 0 dB.
            const auto wav = readWav (encoded (h, 48000.0, format, true));
            ASSERT_EQ (wav.samples.size(), h.size());
            EXPECT_NEAR (summariseFilter (Matrix::row (wav.samples), 48000.0, false).peakGainDb, 0.0, 0.01);
        }

        // Formats that hold values beyond 1 take the filter as it is.
        for (const auto format : { CoefficientFormat::wavFloat32, CoefficientFormat::rawFloat32,
                                   CoefficientFormat::rawFloat64, CoefficientFormat::text })
            EXPECT_TRUE (encodeFilter (h, 48000.0, { format, false }).ok());
    }
}

TEST (CoefficientExport, AFilterThatIsNotANumberIsRefusedInEveryFormat)
{
    for (const double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        auto h = spreadFilter();
        h[77] = bad;

        for (const auto format : { CoefficientFormat::text, CoefficientFormat::wavFloat32, CoefficientFormat::wavInt24,
                                   CoefficientFormat::wavInt16, CoefficientFormat::rawFloat32, CoefficientFormat::rawFloat64 })
        {
            for (const bool normalise : { false, true })
            {
                ScratchFolder scratch;
                const auto file = scratch.file ("filter.out");
                const auto failure = exportFilter (h, 48000.0, { format, normalise }, file);
                ASSERT_TRUE (failure.has_value());
                EXPECT_EQ (failure->title, "Exporting File");
                EXPECT_EQ (failure->text, "The filter contains values that are not numbers. "
                                          "Check the measurement, the target and the filter settings.");
                EXPECT_FALSE (file.exists());
            }
        }
    }
}

// A filter whose coefficients lie beyond the range of floats (a design of
// ten +200 dB sections reaches 5e50) would become infinite samples in the
// 32-bit float formats: refused there, the old file kept; the formats of
// doubles and the normalised filter take it.
TEST (CoefficientExport, AFilterBeyondTheRangeOfFloatsIsRefusedInTheFloatFormats)
{
    constexpr double largestFloat = std::numeric_limits<float>::max();
    const struct
    {
        double value;
        bool fitsFloat;
    } cases[] = {
        { 5.0e50, false },
        { -5.0e50, false },
        { 0x1.ffffffp127, false },  // halfway to 2^128: rounds to infinity
        { largestFloat, true },
        { -0x1.fffffefffffffp127, true }, // just below halfway: rounds to the largest float
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value, 17, true));
        auto h = spreadFilter();
        h[40] = c.value;

        for (const auto format : { CoefficientFormat::wavFloat32, CoefficientFormat::rawFloat32 })
        {
            SCOPED_TRACE (format == CoefficientFormat::wavFloat32 ? "wav" : "f32");
            ScratchFolder scratch;
            const auto file = scratch.write ("filter.out", std::string ("old"));
            const auto failure = exportFilter (h, 48000.0, { format, false }, file);

            if (c.fitsFloat)
            {
                EXPECT_FALSE (failure.has_value()) << (failure ? failure->text : juce::String());
                juce::MemoryBlock bytes;
                ASSERT_TRUE (file.loadFileAsData (bytes));
                const auto values = format == CoefficientFormat::wavFloat32 ? readWav (bytes).samples : readRaw (bytes, false);
                ASSERT_EQ (values.size(), h.size());
                EXPECT_EQ (values[40], std::copysign (largestFloat, c.value));
                continue;
            }

            ASSERT_TRUE (failure.has_value());
            EXPECT_EQ (failure->title, "Exporting File");
            EXPECT_TRUE (failure->text.contains ("beyond the range of 32-bit floats")) << failure->text;
            EXPECT_TRUE (failure->text.contains ("normalised to 0 dB peak gain")) << failure->text;
            EXPECT_EQ (file.loadFileAsString(), "old");

            // Normalised, every sample is a finite float.
            const auto normalised = encoded (h, 48000.0, format, true);
            const auto values = format == CoefficientFormat::wavFloat32 ? readWav (normalised).samples
                                                                        : readRaw (normalised, false);
            ASSERT_EQ (values.size(), h.size());
            EXPECT_TRUE (std::all_of (values.begin(), values.end(), [] (double v) { return std::isfinite (v); }));
        }

        for (const auto format : { CoefficientFormat::rawFloat64, CoefficientFormat::text })
            EXPECT_TRUE (encodeFilter (h, 48000.0, { format, false }).ok());
    }
}

std::uint32_t le32 (const char* p) { return juce::ByteOrder::littleEndianInt (p); }
std::uint16_t le16 (const char* p) { return juce::ByteOrder::littleEndianShort (p); }

// The chunks of a RIFF file by name, with their content; a repeated name keeps
// its first chunk. Empty when the file is no RIFF file or a chunk runs past its end.
std::map<std::string, std::string> riffChunks (const juce::MemoryBlock& bytes, std::vector<std::string>& order)
{
    std::map<std::string, std::string> chunks;
    const auto* p = static_cast<const char*> (bytes.getData());
    if (bytes.getSize() < 12 || std::string (p, 4) != "RIFF" || std::string (p + 8, 4) != "WAVE"
        || le32 (p + 4) != bytes.getSize() - 8)
        return {};

    for (std::size_t at = 12; at < bytes.getSize();)
    {
        if (at + 8 > bytes.getSize())
            return {};
        const std::string id (p + at, 4);
        const std::size_t size = le32 (p + at + 4);
        if (at + 8 + size > bytes.getSize())
            return {};
        order.push_back (id);
        chunks.emplace (id, std::string (p + at + 8, size));
        at += 8 + size + (size & 1);
    }
    return chunks;
}

// The float WAV file has the header non-PCM data asks for: an 18-byte format
// chunk ending in cbSize 0, and a fact chunk with the frame count before the
// data. Checked byte by byte and by libsndfile's sndfile-info, which warns
// about a missing fact chunk; the integer files stay plain PCM.
TEST (CoefficientExport, TheFloatWavFileHasTheFormatAndFactChunksOfNonPcmData)
{
    const auto h = spreadFilter();
    const auto frames = static_cast<std::uint32_t> (h.size());
    const auto bytes = encoded (h, 44100.0, CoefficientFormat::wavFloat32);

    std::vector<std::string> order;
    const auto chunks = riffChunks (bytes, order);
    ASSERT_EQ (chunks.count ("fmt "), 1u);
    ASSERT_EQ (chunks.count ("fact"), 1u);
    ASSERT_EQ (chunks.count ("data"), 1u);
    EXPECT_LT (std::find (order.begin(), order.end(), "fmt "), std::find (order.begin(), order.end(), "fact"));
    EXPECT_LT (std::find (order.begin(), order.end(), "fact"), std::find (order.begin(), order.end(), "data"));

    const auto& fmt = chunks.at ("fmt ");
    ASSERT_EQ (fmt.size(), 18u);
    EXPECT_EQ (le16 (fmt.data()), 3u);           // WAVE_FORMAT_IEEE_FLOAT
    EXPECT_EQ (le16 (fmt.data() + 2), 1u);       // channels
    EXPECT_EQ (le32 (fmt.data() + 4), 44100u);   // frames per second
    EXPECT_EQ (le32 (fmt.data() + 8), 176400u);  // bytes per second
    EXPECT_EQ (le16 (fmt.data() + 12), 4u);      // block align
    EXPECT_EQ (le16 (fmt.data() + 14), 32u);     // bits per sample
    EXPECT_EQ (le16 (fmt.data() + 16), 0u);      // cbSize

    ASSERT_EQ (chunks.at ("fact").size(), 4u);
    EXPECT_EQ (le32 (chunks.at ("fact").data()), frames);
    EXPECT_EQ (chunks.at ("data").size(), 4u * frames);

    for (const auto format : { CoefficientFormat::wavInt24, CoefficientFormat::wavInt16 })
    {
        std::vector<std::string> integerOrder;
        const auto integerChunks = riffChunks (encoded (h, 44100.0, format), integerOrder);
        ASSERT_EQ (integerChunks.count ("fmt "), 1u);
        EXPECT_EQ (integerChunks.at ("fmt ").size(), 16u);
        EXPECT_EQ (le16 (integerChunks.at ("fmt ").data()), 1u); // WAVE_FORMAT_PCM
        EXPECT_EQ (integerChunks.count ("fact"), 0u);
    }

    // A strict reader of the file on disk.
    ScratchFolder scratch;
    const auto file = scratch.file ("filter.wav");
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    juce::ChildProcess reader;
    ASSERT_TRUE (reader.start (juce::StringArray { "sndfile-info", file.getFullPathName() }))
        << "sndfile-info (Debian package sndfile-programs, see scripts/deps.sh) is needed";
    const auto report = reader.readAllProcessOutput();
    EXPECT_EQ (reader.getExitCode(), 0u) << report;
    EXPECT_TRUE (report.contains ("fmt  : 18")) << report;
    EXPECT_TRUE (report.contains ("WAVE_FORMAT_IEEE_FLOAT")) << report;
    EXPECT_TRUE (report.contains ("fact : 4")) << report;
    EXPECT_TRUE (report.contains ("frames  : " + juce::String (frames))) << report;
    EXPECT_TRUE (report.contains ("Frames      : " + juce::String (frames))) << report;
    EXPECT_FALSE (report.contains ("****")) << "a warning of the reader:\n" << report;
}

TEST (CoefficientExport, TheExtensionOrTheNameChoosesTheFormat)
{
    const std::pair<const char*, CoefficientFormat> extensions[] = {
        { "filter.wav", CoefficientFormat::wavFloat32 }, { "FILTER.WAV", CoefficientFormat::wavFloat32 },
        { "filter.f32", CoefficientFormat::rawFloat32 }, { "filter.F64", CoefficientFormat::rawFloat64 },
        { "filter.txt", CoefficientFormat::text },       { "filter.csv", CoefficientFormat::text },
        { "filter", CoefficientFormat::text },           { "filter.wav.txt", CoefficientFormat::text },
    };
    for (const auto& [name, format] : extensions)
        EXPECT_EQ (formatForFile (juce::File::getCurrentWorkingDirectory().getChildFile (name)), format) << name;

    const std::pair<const char*, std::optional<CoefficientFormat>> names[] = {
        { "text", CoefficientFormat::text },      { "wav", CoefficientFormat::wavFloat32 },
        { "wav24", CoefficientFormat::wavInt24 }, { "wav16", CoefficientFormat::wavInt16 },
        { "f32", CoefficientFormat::rawFloat32 }, { "f64", CoefficientFormat::rawFloat64 },
        { "WAV", std::nullopt },                  { "wav32", std::nullopt }, { "", std::nullopt },
    };
    for (const auto& [name, format] : names)
        EXPECT_EQ (formatNamed (name), format) << name;
}

} // namespace
} // namespace kelvo
