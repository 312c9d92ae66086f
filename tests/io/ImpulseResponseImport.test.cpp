/*
 * Checks that impulse responses stored as WAV files import to the response of the system that made
 * them, and that unusable WAV files are refused with exact messages. KnownSystem gives both a
 * sampled impulse response and the analytic response of the same filter cascade. juceWav and
 * pcmWav turn the samples into WAV bytes, writeFile puts them in a scratch folder, and
 * readMeasurementSource and importMeasurement read them back into a design. Other tests drive
 * spectrumPoints and padToTheGrid on a one-sample delay, and decodeWav on files cut short of the
 * length their header gives.
 */
#include "io/ImpulseResponseImport.h"
#include "io/MeasurementImport.h"

#include "support/IoFixtures.h"
#include "numeric/Interpolation.h"
#include "userfilter/IirSection.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kelvo
{
namespace
{

using test::ScratchFolder;

constexpr double pi = juce::MathConstants<double>::pi;

// A known system: a 2nd-order high-pass at 40 Hz, a +6 dB peak at 1 kHz and
// a delay, its peak just below full scale as impulse responses are exported.
struct KnownSystem
{
    double fs;
    int delay = 37;          // samples
    double scale = 0.9;
    // Biquad coefficients of the high pass (b1, a1) and of the peak (b2, a2), filled by the
    // constructor; filter reads entries 0 to 2 of each.
    Matrix b1, a1, b2, a2;

    explicit KnownSystem (double sampleRate) : fs (sampleRate)
    {
        highPass2 (b1, a1, 40.0, 0.707, fs);
        peakingEq (b2, a2, 6.0, 1000.0, 1.4, fs);
    }

    // The impulse response by the difference equations of the two sections.
    std::vector<double> impulseResponse (std::size_t length) const
    {
        // A single sample of height scale at index delay feeds the cascade; a length of delay or
        // less leaves the input, and so the result, all zeros.
        std::vector<double> x (length, 0.0);
        if (static_cast<std::size_t> (delay) < length)
            x[static_cast<std::size_t> (delay)] = scale;
        // High pass first, then the peak; both are linear and time-invariant, so the order changes
        // nothing beyond rounding.
        return filter (b2, a2, filter (b1, a1, x));
    }

    // The response by the transfer functions.
    Complex responseAt (double f) const
    {
        // freqz is evaluated at the single frequency f and its first element taken. The delay adds
        // a linear phase: at 1 kHz and 48 kHz, 37 samples turn the phase by -2 pi 1000 37 / 48000,
        // about -4.84 radians.
        const Matrix at { f };
        const Complex h = freqz (b1, a1, at, fs)[0] * freqz (b2, a2, at, fs)[0];
        return scale * h * std::polar (1.0, -2.0 * pi * f * delay / fs);
    }

    static std::vector<double> filter (const Matrix& b, const Matrix& a, const std::vector<double>& x)
    {
        std::vector<double> y (x.size(), 0.0);
        for (std::size_t n = 0; n < x.size(); ++n)
        {
            double v = b[0] * x[n];
            if (n >= 1) v += b[1] * x[n - 1] - a[1] * y[n - 1];
            if (n >= 2) v += b[2] * x[n - 2] - a[2] * y[n - 2];
            y[n] = v / a[0];
        }
        return y;
    }
};

// A WAV file written by JUCE's writer: the samples in the first channel, their
// negation in any further channel.
juce::MemoryBlock juceWav (const std::vector<double>& samples, double fs, int channels, int bits)
{
    // Every channel has the length of samples; channel 0 holds them as they are and every other
    // channel their negation, so an import that took the wrong channel would be 180 degrees off.
    juce::AudioBuffer<float> buffer (channels, static_cast<int> (samples.size()));
    for (int c = 0; c < channels; ++c)
        for (std::size_t i = 0; i < samples.size(); ++i)
            buffer.setSample (c, static_cast<int> (i), static_cast<float> (c == 0 ? samples[i] : -samples[i]));

    juce::MemoryBlock bytes;
    {
        // The writer is handed the new MemoryOutputStream; the inner block destroys the writer
        // before the bytes are returned, so the header's sizes are written by then.
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            new juce::MemoryOutputStream (bytes, false), fs, static_cast<unsigned int> (channels), bits, {}, 0));
        // A writer that cannot be made is reported, and the block is still returned (then empty),
        // so the checks after it fail on that.
        EXPECT_NE (writer, nullptr);
        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    }
    return bytes;
}

