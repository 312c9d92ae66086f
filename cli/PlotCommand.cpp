#include "cli/PlotCommand.h"

#include "design/Recalculate.h"
#include "io/FileAccess.h"
#include "io/ProjectFile.h"
#include "io/SafeFileWrite.h"
#include "plot/PlotRender.h"
#include "uikit/LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace kelvo
{

namespace
{

constexpr int refused = 1;
constexpr int usageError = 2;
constexpr int smallestSide = 64, largestSide = 8192;

const char* const plotHelpText =
    R"(Usage:
  kelvo-cli plot PROJECT OUT.png [--width W] [--height H] [--dark]
                 [--group-delay]

Opens the project PROJECT the way the program's Open command does, designs
its filter and draws the six plots of the main window (measurement, filter
and result, in time and in frequency) into the PNG image OUT.png, with the
axis limits following the design's sample rate and IR length.

  --width W      image width in pixels, 64 to 8192 (default 1024)
  --height H     image height in pixels, 64 to 8192 (default 768)
  --dark         the dark colour scheme instead of the light one
  --group-delay  the group delay (ms) in place of the phases, as the
                 program's View > Group Delay shows it

Nothing is printed on success and the exit status is 0. A project that is
refused, or an image that cannot be written, prints the message as
"TITLE: TEXT" on standard error, writes nothing and exits with 1. Wrong
arguments exit with 2.
)";

int usage (const juce::String& problem)
{
    std::cerr << "kelvo-cli: " << problem << "\n" << "Try 'kelvo-cli plot --help'.\n";
    return usageError;
}

int report (const Failure& failure)
{
    std::cerr << failure.title << ": " << failure.text << "\n";
    return refused;
}

// A whole number of pixels within the accepted range.
bool readSide (const juce::String& text, int& side)
{
    if (text.isEmpty() || text.length() > 5 || ! text.containsOnly ("0123456789"))
        return false;

    const auto value = text.getIntValue();

    if (value < smallestSide || value > largestSide)
        return false;

    side = value;
    return true;
}

} // namespace

int runPlotCommand (const juce::StringArray& args)
{
    juce::StringArray positional;
    int width = 1024, height = 768;
    bool dark = false;
    PlotViewOptions options;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        if (arg == "--help" || arg == "-h")
        {
            std::cout << plotHelpText;
            return 0;
        }

        if (arg == "--width" || arg == "--height")
        {
            if (i + 1 >= args.size() || ! readSide (args[i + 1], arg == "--width" ? width : height))
                return usage (arg + " takes a whole number from " + juce::String (smallestSide) + " to "
                              + juce::String (largestSide));
            ++i;
        }
        else if (arg == "--dark")
        {
            dark = true;
        }
        else if (arg == "--group-delay")
        {
            options.groupDelay = true;
        }
        else if (arg.startsWith ("--"))
        {
            return usage ("unknown option " + arg);
        }
        else
        {
            positional.add (arg);
        }
    }

    if (positional.size() != 2)
        return usage ("plot needs PROJECT and OUT.png");

    DesignDocument design;
    if (auto failure = ProjectFile::load (design, fileFromPath (positional[0])))
        return report (*failure);

    recalculate (design);

    // Fonts and components need JUCE's GUI classes; nothing is put on screen.
    juce::ScopedJuceInitialiser_GUI gui;
    juce::MemoryOutputStream png;
    {
        lafTornaveli lookAndFeel;
        lookAndFeel.setColourScheme (! dark);
        const auto image = renderPlotPanel (design, width, height, lookAndFeel, options);

        if (! juce::PNGImageFormat().writeImageToStream (image, png))
            return report ({ "Saving File", "Could not encode the image." });
    }

    if (auto failure = replaceFileContent (fileFromPath (positional[1]), png.getData(), png.getDataSize(), "Saving File"))
        return report (*failure);

    return 0;
}

} // namespace kelvo
