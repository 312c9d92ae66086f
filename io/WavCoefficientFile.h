// A filter as a mono WAV file (or filters as one channel each) at its sample rate, written by JUCE's WAV
// writer. Kept apart from the other writers: it needs juce_audio_formats.
#pragma once

#include "io/Failure.h"
#include "numeric/Matrix.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace kelvo
{

// The bytes of a WAV file holding the coefficients, 32-bit float or 24- or
// 16-bit integer. A float file has the 18-byte format chunk and the fact
// chunk of non-PCM data. Integer samples are the coefficients times 2^(bits - 1),
// rounded to the nearest and kept within the integer range, whose top is one
// step below +1; the caller refuses filters beyond full scale before. Fails only when the writer
// cannot be made for these settings.
Result<juce::MemoryBlock> wavCoefficientBytes (const Matrix& coefficients, double sampleRate, int bitsPerSample);

// The same with one WAV channel per filter, in order, all of one length. The
// channels carry no loudspeaker positions: the format chunk is the plain one
// of a mono file, with more channels.
Result<juce::MemoryBlock> wavCoefficientBytes (const std::vector<Matrix>& channels, double sampleRate, int bitsPerSample);

} // namespace kelvo
