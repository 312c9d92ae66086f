// kelvo-cli: the program's file operations without its window. "import" reads
// a measurement into a project, "export" writes a project's filter
// coefficients, "plot" draws a project's plots. The same readers, writers and
// design engine as the program; a failure prints the message the program
// would show, as "TITLE: TEXT", and exits with 1, writing nothing.
#include "cli/PlotCommand.h"
#include "design/Recalculate.h"
#include "io/CoefficientFile.h"
#include "io/FileAccess.h"
#include "io/ImportSettings.h"
#include "io/LineGrammar.h"
#include "io/MeasurementImport.h"
#include "io/ProjectFile.h"

#include <juce_core/juce_core.h>

#include <iostream>

namespace
{

constexpr int refused = 1;
constexpr int usageError = 2;

const char* const helpText =
    R"(Usage:
  kelvo-cli import MEASUREMENT OUT_PROJECT [options]
  kelvo-cli export PROJECT OUT
  kelvo-cli plot ...
  kelvo-cli --help

import   Reads a measurement file (frequency, magnitude and phase columns) the
         way the program's Load button does, into the design of IN_PROJECT or
         into a new design, and saves the result as the project OUT_PROJECT.
         Lines that are not three numbers separated by the delimiter are
         skipped. The options are the settings of the import setup dialog,
         with the same defaults:
           --project IN_PROJECT   start from this project instead of a new design
           --delimiter TEXT       column separator as typed in the dialog, every
                                  character separates on its own; \t is a tab,
                                  \n a line feed, \r a carriage return
                                  (default \t)
           --magnitude db|linear  magnitude column unit (default db)
           --phase deg|rad        phase column unit (default deg)
           --level DB             nominal target level, 0 to 200 (default 80)
           --minimum-phase        import the measurement as minimum phase

export   Opens the project PROJECT the way the program's Open command does,
         designs its filter and writes the coefficients to OUT the way the
         Export button does: one coefficient per line, 16 decimals.

plot     Draws a project's plots into image files; see kelvo-cli plot --help.

Nothing is printed on success and the exit status is 0. A file that is
refused prints the program's message as "TITLE: TEXT" on standard error,
writes nothing and exits with 1. Wrong arguments exit with 2.
)";

int usage (const juce::String& problem)
{
    std::cerr << "kelvo-cli: " << problem << "\n" << "Try 'kelvo-cli --help'.\n";
    return usageError;
}

int report (const kelvo::Failure& failure)
{
    std::cerr << failure.title << ": " << failure.text << "\n";
    return refused;
}

// The nominal target level as the dialog's slider allows it: 0 to 200 dB.
bool readLevel (const juce::String& text, double& level)
{
    const auto* begin = text.toRawUTF8();
    double value = 0.0;
    if (text.trim().isEmpty() || ! kelvo::readNumber (begin, begin + text.getNumBytesAsUTF8(), value))
        return false;
    if (value < 0.0 || value > 200.0)
        return false;
    level = value;
    return true;
}

int runExport (const juce::StringArray& args)
{
    if (args.size() != 2)
        return usage ("export needs PROJECT and OUT");

    kelvo::DesignDocument design;
    if (auto failure = kelvo::ProjectFile::load (design, kelvo::fileFromPath (args[0])))
        return report (*failure);

    kelvo::recalculate (design);

    if (auto failure = kelvo::writeCoefficientFile (design.filterResponse.coefficients, kelvo::fileFromPath (args[1])))
        return report (*failure);
    return 0;
}

int runImport (const juce::StringArray& args)
{
    juce::StringArray positional;
    juce::String project;
    auto settings = kelvo::ImportSettings::forMeasurement();

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        const auto value = [&] (juce::String& into) -> bool
        {
            if (i + 1 >= args.size())
                return false;
            into = args[++i];
            return true;
        };

        juce::String v;
        if (arg == "--project")
        {
            if (! value (project))
                return usage ("--project needs a file");
        }
        else if (arg == "--delimiter")
        {
            if (! value (settings.delimiter))
                return usage ("--delimiter needs a text");
        }
        else if (arg == "--magnitude")
        {
            if (! value (v) || (v != "db" && v != "linear"))
                return usage ("--magnitude takes db or linear");
            settings.magnitudeUnit = v == "linear" ? kelvo::MagnitudeUnit::linear : kelvo::MagnitudeUnit::decibels;
        }
        else if (arg == "--phase")
        {
            if (! value (v) || (v != "deg" && v != "rad"))
                return usage ("--phase takes deg or rad");
            settings.phaseUnit = v == "rad" ? kelvo::PhaseUnit::radians : kelvo::PhaseUnit::degrees;
        }
        else if (arg == "--level")
        {
            if (! value (v) || ! readLevel (v, settings.targetLevel))
                return usage ("--level takes a number from 0 to 200");
        }
        else if (arg == "--minimum-phase")
        {
            settings.importAsMinimumPhase = true;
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
        return usage ("import needs MEASUREMENT and OUT_PROJECT");

    kelvo::DesignDocument design;
    if (project.isNotEmpty())
        if (auto failure = kelvo::ProjectFile::load (design, kelvo::fileFromPath (project)))
            return report (*failure);

    // The path the project keeps is the full one, as the program's file
    // chooser gives it.
    const auto measurement = positional[0].isEmpty() ? juce::String() : kelvo::fileFromPath (positional[0]).getFullPathName();
    if (auto failure = kelvo::importMeasurementFile (design, measurement, settings))
        return report (*failure);

    if (auto failure = kelvo::ProjectFile::save (design, kelvo::fileFromPath (positional[1])))
        return report (*failure);
    return 0;
}

} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.isEmpty())
        return usage ("no command given");

    const auto command = args[0];
    args.remove (0);

    if (command == "--help" || command == "-h" || command == "help")
    {
        std::cout << helpText;
        return 0;
    }
    if (command == "export")
        return runExport (args);
    if (command == "import")
        return runImport (args);
    if (command == "plot")
        return kelvo::runPlotCommand (args);

    return usage ("unknown command " + command);
}
