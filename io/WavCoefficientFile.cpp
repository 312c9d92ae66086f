#include "io/WavCoefficientFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace kelvo
{

namespace
{
// The writer's integer input: the sample in the top bits of a 32-bit word.
std::vector<int> integerSamples (const Matrix& coefficients, int bits)
{
    const double scale = std::ldexp (1.0, bits - 1);
    const double largest = scale - 1.0;
    std::vector<int> samples (coefficients.size());

    for (std::size_t i = 0; i < coefficients.size(); ++i)
    {
        const double v = std::clamp (std::round (coefficients[i] * scale), -scale, largest);
        samples[i] = static_cast<int> (v) * (1 << (32 - bits));
    }
    return samples;
}

std::vector<float> floatSamples (const Matrix& coefficients)
{
    std::vector<float> samples (coefficients.size());
    std::transform (coefficients.begin(), coefficients.end(), samples.begin(),
                    [] (double v) { return static_cast<float> (v); });
    return samples;
}

// JUCE writes a float file's format chunk the way PCM files have it: 16 bytes
// and no fact chunk. Data that is not PCM asks for the 18-byte form (its
// extension size, cbSize, 0) and a fact chunk holding the number of frames;
// strict readers check both. The file's other chunks are kept as they are.
juce::MemoryBlock withNonPcmFormatChunks (const juce::MemoryBlock& wav, std::uint32_t frames)
{
    const auto* bytes = static_cast<const char*> (wav.getData());
    const auto size = wav.getSize();

    juce::MemoryOutputStream out;
    out.write (bytes, 12); // "RIFF", its size (set below), "WAVE"
    for (std::size_t at = 12; at + 8 <= size;)
    {
        const auto chunkSize = static_cast<std::size_t> (juce::ByteOrder::littleEndianInt (bytes + at + 4));
        const auto next = std::min (size, at + 8 + chunkSize + (chunkSize & 1));

        if (std::memcmp (bytes + at, "fmt ", 4) == 0 && chunkSize == 16)
        {
            out.write ("fmt ", 4);
            out.writeInt (18);
            out.write (bytes + at + 8, 16);
            out.writeShort (0); // cbSize
            out.write ("fact", 4);
            out.writeInt (4);
            out.writeInt (static_cast<int> (frames));
        }
        else
        {
            out.write (bytes + at, next - at);
        }
        at = next;
    }

    auto result = out.getMemoryBlock();
    const auto riffSize = static_cast<std::uint32_t> (result.getSize() - 8);
    for (int i = 0; i < 4; ++i)
        result[4 + i] = static_cast<char> ((riffSize >> (8 * i)) & 0xff);
    return result;
}
} // namespace

Result<juce::MemoryBlock> wavCoefficientBytes (const Matrix& coefficients, double sampleRate, int bitsPerSample)
{
    return wavCoefficientBytes (std::vector<Matrix> { coefficients }, sampleRate, bitsPerSample);
}

Result<juce::MemoryBlock> wavCoefficientBytes (const std::vector<Matrix>& channels, double sampleRate, int bitsPerSample)
{
    const Failure failure { "Exporting File", "Could not create a WAV file with these settings." };
    if (channels.empty())
        return failure;

    // Mono and stereo have the plain format chunk already; more channels
    // would be given loudspeaker positions unless they are discrete.
    const auto numChannels = static_cast<int> (channels.size());
    const auto layout = numChannels <= 2 ? juce::AudioChannelSet::canonicalChannelSet (numChannels)
                                         : juce::AudioChannelSet::discreteChannels (numChannels);

    juce::MemoryBlock bytes;
    auto stream = std::make_unique<juce::MemoryOutputStream> (bytes, false);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate, layout, bitsPerSample, {}, 0));
    if (writer == nullptr)
        return failure;
    stream.release(); // the writer owns it now

    const auto count = static_cast<int> (channels.front().size());
    bool written = false;
    if (bitsPerSample == 32)
    {
        std::vector<std::vector<float>> samples;
        std::vector<const float*> pointers;
        for (const auto& c : channels)
            samples.push_back (floatSamples (c));
        for (const auto& s : samples)
            pointers.push_back (s.data());
        pointers.push_back (nullptr);
        written = writer->writeFromFloatArrays (pointers.data(), numChannels, count);
    }
    else
    {
        std::vector<std::vector<int>> samples;
        std::vector<const int*> pointers;
        for (const auto& c : channels)
            samples.push_back (integerSamples (c, bitsPerSample));
        for (const auto& s : samples)
            pointers.push_back (s.data());
        pointers.push_back (nullptr);
        written = writer->write (pointers.data(), count);
    }

    writer.reset(); // writes the final header into the block
    if (! written)
        return failure;
    if (bitsPerSample == 32)
        return withNonPcmFormatChunks (bytes, static_cast<std::uint32_t> (count));
    return bytes;
}

} // namespace kelvo
