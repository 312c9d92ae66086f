#include "io/ChannelExport.h"

#include "design/FilterSummary.h"
#include "design/Recalculate.h"
#include "io/CoefficientExport.h"
#include "io/SafeFileWrite.h"
#include "io/SampleRateVariants.h"
#include "numeric/Parallel.h"

#include <algorithm>

namespace kelvo
{

namespace
{
const juce::String exportTitle { "Exporting File" };

juce::String inQuotes (const std::string& name)
{
    return "\"" + juce::String::fromUTF8 (name.c_str()) + "\"";
}


// The files of one rate's filters (already aligned) as the request asks;
// with a rate of --rates, each name carries it.
Result<std::vector<EncodedFile>> encodeAtRate (const Project& project, const AlignedFilters& aligned,
                                               const ChannelExportRequest& request, const juce::File& file,
                                               std::optional<std::size_t> only, std::optional<double> rate)
{
    const auto named = [rate] (const juce::File& f) { return rate ? fileForRate (f, *rate) : f; };

    // The channels of a project of several share one gain, also when one of
    // them is exported alone.
    ExportOptions options = request.options;
    auto filters = aligned.filters;
    if (project.isMultiChannel() && options.normalise)
    {
        filters = normalisedTogether (filters);
        options.normalise = false;
    }

    std::vector<EncodedFile> files;
    const auto encoded = [&] (const juce::File& destination, juce::MemoryBlock bytes, std::vector<std::size_t> channels)
    {
        EncodedFile f { named (destination), std::move (bytes), project.fs(), std::move (channels), {}, options.normalise };
        for (const auto i : f.channels)
            f.filters.push_back (filters[i]);
        return f;
    };
    const auto encodeOne = [&] (std::size_t i, const juce::File& destination) -> MaybeFailure
    {
        auto bytes = encodeFilters ({ filters[i] }, project.fs(), options);
        if (! bytes)
            return project.isMultiChannel() ? Failure { exportTitle, "Channel " + inQuotes (project.channels[i].name) + ": "
                                                                         + bytes.failure().text }
                                            : bytes.failure();
        files.push_back (encoded (destination, std::move (bytes.value()), { i }));
        return std::nullopt;
    };

    if (only)
    {
        if (auto failure = encodeOne (*only, file))
            return *failure;
        return files;
    }

    if (request.split && project.isMultiChannel())
    {
        for (std::size_t i = 0; i < filters.size(); ++i)
            if (auto failure = encodeOne (i, fileForChannel (file, project.channels[i].name)))
                return *failure;
        return files;
    }

    auto bytes = encodeFilters (filters, project.fs(), options);
    if (! bytes)
        return bytes.failure();
    std::vector<std::size_t> all (filters.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    files.push_back (encoded (file, std::move (bytes.value()), std::move (all)));
    return files;
}

// Two channels whose file names would be the same.
MaybeFailure checkFileNames (const Project& project)
{
    for (std::size_t i = 0; i < project.channels.size(); ++i)
        for (std::size_t j = i + 1; j < project.channels.size(); ++j)
            if (fileNamePart (project.channels[i].name).equalsIgnoreCase (fileNamePart (project.channels[j].name)))
                return Failure { exportTitle, "The channels " + inQuotes (project.channels[i].name) + " and "
                                                  + inQuotes (project.channels[j].name) + " would be written to one file name ("
                                                  + fileNamePart (project.channels[j].name) + "): rename one of them." };
    return std::nullopt;
}
} // namespace

AlignedFilters alignedFilters (Project& project)
{
    parallelFor (project.channels.size(), [&project] (std::size_t i) { recalculate (project.channels[i].design); });

    AlignedFilters aligned;
    aligned.delays = alignChannels (project);
    for (std::size_t i = 0; i < project.channels.size(); ++i)
        aligned.filters.push_back (delayedCoefficients (project.channels[i].design.filterResponse.coefficients,
                                                        aligned.delays[i].delay));
    return aligned;
}

Project projectForRate (const Project& project, double rate)
{
    Project atRate = project;
    parallelFor (project.channels.size(), [&] (std::size_t i) {
        atRate.channels[i].design = designForRate (project.channels[i].design, rate);
    });
    return atRate;
}

juce::String fileNamePart (const std::string& channelName)
{
    juce::String part;
    const auto name = juce::String::fromUTF8 (channelName.c_str());
    for (auto p = name.getCharPointer(); ! p.isEmpty() && part.length() < 64;)
    {
        const auto c = p.getAndAdvance();
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        part += juce::String::charToString (kept ? c : '_');
    }
    return part;
}

juce::File fileForChannel (const juce::File& file, const std::string& channelName)
{
    return file.getSiblingFile (file.getFileNameWithoutExtension() + "_" + fileNamePart (channelName)
                                + file.getFileExtension());
}

Result<std::vector<EncodedFile>> encodeChannels (const Project& project, const ChannelExportRequest& request,
                                                 const juce::File& file)
{
    std::optional<std::size_t> only;
    if (request.channel)
    {
        only = project.indexOf (*request.channel);
        if (*only >= project.channels.size())
            return Failure { exportTitle, "The project has no channel " + inQuotes (*request.channel) + "." };
    }
    if (request.split && ! only && project.isMultiChannel())
        if (auto failure = checkFileNames (project))
            return *failure;

    const auto rates = request.rates.empty() ? std::vector<double> { project.fs() } : request.rates;
    std::vector<EncodedFile> files;

    for (const double rate : rates)
    {
        auto designed = request.rates.empty() ? project : projectForRate (project, rate);
        const auto aligned = alignedFilters (designed);
        const auto refused = [&] (const Failure& failure) { return request.rates.empty() ? failure : failureAtRate (rate, failure); };

        for (std::size_t i = 0; i < designed.channels.size(); ++i)
            if ((! only || *only == i) && ! aligned.delays[i].fits)
                return refused (Failure { exportTitle, "Channel " + inQuotes (designed.channels[i].name) + ": delayed by "
                                                   + juce::String (static_cast<juce::int64> (aligned.delays[i].delay))
                                                   + " samples to arrive with the other channels, its filter no longer fits in its "
                                                   + juce::String (static_cast<juce::int64> (designed.nfft()))
                                                   + " taps. Lengthen the IR, move its filter window earlier or turn the alignment off." });

        auto encoded = encodeAtRate (designed, aligned, request, file, only,
                                     request.rates.empty() ? std::nullopt : std::optional<double> (rate));
        if (! encoded)
            return refused (encoded.failure());
        for (auto& f : encoded.value())
            files.push_back (std::move (f));
    }
    return files;
}

MaybeFailure exportChannels (const Project& project, const ChannelExportRequest& request, const juce::File& file)
{
    if (! project.isMultiChannel() && ! request.rates.empty() && (! request.channel || project.indexOf (*request.channel) == 0))
        return exportForRates (project.channels.front().design, request.rates, request.options, file);

    auto files = encodeChannels (project, request, file);
    if (! files)
        return files.failure();

    for (const auto& f : files.value())
        if (auto failure = checkWritable (f.file, exportTitle))
            return failure;

    for (const auto& f : files.value())
        if (auto failure = replaceFileContent (f.file, f.bytes.getData(), f.bytes.getSize(), exportTitle))
            return failure;
    return std::nullopt;
}

} // namespace kelvo
