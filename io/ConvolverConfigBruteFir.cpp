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

    ConvolverSetup atRate = setup;
    atRate.rates = { setup.rates[rateIndex] };
    for (std::size_t i = 0; i < atRate.channels.size(); ++i)
        atRate.channels[i].files = { setup.channels[i].files[rateIndex] };

    std::size_t longest = 1;
    for (const auto& channel : atRate.channels)
        longest = std::max (longest, channel.files.front().taps);
    // filter_length is a partition (a power of two) times a number of blocks.
    const auto partition = std::min<std::size_t> (1024, std::bit_ceil (longest));
    const auto blocks = (longest + partition - 1) / partition;

    auto text = header ("## ", "BruteFIR", atRate,
                        { "Run it with 'brutefir " + file.getFileName() + "'. It reads from and plays to the ALSA",
                          "device " + atRate.device + " at " + rateText (atRate.rates.front())
                              + " Hz, 32-bit; change 'device' and 'sample' to suit." });

    const auto quoted = [] (const juce::String& s) { return "\"" + s + "\""; };
    juce::StringArray inputs, outputs;
    for (const auto& channel : atRate.channels)
    {
        inputs.add (quoted ("in " + channel.name));
        outputs.add (quoted ("out " + channel.name));
    }
    const auto count = juce::String (static_cast<int> (atRate.channels.size()));
    const auto device = "device: \"alsa\" { device: " + quoted (atRate.device) + "; };";

    text << "sampling_rate: " << rateText (atRate.rates.front()) << ";\n"
         << "filter_length: " << static_cast<juce::int64> (partition) << "," << static_cast<juce::int64> (blocks) << ";\n"
         << "float_bits: 32;\n"
         << "show_progress: false;\n"
         << "\n";
    for (const auto& channel : atRate.channels)
        text << "coeff " << quoted (channel.name) << " {\n"
             << "    filename: " << quoted (pathFor (atRate, channel.files.front().raw, file)) << ";\n"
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
    for (const auto& channel : atRate.channels)
        text << "\n"
             << "filter " << quoted (channel.name) << " {\n"
             << "    from_inputs: " << quoted ("in " + channel.name) << ";\n"
             << "    to_outputs: " << quoted ("out " + channel.name) << ";\n"
             << "    coeff: " << quoted (channel.name) << ";\n"
             << "};\n";
    return text;
}

} // namespace kelvo
