#include "io/ImpulseResponseImport.h"

#include "numeric/Spectral.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

namespace kelvo
{

namespace
{
const juce::String importTitle { "Importing File" };

// The finest transform kept: beyond it the points would only interpolate.
constexpr std::size_t maxTransformSize = std::size_t (1) << 21;

Failure refusal (const juce::String& text)
{
    return Failure { importTitle, text };
}

// The bytes of a file in memory, counting the bytes a read asked for beyond
// their end (the decoder then fills with zeros without a word).
class CountedInput : public juce::MemoryInputStream
{
public:
    explicit CountedInput (const juce::MemoryBlock& bytes) : juce::MemoryInputStream (bytes, false) {}

    int read (void* destination, int howMany) override
    {
        const int got = juce::MemoryInputStream::read (destination, howMany);
        if (howMany > 0 && got < howMany)
            missingBytes += howMany - got;
        return got;
    }

    juce::int64 missingBytes = 0;
};
} // namespace

bool looksLikeWav (const void* data, std::size_t size)
{
    if (size < 12)
        return false;
    const auto* bytes = static_cast<const char*> (data);
    return (std::memcmp (bytes, "RIFF", 4) == 0 || std::memcmp (bytes, "RF64", 4) == 0)
           && std::memcmp (bytes + 8, "WAVE", 4) == 0;
}

Result<ImpulseResponse> decodeWav (const juce::MemoryBlock& bytes)
{
    juce::WavAudioFormat format;
    auto* const input = new CountedInput (bytes);
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (input, true));

    if (reader == nullptr || reader->numChannels < 1 || ! (reader->sampleRate > 0.0))
        return refusal ("This WAV file cannot be read: it needs PCM samples of 16, 24 or 32 bits, or 32-bit floating point.");

    const auto length = reader->lengthInSamples;
    if (length < 1)
        return refusal ("The WAV file holds no samples.");
    if (length > maxImpulseResponseSamples)
        return refusal ("The impulse response has " + juce::String (length) + " samples; at most "
                        + juce::String (maxImpulseResponseSamples) + " are imported. Shorten it.");

    juce::AudioBuffer<float> buffer (1, static_cast<int> (length));
    float* const channel = buffer.getWritePointer (0);
    input->missingBytes = 0;
    if (! reader->read (&channel, 1, 0, static_cast<int> (length)))
        return refusal ("This WAV file cannot be read to its end.");

    // A header that announces more samples than the file holds.
    const auto frameBytes = juce::jmax (juce::int64 (1), juce::int64 (reader->numChannels) * reader->bitsPerSample / 8);
    const auto missing = (input->missingBytes + frameBytes - 1) / frameBytes;
    if (missing > 0)
        return refusal ("The WAV file ends after " + juce::String (length - missing) + " of the " + juce::String (length)
                        + " samples its header announces: " + juce::String (missing) + (missing == 1 ? " is" : " are")
                        + " missing.");

    ImpulseResponse response;
    response.sampleRate = reader->sampleRate;
    response.channels = static_cast<int> (reader->numChannels);
    response.bitsPerSample = static_cast<int> (reader->bitsPerSample);
    response.floatingPoint = reader->usesFloatingPointData;
    response.samples.assign (channel, channel + length);

    if (! std::all_of (response.samples.begin(), response.samples.end(), [] (double s) { return std::isfinite (s); }))
        return refusal ("The impulse response holds values that are not numbers.");

    return response;
}

MeasurementPoints spectrumPoints (const ImpulseResponse& response, double fs, std::uint64_t nfft)
{
    const std::size_t length = response.samples.size();
    const double gridStep = fs / static_cast<double> (nfft);
    const double wanted = std::ceil (response.sampleRate / gridStep);
    const auto finest = wanted > 0.0 && wanted < double (maxTransformSize) ? static_cast<std::size_t> (wanted) : maxTransformSize;
    const std::size_t n = std::bit_ceil (std::max ({ length, finest, std::size_t (2) }));

    ComplexMatrix x (1, n);
    for (std::size_t i = 0; i < length; ++i)
        x[i] = Complex (response.samples[i], 0.0);
    const ComplexMatrix X = fft (x, n);

    MeasurementPoints points;
    const double step = response.sampleRate / static_cast<double> (n);
    for (std::size_t k = 0; k <= n / 2; ++k)
        points.add (static_cast<double> (k) * step, std::abs (X[k]), std::arg (X[k]));
    points.dataLines = n / 2 + 1;
    return points;
}

juce::String describe (const ImpulseResponse& response)
{
    juce::String text ("WAV impulse response: ");
    text << juce::String (response.sampleRate, 0) << " Hz, " << response.bitsPerSample << "-bit"
         << (response.floatingPoint ? " float" : "") << ", ";
    if (response.channels == 1)
        text << "mono";
    else
        text << response.channels << " channels (the first is read)";
    const auto samples = response.samples.size();
    text << ", " << (int) samples << " samples ("
         << juce::String (static_cast<double> (samples) / response.sampleRate * 1000.0, 1) << " ms)";
    return text;
}

} // namespace kelvo
