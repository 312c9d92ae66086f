// Impulse responses as measurements: a WAV file's first channel, turned into
// frequency, magnitude and phase points by its spectrum at its own sample
// rate. Reading the file needs juce_audio_formats.
#pragma once

#include "io/Failure.h"
#include "io/MeasurementPoints.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvo
{

struct ImpulseResponse
{
    double sampleRate = 0.0;        // Hz
    std::vector<double> samples;    // the first channel, full scale 1
    int channels = 0;
    int bitsPerSample = 0;
    bool floatingPoint = false;
};

// The longest impulse response imported, in samples.
inline constexpr std::int64_t maxImpulseResponseSamples = std::int64_t (1) << 20;

// True when the bytes begin like a WAV file: a RIFF or RF64 container of
// WAVE data.
bool looksLikeWav (const void* data, std::size_t size);

// Decodes a WAV file in memory: mono or the first of several channels,
// integer or floating-point samples, any sample rate. A file that cannot be
// decoded, holds no samples, more than maxImpulseResponseSamples, fewer than
// its header announces (saying how many are missing) or values that are not
// numbers is refused ("Importing File").
Result<ImpulseResponse> decodeWav (const juce::MemoryBlock& bytes);

// The spectrum of the impulse response at its own sample rate, from 0 Hz to
// half that rate, as measurement points (Hz, linear, radians, the phase
// wrapped). The transform is zero-padded to at least the resolution of the
// design's grid (fs / nfft), so the points sample the response finely enough
// for it. Not padded to the grid.
MeasurementPoints spectrumPoints (const ImpulseResponse& response, double fs, std::uint64_t nfft);

// "WAV impulse response: 48000 Hz, 24-bit, mono, 4800 samples (100.0 ms)".
juce::String describe (const ImpulseResponse& response);

} // namespace kelvo
