#include "app/ProjectSettings.h"

#include "io/ProjectFile.h"

namespace kelvo
{

ProjectSettings ProjectSettings::of (const DesignDocument& design)
{
    ProjectSettings settings;
    settings.channels = { ProjectFile::toText (design) };
    settings.names = { Project::firstChannelName };
    return settings;
}

std::size_t ProjectSettings::characters() const
{
    std::size_t count = 0;
    for (const auto& text : channels)
        count += static_cast<std::size_t> (text.length());
    return count;
}

MaybeFailure ProjectSettings::read (Project& into, const juce::String& projectFile) const
{
    Project project;
    project.channels.clear();
    for (std::size_t i = 0; i < channels.size(); ++i)
    {
        DesignDocument design;
        if (auto failure = ProjectFile::read (design, channels[i], projectFile))
            return failure;
        project.channels.push_back ({ i < names.size() ? names[i] : std::string (Project::firstChannelName), std::move (design) });
    }
    if (project.channels.empty())
        project.channels.push_back ({ Project::firstChannelName, DesignDocument() });
    project.alignChannels = alignChannels;
    into = std::move (project);
    return std::nullopt;
}

} // namespace kelvo
