#include "io/WavCoefficientFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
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
} // namespace

Result<juce::MemoryBlock> wavCoefficientBytes (const Matrix& coefficients, double sampleRate, int bitsPerSample)
{
    const Failure failure { "Exporting File", "Could not create a WAV file with these settings." };

    juce::MemoryBlock bytes;
    auto stream = std::make_unique<juce::MemoryOutputStream> (bytes, false);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate, 1, bitsPerSample, {}, 0));
    if (writer == nullptr)
        return failure;
    stream.release(); // the writer owns it now

    const auto count = static_cast<int> (coefficients.size());
    bool written = false;
    if (bitsPerSample == 32)
    {
        const auto samples = floatSamples (coefficients);
        const float* channels[] = { samples.data(), nullptr };
        written = writer->writeFromFloatArrays (channels, 1, count);
    }
    else
    {
        const auto samples = integerSamples (coefficients, bitsPerSample);
        const int* channels[] = { samples.data(), nullptr };
        written = writer->write (channels, count);
    }

    writer.reset(); // writes the final header into the block
    if (! written)
        return failure;
    return bytes;
}

} // namespace kelvo
