// BruteFIR: one coeff per channel over its raw little-endian float32
// coefficients, one filter per channel from its input to its output, and the
// ALSA device for both (the device given).
#include "io/ConvolverConfig.h"

#include <algorithm>
#include <bit>

namespace kelvo
{

juce::String bruteFirConfiguration (const ConvolverSetup& setup, std::size_t rateIndex, const juce::File& file)
{
    using namespace convolverconfig;

    const auto oneRate = atRate (setup, rateIndex);
    const auto longest = longestFilter (oneRate, 1);
    // filter_length is a partition (a power of two) times a number of blocks.
    const auto partition = std::min<std::size_t> (1024, std::bit_ceil (longest));
    const auto blocks = (longest + partition - 1) / partition;

    auto text = header ("## ", "BruteFIR", oneRate,
                        { "Run it with 'brutefir " + file.getFileName() + "'. It reads from and plays to the ALSA",
                          "device " + oneRate.device + " at " + rateText (oneRate.rates.front())
                              + " Hz, 32-bit; change 'device' and 'sample' to suit." });

    const auto quoted = [] (const juce::String& s) { return "\"" + s + "\""; };
    juce::StringArray inputs, outputs;
    for (const auto& channel : oneRate.channels)
    {
        inputs.add (quoted ("in " + channel.name));
        outputs.add (quoted ("out " + channel.name));
    }
    const auto count = juce::String (static_cast<int> (oneRate.channels.size()));
    const auto device = "device: \"alsa\" { device: " + quoted (oneRate.device) + "; };";

    text << "sampling_rate: " << rateText (oneRate.rates.front()) << ";\n"
         << "filter_length: " << static_cast<juce::int64> (partition) << "," << static_cast<juce::int64> (blocks) << ";\n"
         << "float_bits: 32;\n"
         << "show_progress: false;\n"
         << "\n";
    for (const auto& channel : oneRate.channels)
        text << "coeff " << quoted (channel.name) << " {\n"
             << "    filename: " << quoted (pathFor (oneRate, channel.files.front().raw, file)) << ";\n"
             << "    format: \"FLOAT_LE\";\n"
             << "    attenuation: 0.0;\n"
             << "};\n\n";
    text << "input " << inputs.joinIntoString (", ") << " {\n"
         << "    " << device << "\n"
         << "    sample: \"S32_LE\";\n"
         << "    channels: " << count << ";\n"
         << "};\n\n"
         << "output " << outputs.joinIntoString (", ") << " {\n"
         << "    " << device << "\n"
         << "    sample: \"S32_LE\";\n"
         << "    channels: " << count << ";\n"
         << "    dither: false;\n"
         << "};\n";
    for (const auto& channel : oneRate.channels)
        text << "\n"
             << "filter " << quoted (channel.name) << " {\n"
             << "    from_inputs: " << quoted ("in " + channel.name) << ";\n"
             << "    to_outputs: " << quoted ("out " + channel.name) << ";\n"
             << "    coeff: " << quoted (channel.name) << ";\n"
             << "};\n";
    return text;
}

} // namespace kelvo