// Writes the low bytes of value, least significant first: value 16 with bytes 4 gives the hex
// bytes 10 00 00 00.
void appendLittleEndian (std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back (static_cast<char> ((value >> (8 * i)) & 0xff));
}

// A mono PCM WAV file of 16 or 32-bit integer samples, rounded to the
// nearest step. JUCE's writer writes 32 bits as floating point, and turns
// floats into 16 bits by truncation, a bias of up to one step that the high
// pass's long low tail sums up to a dB at 20 Hz.
juce::MemoryBlock pcmWav (const std::vector<double>& samples, double fs, int bits)
{
    const auto bytes = static_cast<std::uint32_t> (bits / 8);
    // Any bits value other than 16 takes the 32-bit full scale.
    const double fullScale = bits == 16 ? 32768.0 : 2147483648.0;
    const auto dataBytes = static_cast<std::uint32_t> (samples.size()) * bytes;
    std::string out ("RIFF");
    // The RIFF size counts everything after its own field: 36 bytes for "WAVE", the fmt chunk and
    // the data chunk header, plus the samples.
    appendLittleEndian (out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    appendLittleEndian (out, 16, 4);
    appendLittleEndian (out, 1, 2);                                   // PCM
    appendLittleEndian (out, 1, 2);                                   // mono
    appendLittleEndian (out, static_cast<std::uint32_t> (fs), 4);
    // Byte rate and block align are for one channel: at 48 kHz and 16 bits, 96000 bytes a second
    // and 2 bytes a frame.
    appendLittleEndian (out, static_cast<std::uint32_t> (fs) * bytes, 4);
    appendLittleEndian (out, bytes, 2);
    appendLittleEndian (out, static_cast<std::uint32_t> (bits), 2);
    out += "data";
    appendLittleEndian (out, dataBytes, 4);
    for (const double s : samples)
    {
        // Rounds to the nearest step and clamps to the signed range, so +1.0 at 16 bits becomes
        // 32767, not 32768. The cast to uint32 keeps the two's complement bits, and only the low
        // bytes are written.
        const auto step = std::clamp (std::llround (s * fullScale), -static_cast<long long> (fullScale), static_cast<long long> (fullScale) - 1);
        appendLittleEndian (out, static_cast<std::uint32_t> (step), static_cast<int> (bytes));
    }
    return juce::MemoryBlock (out.data(), out.size());
}

juce::File writeFile (const ScratchFolder& scratch, const char* name, const juce::MemoryBlock& bytes)
{
    auto file = scratch.file (name);
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}

TEST (ImpulseResponseImport, AKnownSystemImportsToItsResponse)
{
    const struct
    {
        const char* what;
        double fs;
        int channels, bits;
        bool juceWriter;
    } cases[] = {
        { "48 kHz, mono, 16-bit", 48000.0, 1, 16, false },
        { "48 kHz, stereo, 24-bit", 48000.0, 2, 24, true },
        { "44.1 kHz, mono, 32-bit float", 44100.0, 1, 32, true },
        { "96 kHz, stereo, 32-bit float", 96000.0, 2, 32, true },
        { "48 kHz, mono, 32-bit integer", 48000.0, 1, 32, false },
    };

    for (const auto& c : cases)
    {
        ScratchFolder scratch;
        const KnownSystem system (c.fs);
        // A third of a second of response: 16000 samples at 48 kHz, 14700 at 44.1 kHz.
        const auto samples = system.impulseResponse (static_cast<std::size_t> (c.fs / 3.0));
        // The peak must stay inside full scale so that no writer clips it.
        ASSERT_LT (*std::max_element (samples.begin(), samples.end()), 1.0);
        ASSERT_GT (*std::min_element (samples.begin(), samples.end()), -1.0);
        const auto file = writeFile (scratch, "ir.wav", c.juceWriter ? juceWav (samples, c.fs, c.channels, c.bits)
                                                                      : pcmWav (samples, c.fs, c.bits));

        DesignDocument design;
        // The file is recognized as an impulse response, its sample rate and channel count taken
        // from the header.
        const auto source = readMeasurementSource (file.getFullPathName());
        ASSERT_TRUE (source.ok()) << c.what << ": " << source.failure().text;
        ASSERT_TRUE (source.value().impulseResponse.has_value()) << c.what;
        EXPECT_EQ (source.value().impulseResponse->sampleRate, c.fs) << c.what;
        EXPECT_EQ (source.value().impulseResponse->channels, c.channels) << c.what;

        // An impulse response imports with a default target level of 0 and keeps its own phase,
        // not marked as minimum phase.
        const auto settings = importDefaults (source.value());
        EXPECT_EQ (settings.targetLevel, 0.0) << c.what;
        ASSERT_FALSE (importMeasurement (design, file.getFullPathName(), source.value(), settings)) << c.what;
        EXPECT_FALSE (design.inputData.minimumPhase) << c.what;

        // The measurement on the design's grid against the system.
        double worstDb = 0.0, worstDegrees = 0.0;
        const auto& grid = design.frequencyGrid;
        for (std::size_t k = 0; k < grid.size(); ++k)
        {
            // Only 20 Hz to 20 kHz is compared, the band the limits below hold for.
            if (grid[k] < 20.0 || grid[k] > 20000.0)
                continue;
            const Complex measured = design.inputData.resampledResponse[k];
            const Complex expected = system.responseAt (grid[k]);
            // The dB of the magnitude ratio and the angle of the complex ratio. std::arg lies
            // within -pi to pi, so no unwrapping is needed, and an error in the 37-sample delay
            // would show as a phase error growing with frequency.
            worstDb = std::max (worstDb, std::abs (20.0 * std::log10 (std::abs (measured) / std::abs (expected))));
            worstDegrees = std::max (worstDegrees, std::abs (std::arg (measured / expected)) * 180.0 / pi);
        }
        EXPECT_LT (worstDb, 0.1) << c.what;
        EXPECT_LT (worstDegrees, 3.0) << c.what;
    }
}

TEST (ImpulseResponseImport, TheSpectrumPointsCoverTheFilesBandAndPadTheGrid)
{
    ImpulseResponse response;
    response.sampleRate = 44100.0;
    // With a one-sample delay at 44.1 kHz, every bin has magnitude 1 and phase -2 pi f / 44100.
    response.samples = { 0.0, 1.0 };   // one sample of delay

    // The transform reaches the grid's resolution (48000 / 4096) at 44.1 kHz.
    auto points = spectrumPoints (response, 48000.0, 4096);
    // 4096 / 2 + 1 = 2049 points from 0 Hz to the file's fs/2 of 22050 Hz, spaced no wider than
    // the grid's 48000 / 4096 = 11.71875 Hz.
    ASSERT_EQ (points.fi.size(), 4096u / 2 + 1);
    EXPECT_EQ (points.fi.back(), 22050.0);
    EXPECT_LE (points.fi[1], 48000.0 / 4096);
    for (std::size_t k = 0; k < points.fi.size(); ++k)
    {
        EXPECT_NEAR (points.mag_i[k], 1.0, 1e-12);
        // std::remainder wraps the phase error into -pi to pi before it is compared with 0.
        EXPECT_NEAR (std::remainder (points.phi_i[k] + 2.0 * pi * points.fi[k] / 44100.0, 2.0 * pi), 0.0, 1e-9);
    }

    // On the same path as a text: padded above fs/2, no point added at 0 Hz.
    padToTheGrid (points, 48000.0, 4096, false);
    EXPECT_EQ (points.fi.front(), 0.0);
    // Two points are added above the grid's fs/2 and none in front, since the spectrum already
    // starts at 0 Hz: 2049 + 2 = 2051 points, the last at 24000 + 2 × 11.71875 = 24023.4375 Hz.
    EXPECT_EQ (points.fi.size(), 4096u / 2 + 3);
    EXPECT_EQ (points.fi.back(), 24000.0 + 2 * 48000.0 / 4096);
}

TEST (ImpulseResponseImport, WavFilesThatCannotBeUsedAreRefused)
{
    ScratchFolder scratch;
    // One sample more than maxImpulseResponseSamples; the message of that case gives the limit as
    // 1048576.
    std::vector<double> tooLong (static_cast<std::size_t> (maxImpulseResponseSamples) + 1, 0.0);
    tooLong[0] = 0.5;
    auto withNaN = juceWav ({ 0.5, 0.25, 0.0 }, 48000.0, 1, 32);
    // The last sample of the data chunk becomes a NaN of 32-bit float.
    const std::uint32_t nanBits = 0x7fc00000;
    std::memcpy (static_cast<char*> (withNaN.getData()) + withNaN.getSize() - 4, &nanBits, 4);

    // Each file name with its bytes and the exact refusal. The empty file has a header and no
    // samples, and the truncated one stops after "fmt " with no format chunk.
    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
        const char* message;
    } cases[] = {
        { "empty.wav", juceWav ({}, 48000.0, 1, 16), "The WAV file holds no samples." },
        { "text.wav", juce::MemoryBlock ("20\t80\t0\n", 8),
          "This WAV file cannot be read: it needs PCM samples of 16, 24 or 32 bits, or 32-bit floating point." },
        { "truncated", juce::MemoryBlock ("RIFF\x24\0\0\0WAVEfmt ", 16),
          "This WAV file cannot be read: it needs PCM samples of 16, 24 or 32 bits, or 32-bit floating point." },
        { "long.wav", juceWav (tooLong, 48000.0, 1, 16),
          "The impulse response has 1048577 samples; at most 1048576 are imported. Shorten it." },
        { "nan.wav", withNaN, "The impulse response holds values that are not numbers." },
    };

    for (const auto& c : cases)
    {
        const auto file = writeFile (scratch, c.name, c.bytes);
        DesignDocument design;
        // A copy of the untouched design; expectSameSettings checks that the refused import
        // changed nothing.
        const auto before = design;
        const auto failure = importMeasurementFile (design, file.getFullPathName(), ImportSettings::forMeasurement());
        ASSERT_TRUE (failure.has_value()) << c.name;
        EXPECT_EQ (failure->title, "Importing File") << c.name;
        EXPECT_EQ (failure->text, c.message) << c.name;
        test::expectSameSettings (design, before);
    }
}

