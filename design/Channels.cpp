#include "design/Channels.h"

#include <algorithm>

namespace kelvo
{

std::size_t Project::indexOf (const std::string& name) const
{
    const auto found = std::find_if (channels.begin(), channels.end(),
                                     [&name] (const ProjectChannel& c) { return c.name == name; });
    return static_cast<std::size_t> (found - channels.begin());
}

std::string channelNameProblem (const Project& project, const std::string& name, std::size_t of)
{
    if (name.find_first_not_of (" \t\r\n") == std::string::npos)
        return "A channel needs a name.";

    const auto holder = project.indexOf (name);
    if (holder < project.channels.size() && holder != of)
        return "Two channels are called \"" + name + "\": each channel needs a name of its own.";
    return {};
}

Project projectOf (DesignDocument design)
{
    Project project;
    project.projectFile = design.projectFile;
    project.channels.front().design = std::move (design);
    return project;
}

DesignDocument settingsCopy (const DesignDocument& settings)
{
    DesignDocument copy = settings;
    auto& in = copy.inputData;
    in.fileName.clear();
    in.fi = in.mag_i = in.phi_i = Matrix();
    in.room.additionalMeasurements.clear();
    copy.recalculationMemo.forget();
    return copy;
}

} // namespace kelvo
