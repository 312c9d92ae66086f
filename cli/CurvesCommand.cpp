#include "cli/CurvesCommand.h"

#include "cli/CommandLine.h"
#include "design/Recalculate.h"
#include "io/CurvesExport.h"
#include "io/FileAccess.h"
#include "io/ProjectFile.h"
#include "io/SafeFileWrite.h"

#include <unistd.h>

namespace kelvo
{

int runCurvesCommand (const juce::StringArray& args)
{
    for (const auto& arg : args)
        if (arg.startsWith ("--"))
            return cli::usage ("unknown option " + arg);
    if (args.size() != 2)
        return cli::usage ("curves needs PROJECT and OUT");

    DesignDocument design;
    if (auto failure = ProjectFile::load (design, fileFromPath (args[0])))
        return cli::report (*failure);
    recalculate (design);

    const auto& destination = args[1];
    const auto failure = destination == "-"
                             ? [&] {
                                   const auto text = curvesCsv (design);
                                   return writeToDescriptor (STDOUT_FILENO, text.data(), text.size(), "Exporting Curves");
                               }()
                             : exportCurves (design, fileFromPath (destination));
    return failure ? cli::report (*failure) : 0;
}

} // namespace kelvo
