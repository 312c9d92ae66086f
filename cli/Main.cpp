// kelvo-cli: the program's file operations without its window. "import" reads
// a measurement into a project (or adds one to average), "curves" writes a
// project's curves as CSV, "export" writes a project's filter
// coefficients, "info" prints the filter's gain and delay, "target" sets a
// project's target shapes and limits, "plot" draws a project's plots. The
// same readers, writers and
// design engine as the program; a failure prints the message the program
// would show, as "TITLE: TEXT", and exits with 1, writing nothing.
#include "cli/CurvesCommand.h"
#include "cli/ExportCommand.h"
#include "cli/InfoCommand.h"
#include "cli/PlotCommand.h"
#include "cli/TargetCommand.h"
#include "io/AdditionalMeasurementImport.h"
#include "io/FileAccess.h"
#include "io/ImportSettings.h"
#include "io/LineGrammar.h"
#include "io/MeasurementImport.h"
#include "design/Channels.h"
#include "io/ProjectFile.h"
#include "numeric/BufferMemory.h"

#include <juce_core/juce_core.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <optional>

#include <unistd.h>

namespace
{

constexpr int refused = 1;
constexpr int usageError = 2;

const char* const helpText =
    R"(Usage:
  kelvo-cli import MEASUREMENT OUT_PROJECT [options]
  kelvo-cli import MEASUREMENT --add-to PROJECT [OUT_PROJECT] [options]
  kelvo-cli import MEASUREMENT OUT_PROJECT --channel NAME [--project P]
                   [--rename-channel OLD NEW] [options]
  kelvo-cli import OUT_PROJECT --project P --rename-channel OLD NEW
  kelvo-cli export PROJECT OUT [--format F] [--normalise] [--rates LIST]
                   [--split | --channel NAME]
                   [--config C [--config-file PATH] [--relative]
                   [--stereo] [--device DEV]]
  kelvo-cli info PROJECT [--json]
  kelvo-cli target PROJECT [--target-magnitude M] [--target-phase P]
                   [--tilt DB[@PIVOT_HZ]] [--bass DB@HZ]
                   [--high-pass HZ:TYPE:ORDER] [--low-pass HZ:TYPE:ORDER]
                   [--boost DB] [--cut DB] [--edge OCTAVES]
  kelvo-cli curves PROJECT OUT
  kelvo-cli plot ...
  kelvo-cli --help
  kelvo-cli --version

import   Reads a measurement file the way the program's Load button does,
         into the design of IN_PROJECT or into a new design, and saves the
         result as the project OUT_PROJECT. A measurement is a text of
         frequency, magnitude and phase columns, a text of frequency and
         magnitude only (the phase is then the minimum phase of the
         magnitude), or a WAV impulse response (mono or the first channel;
         16, 24 or 32-bit integer or 32-bit float; any sample rate), whose
         spectrum becomes the measurement. In a text, the data starts at
         the first line whose chosen columns are numbers (the others may be
         empty or text) and the lines before it are skipped; a later line
         that does not read so (blank lines aside) refuses the file, naming
         it, as does a negative frequency. A number may group its digits by
         thousands with commas (1,034.18) unless commas separate the
         columns. On success one line says what was read: the points, their
         frequency range, the columns read and the lines skipped before the
         data. The options are the settings of the import setup dialog, with
         the same defaults:
           --project IN_PROJECT   start from this project instead of a new design
           --delimiter TEXT       column separator. auto (the default) finds it
                                  from the file: tabs, runs of spaces, commas
                                  or semicolons, blanks around them ignored.
                                  Any other text is used as typed, every
                                  character separating on its own; \t is a
                                  tab, \n a line feed, \r a carriage return.
                                  Blanks around a field are not part of it;
                                  one delimiter at the end of a line is
                                  ignored.
           --columns F,M[,P]      the frequency, magnitude and (optional) phase
                                  columns, counted from 1; needed for a text
                                  of more than three columns (default 1,2,3,
                                  or 1,2 for a text of two columns)
           --magnitude db|linear  magnitude column unit (default db)
           --phase deg|rad        phase column unit (default deg)
           --level DB             nominal target level, 0 to 200 (default 80;
                                  0 for a WAV impulse response)
           --minimum-phase        import the measurement as minimum phase
                                  (always so without a phase column)
           --add-to PROJECT       add the measurement to the design of
                                  PROJECT as one more measurement to average
                                  (another microphone position, weight 1),
                                  and save it as OUT_PROJECT, or as PROJECT
                                  itself without OUT_PROJECT; the design's
                                  level stays (no --level). The project keys
                                  "additionalMeasurements" (each with its
                                  "weight") and "averaging" (1 RMS, 2 dB, 3
                                  vector) hold them; "smoothing" (0 none, 1
                                  1/N octave with N in "smoothingOctaves", 2
                                  variable, 3 psychoacoustic), "fdwCycles"
                                  and "fdwCyclesHigh" (the frequency-
                                  dependent window, 0 off) prepare the
                                  measurement (see the manual)
           --channel NAME         import into the channel NAME of the
                                  project: a channel the project lacks is
                                  added after the others, one it has is
                                  replaced; either way it takes the
                                  settings of the project's first channel
                                  (target, user filter, windows, room
                                  settings; not its measurements). Without
                                  --project the new project's one channel
                                  is called NAME. A project of several
                                  channels is saved with the version 1.1.0,
                                  so that older programs refuse it
           --rename-channel OLD NEW
                                  rename the channel OLD to NEW (after the
                                  import, if any). A project's first
                                  channel is called Main until renamed.
                                  Names must be non-empty and differ

export   Opens the project PROJECT the way the program's Open command does,
         designs its filter and writes the coefficients to OUT the way the
         Export button does. The format follows OUT's extension unless
         --format names it: .wav a mono WAV file at the design's sample rate
         (32-bit float), .f32 and .f64 raw little-endian 32- or 64-bit
         floats, any other extension text (one coefficient per line, 16
         decimals). With OUT given as -, the coefficients go to standard
         output as text.
           --format F     text, wav (32-bit float), wav24, wav16 (24- and
                          16-bit integer; a filter beyond full scale is
                          refused), f32 or f64
           --normalise    scale the file's filter to 0 dB peak gain (the
                          project is not changed)
           --rates LIST   one file per sample rate, e.g.
                          44100,48000,88200,96000,176400,192000: the rate is
                          put before the extension (filter_44100.wav), and
                          each filter is the design at that sample rate,
                          with the IR length that keeps its duration (the
                          power of two nearest to NFFT x rate / fs, 32 to
                          65536) and every window length and shift kept in
                          time (scaled by rate / fs, rounded to whole
                          samples, clamped to the new IR length); every
                          other setting as saved
           --split        one file per channel of a project of several:
                          the channel's name (ASCII letters, digits, - and
                          _ kept, anything else _) put before the extension
                          (filter_Left.wav; with --rates
                          filter_Left_44100.wav)
           --channel NAME only the channel NAME, to OUT
           --config C     also write a configuration that loads the
                          filter into the convolver C: pipewire (a
                          filter-chain drop-in, NAME.pipewire.conf),
                          camilladsp (NAME.camilladsp.yml), jconvolver
                          (also for fconvolver, NAME.jconvolver.conf),
                          brutefir (NAME.brutefir.conf, with the raw
                          float32 coefficients in NAME.f32) or eqapo
                          (Equalizer APO, NAME.eqapo.txt), where NAME is
                          OUT without its extension. OUT must be a WAV
                          file. It starts with a comment naming the
                          project, the date, the sample rate, each
                          channel's latency and how to load it. With
                          --rates, PipeWire lists the file of every rate,
                          CamillaDSP names them with $samplerate$,
                          Equalizer APO has a block per rate, and
                          jconvolver and BruteFIR get a file per rate
                          (NAME.jconvolver_48000.conf)
           --config-file PATH
                          write the configuration to PATH instead
           --relative     name the filter files relative to the
                          configuration's folder (default: absolute)
           --stereo       the one filter of a one-channel project on two
                          channels, Left and Right (default: one channel,
                          Main)
           --device DEV   the ALSA device of BruteFIR and of CamillaDSP's
                          playback (default hw:0)
                          A channel name, device or path that would break
                          the configuration's syntax (quotes, newlines,
                          comment signs) is refused and nothing is written

         A project of several channels is written as one WAV file with one
         channel per project channel, in project order, unless --split or
         --channel is given; the other formats hold one channel, so they
         need one of them. Each channel's filter is delayed by its
         alignment delay (see info), unless the project's "alignChannels"
         is false; a channel whose delayed filter would no longer fit in
         the IR length is refused, naming it, rather than cut. --normalise
         scales every channel by one gain (the largest peak gain of any
         channel to 0 dB), also with --split or --channel, so the channels
         keep their balance. With --config, each channel of the
         configuration reads its channel of its file, with the latency of
         its delayed filter.

