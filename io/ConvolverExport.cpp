#include "io/ConvolverExport.h"

#include "design/FilterLatency.h"
#include "design/Recalculate.h"
#include "io/CoefficientExport.h"
#include "io/SafeFileWrite.h"
#include "io/SampleRateVariants.h"

#include <algorithm>
#include <ctime>

namespace kelvo
{

namespace
{
struct PendingFile
{
    juce::File file;
    juce::MemoryBlock bytes;
};

// The configuration of setup added to the pending files, every file checked
// before the first is written.
MaybeFailure writeWithConfiguration (std::vector<PendingFile> pending, const ConvolverSetup& setup, const juce::File& file,
                                     const ConvolverExportRequest& request)
{
    const auto configurationFile = request.configurationFile != juce::File()
                                       ? request.configurationFile
                                       : configurationFileBeside (file, request.convolver);
    auto configurations = convolverConfigurations (request.convolver, setup, configurationFile);
    if (! configurations)
        return configurations.failure();
    for (const auto& c : configurations.value())
        pending.push_back ({ c.file, juce::MemoryBlock (c.text.toRawUTF8(), c.text.getNumBytesAsUTF8()) });

    for (const auto& p : pending)
        if (auto failure = checkWritable (p.file, "Exporting File"))
            return failure;
    for (const auto& p : pending)
        if (auto failure = replaceFileContent (p.file, p.bytes.getData(), p.bytes.getSize(), "Exporting File"))
            return failure;
    return std::nullopt;
}

const juce::String configurationTitle ("Writing Configuration");

// What every configuration needs of the export of `channels` channels: a WAV
// file to read, stereo only for one channel, a device name it can write.
MaybeFailure checkConfigurable (const ExportOptions& options, const ConvolverExportRequest& request, std::size_t channels)
{
    if (! isWav (options.format))
        return Failure { configurationTitle, "A convolver's configuration reads the filter from a WAV file: "
                                             "export to a .wav file." };
    if (request.stereo && channels > 1)
        return Failure { configurationTitle, "Stereo puts the filter of a one-channel project on Left and Right; this project has "
                                                 + juce::String (channels) + " channels of its own." };
    return checkDeviceName (request.device);
}

// The setup the request asks for at these rates, its channels still to add.
ConvolverSetup setupFor (const ConvolverExportRequest& request, std::vector<double> rates)
{
    ConvolverSetup setup;
    setup.projectName = request.projectName;
    setup.date = request.date.isEmpty() ? configurationDate() : request.date;
    setup.device = request.device;
    setup.relativePaths = request.relativePaths;
    setup.rates = std::move (rates);
    return setup;
}
} // namespace

juce::String configurationDate()
{
    const auto now = std::time (nullptr);
    std::tm utc {};
    gmtime_r (&now, &utc);
    char text[32] {};
    std::strftime (text, sizeof (text), "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

juce::File rawCoefficientFileBeside (const juce::File& wav)
{
    return wav.withFileExtension (".f32");
}

MaybeFailure exportWithConfiguration (const DesignDocument& design, const std::vector<double>& rates,
                                      const ExportOptions& options, const juce::File& file,
                                      const ConvolverExportRequest& request)
{
    if (auto failure = checkConfigurable (options, request, 1))
        return failure;

    auto setup = setupFor (request, rates.empty() ? std::vector<double> { design.fs } : rates);

    ConvolverChannel channel;
    channel.name = "Main";
    std::vector<PendingFile> pending;
    const bool raw = request.convolver == Convolver::brutefir;

    for (const double rate : setup.rates)
    {
        const auto redesigned = rates.empty() ? DesignDocument() : designForRate (design, rate);
        const auto& used = rates.empty() ? design : redesigned;
        const auto& coefficients = used.filterResponse.coefficients;

        ConvolverFilterFile f;
        f.rate = rate;
        f.wav = rates.empty() ? file : fileForRate (file, rate);
        f.raw = rawCoefficientFileBeside (f.wav);
        f.taps = coefficients.size();
        f.latencySamples = filterLatency (coefficients, used.fs).latencySamples;

        auto wav = encodeFilter (coefficients, used.fs, options);
        if (! wav)
            return rates.empty() ? wav.failure() : failureAtRate (rate, wav.failure());
        pending.push_back ({ f.wav, std::move (wav.value()) });
        if (raw)
        {
            auto floats = encodeFilter (coefficients, used.fs, { CoefficientFormat::rawFloat32, options.normalise });
            if (! floats)
                return rates.empty() ? floats.failure() : failureAtRate (rate, floats.failure());
            pending.push_back ({ f.raw, std::move (floats.value()) });
        }
        channel.files.push_back (f);
    }

    if (request.stereo)
    {
        auto right = channel;
        channel.name = "Left";
        right.name = "Right";
        setup.channels = { channel, right };
    }
    else
    {
        setup.channels = { channel };
    }

    return writeWithConfiguration (std::move (pending), setup, file, request);
}

MaybeFailure exportWithConfiguration (const Project& project, const ChannelExportRequest& channels,
                                      const juce::File& file, const ConvolverExportRequest& request)
{
    if (! project.isMultiChannel() && ! channels.channel)
    {
        auto design = project.channels.front().design;
        if (channels.rates.empty())
            recalculate (design);
        return exportWithConfiguration (design, channels.rates, channels.options, file, request);
    }

    if (auto failure = checkConfigurable (channels.options, request, project.channels.size()))
        return failure;

    auto encoded = encodeChannels (project, channels, file);
    if (! encoded)
        return encoded.failure();

    auto setup = setupFor (request, channels.rates.empty() ? std::vector<double> { project.fs() } : channels.rates);

    std::vector<PendingFile> pending;
    for (auto& f : encoded.value())
        pending.push_back ({ f.file, std::move (f.bytes) });

    // Each channel in project order, with its file at every rate.
    const bool raw = request.convolver == Convolver::brutefir;
    for (std::size_t i = 0; i < project.channels.size(); ++i)
    {
        ConvolverChannel channel;
        channel.name = juce::String::fromUTF8 (project.channels[i].name.c_str());
        for (const auto& f : encoded.value())
        {
            const auto at = std::find (f.channels.begin(), f.channels.end(), i);
            if (at == f.channels.end())
                continue;
            const auto inFile = static_cast<std::size_t> (at - f.channels.begin());
            const auto& coefficients = f.filters[inFile];
            channel.fileChannel = static_cast<int> (inFile);
            channel.fileChannels = static_cast<int> (f.channels.size());

            ConvolverFilterFile filterFile;
            filterFile.rate = f.rate;
            filterFile.wav = f.file;
            filterFile.raw = rawCoefficientFileBeside (f.channels.size() == 1 ? f.file
                                                                              : fileForChannel (f.file, project.channels[i].name));
            filterFile.taps = coefficients.size();
            filterFile.latencySamples = filterLatency (coefficients, f.rate).latencySamples;
            if (raw)
            {
                auto floats = encodeFilter (coefficients, f.rate, { CoefficientFormat::rawFloat32, f.normalised });
                if (! floats)
                    return floats.failure();
                pending.push_back ({ filterFile.raw, std::move (floats.value()) });
            }
            channel.files.push_back (filterFile);
        }
        if (! channel.files.empty())
            setup.channels.push_back (std::move (channel));
    }

    return writeWithConfiguration (std::move (pending), setup, file, request);
}

} // namespace kelvo
