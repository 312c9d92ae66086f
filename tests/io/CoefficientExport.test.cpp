// The export formats read back the way a convolver reads them (WAV through
// JUCE's reader, raw floats byte by byte) and compared with the text export;
// what each format refuses.
#include "io/CoefficientExport.h"

#include "support/IoFixtures.h"
#include "design/FilterSummary.h"
#include "io/CoefficientFile.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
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