info     Prints the summary of a project's filter: sample rate, taps, peak
         gain and its frequency, gain at 0 Hz, largest coefficient and its
         position (the filter's delay, its latency), the group delay at
         1 kHz, minimum phase, the energy the filter window removes, the
         largest boost and the largest cut of the correction; --json
         prints one JSON object. A project of several channels prints each
         channel's name, alignment delay and summary. See kelvo-cli info
         --help.

target   Sets the target of the project PROJECT in place (the file is
         replaced only once the new one is written). Settings not named stay
         as they are. A value out of range is refused, naming the setting,
         and the project is left as it was.
           --target-magnitude M   none, flat or user
           --target-phase P       none, zero, min or user
           --tilt DB[@PIVOT_HZ]   a tilt of DB per octave about PIVOT_HZ
                                  (default 1000), -6 to 6; 0 for none
           --bass DB@HZ           a second-order low shelf of DB (-24 to 24)
                                  with its corner at HZ; 0@HZ for none
           --high-pass HZ:TYPE:ORDER
           --low-pass HZ:TYPE:ORDER
                                  a crossover slope with its corner at HZ
                                  (below half the sample rate), TYPE lr
                                  (Linkwitz-Riley, ORDER 2, 4, 6 or 8) or bw
                                  (Butterworth, ORDER 1 to 8); off for none.
                                  Both share one TYPE. With phase zero the
                                  crossover is linear-phase, with phase min
                                  minimum-phase.
           --boost DB             the largest boost of the correction, 0 or more
           --cut DB               the largest cut of the correction, 0 or more
                                  (the crossover's own slope does not count)
           --edge OCTAVES         soft edges: outside the ranges the
                                  correction fades to 0 dB over OCTAVES
                                  octaves, 0 to 10 (0: it stops at the range)

curves   Opens the project PROJECT, designs its filter and writes its
         curves to the CSV file OUT (standard output with OUT given as -):
         the header line frequency_hz,measurement_db,measurement_deg,
         prepared_db,prepared_deg,target_db,target_deg,filter_db,filter_deg,
         result_db,result_deg, then one row per frequency of the design's
         grid (NFFT/2 + 1 rows). measurement is the main measurement on the
         grid, prepared the spectrum the correction is computed against
         (gated, windowed by frequency, averaged, smoothed), filter the
         transform of the exported coefficients, result prepared times
         filter. Levels in dB with the reference level, phases in degrees
         from -180 (excluded) to 180.

plot     Draws a project's plots into image files; see kelvo-cli plot --help.

--version
         Prints "kelvo-cli VERSION", the version of Kelvo it belongs to.

Apart from info, the summary line of import, and export and curves to -,
nothing is printed on success, and the exit status is 0. A file that is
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

// "F,M" or "F,M,P": columns counted from 1, each used once.
bool readColumns (const juce::String& text, kelvo::ColumnChoice& columns)
{
    juce::StringArray parts;
    parts.addTokens (text, ",", {});
    if (parts.size() < 2 || parts.size() > 3)
        return false;

    int values[3] = { 0, 0, 0 };
    for (int i = 0; i < parts.size(); ++i)
    {
        if (! parts[i].containsOnly ("0123456789") || parts[i].isEmpty() || parts[i].length() > 6)
            return false;
        values[i] = parts[i].getIntValue();
        if (values[i] < 1)
            return false;
    }
    if (values[0] == values[1] || values[2] == values[0] || values[2] == values[1])
        return false;

    columns = { values[0], values[1], values[2] };
    return true;
}

// import --add-to: the measurement (positional[0]) added to the design of
// `project`, saved as positional[1] or as `project` itself.
int addMeasurementTo (const juce::String& project, const juce::StringArray& positional,
                      const kelvo::ImportSettings& settings, bool conflictingOptions)
{
    if (conflictingOptions)
        return usage ("--add-to takes neither --project nor --level");
    if (positional.size() < 1 || positional.size() > 2)
        return usage ("import --add-to needs MEASUREMENT and at most one OUT_PROJECT");

    kelvo::DesignDocument design;
    if (auto failure = kelvo::ProjectFile::load (design, kelvo::fileFromPath (project)))
        return report (*failure);

    const auto measurement = positional[0].isEmpty() ? juce::String() : kelvo::fileFromPath (positional[0]).getFullPathName();
    if (auto failure = kelvo::addMeasurementFile (design, measurement, settings))
        return report (*failure);

    const auto out = positional.size() == 2 ? positional[1] : project;
    if (auto failure = kelvo::ProjectFile::save (design, kelvo::fileFromPath (out)))
        return report (*failure);
    return 0;
}

// import with --channel or --rename-channel: the project P (or a new one)
// as a project of channels, the measurement imported into the channel NAME
// (added with the first channel's settings, or replaced, keeping the first
// channel's settings too), the rename applied, saved as OUT_PROJECT.
int importChannel (const juce::String& projectPath, const juce::StringArray& positional, kelvo::ImportSettings settings,
                   std::optional<double> level, const std::optional<juce::String>& channel,
                   const std::optional<std::pair<juce::String, juce::String>>& rename)
{
    if (positional.size() != (channel ? 2 : 1))
        return usage (channel ? "import --channel needs MEASUREMENT and OUT_PROJECT"
                              : "import --rename-channel without --channel needs OUT_PROJECT only");

    // A rename alone has a project to rename in; without one it would write
    // a new, empty project over OUT_PROJECT.
    if (! channel && projectPath.isEmpty())
        return usage ("import --rename-channel without --channel needs --project P");

    kelvo::Project project;
    if (projectPath.isNotEmpty())
        if (auto failure = kelvo::ProjectFile::load (project, kelvo::fileFromPath (projectPath)))
            return report (*failure);
    const bool newProject = projectPath.isEmpty();

    juce::String summary;
    if (channel)
    {
        const auto name = channel->toStdString();
        auto index = project.indexOf (name);

        // A new project's only channel takes the name.
        if (newProject)
        {
            project.channels.front().name = name;
            index = 0;
        }
        if (index >= project.channels.size())
        {
            if (const auto problem = kelvo::channelNameProblem (project, name, index); ! problem.empty())
                return report ({ "Importing Channel", juce::String::fromUTF8 (problem.c_str()) });
            if (project.channels.size() >= kelvo::Project::maximumChannels)
                return report ({ "Importing Channel", "A project holds at most " + juce::String (kelvo::Project::maximumChannels)
                                                          + " channels." });
            project.channels.push_back ({ name, {} });
        }

        // Added or replaced, the channel starts from the first channel's
        // settings; the first channel itself keeps its own.
        auto& design = project.channels[index].design;
        design = kelvo::settingsCopy (project.channels.front().design);

        const auto measurement = positional[0].isEmpty() ? juce::String() : kelvo::fileFromPath (positional[0]).getFullPathName();
        const auto source = kelvo::readMeasurementSource (measurement);
        if (! source)
            return report (source.failure());

        settings.targetLevel = level.value_or (kelvo::importDefaults (source.value()).targetLevel);
        if (auto failure = kelvo::importMeasurement (design, measurement, source.value(), settings, &summary))
            return report (*failure);
    }

    if (rename)
    {
        const auto index = project.indexOf (rename->first.toStdString());
        if (index >= project.channels.size())
            return report ({ "Importing Channel", "The project has no channel \"" + rename->first + "\"." });
        if (const auto problem = kelvo::channelNameProblem (project, rename->second.toStdString(), index); ! problem.empty())
            return report ({ "Importing Channel", juce::String::fromUTF8 (problem.c_str()) });
        project.channels[index].name = rename->second.toStdString();
    }

    if (auto failure = kelvo::ProjectFile::save (project, kelvo::fileFromPath (positional[positional.size() - 1])))
        return report (*failure);
    if (summary.isNotEmpty())
        std::cout << summary << "\n";
    return 0;
}

int runImport (const juce::StringArray& args)
{
    juce::StringArray positional;
    juce::String project, addTo;
    auto settings = kelvo::ImportSettings::forMeasurement();
    settings.columnChoiceHint = "with --columns F,M[,P]";
    std::optional<double> level;
    std::optional<juce::String> channel;
    std::optional<std::pair<juce::String, juce::String>> rename;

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
        else if (arg == "--add-to")
        {
            if (! value (addTo))
                return usage ("--add-to needs a project");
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
        else if (arg == "--columns")
        {
            if (! value (v) || ! readColumns (v, settings.columns))
                return usage ("--columns takes F,M or F,M,P: different columns counted from 1");
        }
        else if (arg == "--level")
        {
            double dB = 0.0;
            if (! value (v) || ! readLevel (v, dB))
                return usage ("--level takes a number from 0 to 200");
            level = dB;
        }
        else if (arg == "--channel")
        {
            juce::String name;
            if (! value (name))
                return usage ("--channel needs a channel's name");
            channel = name;
        }
        else if (arg == "--rename-channel")
        {
            juce::String from, to;
            if (! value (from) || ! value (to))
                return usage ("--rename-channel needs OLD and NEW");
            rename = std::make_pair (from, to);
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

    if (addTo.isNotEmpty())
    {
        if (channel || rename)
            return usage ("--add-to takes neither --channel nor --rename-channel");
        return addMeasurementTo (addTo, positional, settings, project.isNotEmpty() || level.has_value());
    }

    if (channel || rename)
        return importChannel (project, positional, settings, level, channel, rename);

    if (positional.size() != 2)
        return usage ("import needs MEASUREMENT and OUT_PROJECT");

    kelvo::DesignDocument design;
    if (project.isNotEmpty())
        if (auto failure = kelvo::ProjectFile::load (design, kelvo::fileFromPath (project)))
            return report (*failure);

    // The path the project keeps is the full one, as the program's file
    // chooser gives it.
    const auto measurement = positional[0].isEmpty() ? juce::String() : kelvo::fileFromPath (positional[0]).getFullPathName();
    const auto source = kelvo::readMeasurementSource (measurement);
    if (! source)
        return report (source.failure());

    settings.targetLevel = level.value_or (kelvo::importDefaults (source.value()).targetLevel);
    juce::String summary;
    if (auto failure = kelvo::importMeasurement (design, measurement, source.value(), settings, &summary))
        return report (*failure);

    if (auto failure = kelvo::ProjectFile::save (design, kelvo::fileFromPath (positional[1])))
        return report (*failure);
    std::cout << summary << "\n";
    return 0;
}

// Runs the command the arguments name.
int runCommand (juce::StringArray args)
{
    if (args.isEmpty())
        return usage ("no command given");

    const auto command = args[0];
    args.remove (0);

    if (command == "--help" || command == "-h" || command == "help")
    {
        std::cout << helpText;
        return 0;
    }
    if (command == "--version")
    {
        std::cout << "kelvo-cli " << KELVO_VERSION_STRING << "\n";
        return 0;
    }
    if (command == "export")
        return kelvo::runExportCommand (args);
    if (command == "info")
        return kelvo::runInfoCommand (args);
    if (command == "curves")
        return kelvo::runCurvesCommand (args);
    if (command == "import")
        return runImport (args);
    if (command == "plot")
        return kelvo::runPlotCommand (args);
    if (command == "target")
        return kelvo::runTargetCommand (args);

    return usage ("unknown command " + command);
}

} // namespace

int main (int argc, char* argv[])
{
    // A reader that leaves early (a pipe or a named pipe closed by the
    // program reading it) makes the write fail with a message instead of
    // ending the process without a word.
    std::signal (SIGPIPE, SIG_IGN);
    kelvo::keepFreedBuffersForReuse (kelvo::Heaps::shared);

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const int status = runCommand (args);

    // What went to standard output (help, info, text to -) has to arrive.
    errno = 0;
    if (! std::cout.flush())
    {
        const int error = errno;
        std::cerr << "kelvo-cli: could not write to standard output" << (error != 0 ? ": " : "")
                  << (error != 0 ? std::strerror (error) : "") << "\n";
        return status == 0 ? refused : status;
    }
    return status;
}
