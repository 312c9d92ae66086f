#include "io/ConvolverExport.h"

#include "design/FilterLatency.h"
#include "io/CoefficientExport.h"
#include "io/SafeFileWrite.h"
#include "io/SampleRateVariants.h"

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

Failure atRate (double rate, Failure failure)
{
    failure.text = "At " + juce::String (static_cast<juce::int64> (rate)) + " Hz: " + failure.text;
    return failure;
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
    if (! isWav (options.format))
        return Failure { "Writing Configuration", "A convolver's configuration reads the filter from a WAV file: "
                                                  "export to a .wav file." };
    if (auto failure = checkDeviceName (request.device))
        return failure;

    ConvolverSetup setup;
    setup.projectName = request.projectName;
    setup.date = request.date.isEmpty() ? configurationDate() : request.date;
    setup.device = request.device;
    setup.relativePaths = request.relativePaths;
    setup.rates = rates.empty() ? std::vector<double> { design.fs } : rates;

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
            return rates.empty() ? wav.failure() : atRate (rate, wav.failure());
        pending.push_back ({ f.wav, std::move (wav.value()) });
        if (raw)
        {
            auto floats = encodeFilter (coefficients, used.fs, { CoefficientFormat::rawFloat32, options.normalise });
            if (! floats)
                return rates.empty() ? floats.failure() : atRate (rate, floats.failure());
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

} // namespace kelvo
