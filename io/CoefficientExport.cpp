#include "io/CoefficientExport.h"

#include "design/FilterSummary.h"
#include "io/CoefficientFile.h"
#include "io/SafeFileWrite.h"
#include "io/WavCoefficientFile.h"

#include <cmath>

namespace kelvo
{

namespace
{
const juce::String exportTitle { "Exporting File" };

// Integer samples reach from -1 to 1; a coefficient a rounding step beyond
// (what a normalised filter can hold) still fits.
constexpr double fullScaleTolerance = 1.0e-9;

double largestMagnitude (const Matrix& coefficients)
{
    double largest = 0.0;
    for (const double v : coefficients)
        largest = std::max (largest, std::abs (v));
    return largest;
}

MaybeFailure checkFullScale (const Matrix& coefficients, int bits)
{
    const double largest = largestMagnitude (coefficients);
    if (largest <= 1.0 + fullScaleTolerance)
        return std::nullopt;

    return Failure { exportTitle, "The filter's largest coefficient is " + juce::String (largest, 4)
                                      + ", beyond the full scale of a " + juce::String (bits)
                                      + "-bit WAV file, so the file would clip. Export it normalised to "
                                        "0 dB peak gain, or as a 32-bit float WAV file." };
}

// A double converts to a finite float below the midpoint between the largest
// float and 2^128; from there on it rounds to infinity.
constexpr double floatOverflow = 0x1.ffffffp127;

MaybeFailure checkFloatRange (const Matrix& coefficients, const juce::String& fileKind)
{
    const double largest = largestMagnitude (coefficients);
    if (largest < floatOverflow)
        return std::nullopt;

    return Failure { exportTitle, "The filter's largest coefficient is " + juce::String (largest, 4, true)
                                      + ", beyond the range of 32-bit floats, so the " + fileKind
                                      + " would hold infinite values. Export it normalised to 0 dB peak gain, "
                                        "or as 64-bit floats or text." };
}

juce::MemoryBlock rawBytes (const Matrix& coefficients, bool doublePrecision)
{
    juce::MemoryBlock bytes;
    juce::MemoryOutputStream stream (bytes, false);
    stream.preallocate (coefficients.size() * (doublePrecision ? 8 : 4));

    // JUCE's streams write numbers little-endian on every platform.
    for (const double v : coefficients)
        doublePrecision ? stream.writeDouble (v) : stream.writeFloat (static_cast<float> (v));

    stream.flush();
    return bytes;
}

Result<juce::MemoryBlock> encode (const Matrix& coefficients, double fs, CoefficientFormat format)
{
    switch (format)
    {
        case CoefficientFormat::text:
        {
            const auto text = coefficientText (coefficients);
            return juce::MemoryBlock (text.data(), text.size());
        }
        case CoefficientFormat::rawFloat32:
            if (auto failure = checkFloatRange (coefficients, "raw float file"))
                return *failure;
            return rawBytes (coefficients, false);
        case CoefficientFormat::rawFloat64: return rawBytes (coefficients, true);
        case CoefficientFormat::wavFloat32:
        case CoefficientFormat::wavInt24:
        case CoefficientFormat::wavInt16:
        {
            const int bits = wavBitDepth (format);
            auto failure = bits == 32 ? checkFloatRange (coefficients, "WAV file") : checkFullScale (coefficients, bits);
            if (failure)
                return *failure;
            return wavCoefficientBytes (coefficients, fs, bits);
        }
    }
    return Failure { exportTitle, "Unknown export format." };
}
} // namespace

Result<juce::MemoryBlock> encodeFilter (const Matrix& coefficients, double fs, const ExportOptions& options)
{
    if (auto failure = checkFinite (coefficients))
        return *failure;

    if (options.normalise)
        return encode (normalisedToPeakGain (coefficients), fs, options.format);
    return encode (coefficients, fs, options.format);
}

Result<juce::MemoryBlock> encodeFilters (const std::vector<Matrix>& filters, double fs, const ExportOptions& options)
{
    if (filters.size() == 1)
        return encodeFilter (filters.front(), fs, options);

    if (! isWav (options.format))
        return Failure { exportTitle, "This format holds one channel, and there are " + juce::String (filters.size())
                                      + ": export them as a WAV file (a channel each), or one file per channel." };

    for (const auto& f : filters)
        if (auto failure = checkFinite (f))
            return *failure;

    const auto scaled = options.normalise ? normalisedTogether (filters) : filters;
    const int bits = wavBitDepth (options.format);
    for (const auto& f : scaled)
        if (auto failure = bits == 32 ? checkFloatRange (f, "WAV file") : checkFullScale (f, bits))
            return *failure;

    return wavCoefficientBytes (scaled, fs, bits);
}

MaybeFailure exportFilter (const Matrix& coefficients, double fs, const ExportOptions& options, const juce::File& file)
{
    auto bytes = encodeFilter (coefficients, fs, options);
    if (! bytes)
        return bytes.failure();
    return replaceFileContent (file, bytes.value().getData(), bytes.value().getSize(), exportTitle);
}

} // namespace kelvo