// A WAV file cut short: its header announces more samples than it holds.
TEST (ImpulseResponseImport, AWavFileShorterThanItsHeaderSaysIsRefused)
{
    // 4800 samples with one impulse at index 10.
    std::vector<double> samples (4800, 0.0);
    samples[10] = 0.5;

    // The bytes of the first `frames` frames, one byte of the next, and no more.
    const auto cut = [] (const juce::MemoryBlock& whole, std::size_t frameBytes, std::size_t frames)
    {
        // The cut relies on the data chunk ending the file, so the data starts 4800 frames before
        // the end. It keeps the header, the given number of whole frames and one stray byte. At
        // 16-bit mono, 1000 frames keep 2001 data bytes, and the message counts 1000 samples, so
        // the partial frame is not counted.
        const auto dataStart = whole.getSize() - 4800 * frameBytes;
        return juce::MemoryBlock (whole.getData(), dataStart + frames * frameBytes + 1);
    };

    // Frames are 2 bytes for 16-bit mono, 6 for 24-bit stereo and 4 for 32-bit float mono.
    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
        const char* message;
    } cases[] = {
        { "16-bit mono, 1000 of 4800 samples", cut (pcmWav (samples, 48000.0, 16), 2, 1000),
          "The WAV file ends after 1000 of the 4800 samples its header announces: 3800 are missing." },
        { "24-bit stereo, 4799 of 4800 samples", cut (juceWav (samples, 48000.0, 2, 24), 6, 4799),
          "The WAV file ends after 4799 of the 4800 samples its header announces: 1 is missing." },
        { "32-bit float, no sample", cut (juceWav (samples, 44100.0, 1, 32), 4, 0),
          "The WAV file ends after 0 of the 4800 samples its header announces: 4800 are missing." },
    };

    for (const auto& c : cases)
    {
        // decodeWav reads the bytes directly, with no file.
        const auto decoded = decodeWav (c.bytes);
        ASSERT_FALSE (decoded.ok()) << c.what;
        EXPECT_EQ (decoded.failure().title, "Importing File") << c.what;
        EXPECT_EQ (decoded.failure().text, c.message) << c.what;
    }

    // The whole file reads, to its last sample.
    const auto whole = decodeWav (pcmWav (samples, 48000.0, 16));
    ASSERT_TRUE (whole.ok()) << whole.failure().text;
    EXPECT_EQ (whole.value().samples.size(), 4800u);
}

} // namespace
} // namespace kelvo
