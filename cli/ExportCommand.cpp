#include "cli/ExportCommand.h"

#include "cli/CommandLine.h"
#include "io/ChannelExport.h"
#include "io/ConvolverExport.h"
#include "io/FileAccess.h"
#include "io/ProjectFile.h"
#include "io/SafeFileWrite.h"
#include "io/SampleRateVariants.h"

#include <optional>
#include <vector>

#include <unistd.h>

namespace kelvo
{

namespace
{
struct ExportRequest
{
    juce::String project, destination;
    std::optional<CoefficientFormat> format;   // absent: the destination's extension decides
    bool normalise = false;
    std::vector<double> rates;                 // empty: the project's own rate only
    bool split = false;                        // one file per channel
    std::optional<std::string> channel;        // only this channel
    std::optional<ConvolverExportRequest> convolver;   // --config and the options that shape it
};

// The options of a configuration written beside the filter; a usage problem
// when they are wrong.
std::optional<juce::String> parseConfigurationOption (const juce::StringArray& args, int& i, ConvolverExportRequest& c)
{
    const auto& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--config")
    {
        const auto convolver = hasValue ? convolverNamed (args[++i]) : std::nullopt;
        if (! convolver)
            return juce::String ("--config takes pipewire, camilladsp, jconvolver, brutefir or eqapo");
        c.convolver = *convolver;
    }
    else if (arg == "--config-file" && hasValue)
        c.configurationFile = fileFromPath (args[++i]);
    else if (arg == "--device" && hasValue)
    {
        c.device = args[++i];
        if (auto failure = checkDeviceName (c.device))
            return failure->text;
    }
    else if (arg == "--relative")
        c.relativePaths = true;
    else if (arg == "--stereo")
        c.stereo = true;
    else
        return "unknown option " + arg;
    return std::nullopt;
}

// Reads the arguments into request; a usage problem when they are wrong.
std::optional<juce::String> parse (const juce::StringArray& args, ExportRequest& request)
{
    juce::StringArray positional, configurationOptions;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        const bool hasValue = i + 1 < args.size();

        if (arg == "--format")
        {
            request.format = hasValue ? formatNamed (args[++i]) : std::nullopt;
            if (! request.format)
                return juce::String ("--format takes text, wav, wav24, wav16, f32 or f64");
        }
        else if (arg == "--rates")
        {
            const auto rates = hasValue ? parseRates (args[++i]) : std::nullopt;
            if (! rates)
                return juce::String ("--rates takes whole numbers of Hz separated by commas, e.g. 44100,48000");
            request.rates = *rates;
        }
        else if (arg == "--split")
        {
            request.split = true;
        }
        else if (arg == "--channel")
        {
            if (! hasValue)
                return juce::String ("--channel needs a channel's name");
            request.channel = args[++i].toStdString();
        }
        else if (arg == "--normalise")
        {
            request.normalise = true;
        }
        else if (arg.startsWith ("--"))
        {
            auto& configuration = request.convolver ? *request.convolver : request.convolver.emplace();
            if (auto problem = parseConfigurationOption (args, i, configuration))
                return problem;
            configurationOptions.add (arg);
        }
        else
        {
            positional.add (arg);
        }
    }

    if (positional.size() != 2)
        return juce::String ("export needs PROJECT and OUT");

    request.project = positional[0];
    request.destination = positional[1];
    if (request.destination == "-" && ! request.rates.empty())
        return juce::String ("--rates writes files: OUT must be a file name");
    if (request.destination == "-" && request.split)
        return juce::String ("--split writes files: OUT must be a file name");
    if (request.split && request.channel)
        return juce::String ("--split writes every channel, --channel one: give one of them");
    if (request.convolver && ! configurationOptions.contains ("--config"))
        return configurationOptions[0] + " needs --config";
    if (request.convolver && request.destination == "-")
        return juce::String ("--config writes files: OUT must be a file name");
    return std::nullopt;
}

// Where the encoded filter goes.
MaybeFailure writeToDestination (const juce::String& destination, const juce::MemoryBlock& bytes)
{
    if (destination == "-")
        return writeToDescriptor (STDOUT_FILENO, bytes.getData(), bytes.getSize(), "Exporting File");
    return replaceFileContent (fileFromPath (destination), bytes.getData(), bytes.getSize(), "Exporting File");
}
} // namespace

int runExportCommand (const juce::StringArray& args)
{
    ExportRequest request;
    if (auto problem = parse (args, request))
        return cli::usage (*problem);

    Project project;
    if (auto failure = ProjectFile::load (project, fileFromPath (request.project)))
        return cli::report (*failure);

    const auto destination = fileFromPath (request.destination);
    ChannelExportRequest channels { { request.format.value_or (formatForFile (destination)), request.normalise },
                                    request.split, request.channel, request.rates };

    if (request.convolver)
    {
        request.convolver->projectName = fileFromPath (request.project).getFileNameWithoutExtension();
        if (auto failure = exportWithConfiguration (project, channels, destination, *request.convolver))
            return cli::report (*failure);
        return 0;
    }

    if (request.destination != "-")
    {
        if (auto failure = exportChannels (project, channels, destination))
            return cli::report (*failure);
        return 0;
    }

    // Standard output takes one file: one channel's, or the WAV of them all.
    auto files = encodeChannels (project, channels, destination);
    if (! files)
        return cli::report (files.failure());
    if (auto failure = writeToDestination (request.destination, files.value().front().bytes))
        return cli::report (*failure);
    return 0;
}

} // namespace kelvo
