/*
 * Redoes a design at other sample rates and exports one coefficient file per rate. irLengthForRate
 * picks each rate's IR length, designForRate applies it with the new rate and recalculates, and
 * fileForRate names each file beside the chosen one. exportForRates makes three passes over the
 * rates: it checks every file, then designs and encodes every filter in memory, and only then
 * writes the files in rate order.
 */
#include "io/SampleRateVariants.h"

#include "design/Recalculate.h"
#include "design/TimeSettings.h"
#include "io/CoefficientExport.h"
#include "io/ResampleMeasurement.h"
#include "io/SafeFileWrite.h"

#include <algorithm>
#include <cmath>

namespace kelvo
{

namespace
{
// The IR length bounds used by irLengthForRate; highestRate is the top rate parseRates accepts.
constexpr std::uint64_t shortestIr = 32, longestIr = 65536;
constexpr double highestRate = 1.0e7;
} // namespace

const std::vector<double>& commonSampleRates()
{
    static const std::vector<double> rates { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
    return rates;
}

std::uint64_t irLengthForRate (std::uint64_t nfft, double fs, double rate)
{
    // Example: nfft 8192 at 48000 Hz moved to 44100 Hz wants 7526.4 samples; 4096 is 3430.4 away
    // and 8192 is 665.6 away, so 8192 is chosen.
    const double wanted = static_cast<double> (nfft) * rate / fs;

    std::uint64_t best = shortestIr;
    for (auto n = shortestIr; n <= longestIr; n *= 2)
        if (std::abs (static_cast<double> (n) - wanted) <= std::abs (static_cast<double> (best) - wanted))
            best = n;
    return best;
}

DesignDocument designForRate (const DesignDocument& design, double rate)
{
    DesignDocument atRate = design;
    atRate.nfft = irLengthForRate (design.nfft, design.fs, rate);
    atRate.fs = rate;
    // atRate already holds the new fs and nfft, so the old ones are passed in separately for the
    // scaling.
    carryTimeSettings (atRate, design.fs, design.nfft);
    atRate.rebuildGrid();
    fitToGrid (atRate);
    recalculate (atRate);
    return atRate;
}

juce::File fileForRate (const juce::File& file, double rate)
{
    // The rate is truncated to whole Hz; a file without an extension just gets the suffix,
    // "filter" becoming "filter_44100".
    const auto name = file.getFileNameWithoutExtension() + "_" + juce::String (static_cast<juce::int64> (rate))
                      + file.getFileExtension();
    return file.getSiblingFile (name);
}

std::optional<std::vector<double>> parseRates (const juce::String& text)
{
    std::vector<double> rates;

    for (const auto& item : juce::StringArray::fromTokens (text, ",", {}))
    {
        const auto token = item.trim();
        // At most eight digits bounds the value before the range check; an empty item, as in
        // "44100,,48000" or after a trailing comma, refuses the whole list.
        if (token.isEmpty() || token.length() > 8 || ! token.containsOnly ("0123456789"))
            return std::nullopt;

        const auto rate = static_cast<double> (token.getLargeIntValue());
        if (rate < 1.0 || rate > highestRate)
            return std::nullopt;
        // A repeat is dropped, and first occurrences keep their order.
        if (std::find (rates.begin(), rates.end(), rate) == rates.end())
            rates.push_back (rate);
    }

    if (rates.empty())
        return std::nullopt;
    return rates;
}

Failure failureAtRate (double rate, Failure failure)
{
    failure.text = "At " + juce::String (static_cast<juce::int64> (rate)) + " Hz: " + failure.text;
    return failure;
}

MaybeFailure exportForRates (const DesignDocument& design, const std::vector<double>& rates,
                             const ExportOptions& options, const juce::File& file)
{
    for (const double rate : rates)
        if (auto failure = checkWritable (fileForRate (file, rate), "Exporting File"))
            return failureAtRate (rate, *failure);

    std::vector<juce::MemoryBlock> encoded;

    for (const double rate : rates)
    {
        const auto redesigned = designForRate (design, rate);
        auto bytes = encodeFilter (redesigned.filterResponse.coefficients, redesigned.fs, options);
        if (! bytes)
            return failureAtRate (rate, bytes.failure());
        encoded.push_back (std::move (bytes.value()));
    }

    // This pass stops at the first failed write, returned without a rate prefix; files written
    // before it keep their new content.
    for (std::size_t i = 0; i < rates.size(); ++i)
        if (auto failure = replaceFileContent (fileForRate (file, rates[i]), encoded[i].getData(),
                                               encoded[i].getSize(), "Exporting File"))
            return failure;

    return std::nullopt;
}

} // namespace kelvo
