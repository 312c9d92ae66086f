// Where Online Manual finds the manual: next to the program in a build, in the
// documentation folder once installed.
#include "app/OnlineManual.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo
{
namespace
{

struct ManualCase
{
    const char* name;
    std::vector<const char*> files; // made in a fresh folder
    const char* program;
    const char* expected;
};

TEST (OnlineManual, FindsTheManualBesideTheProgramOrInTheInstalledDocumentation)
{
    const ManualCase cases[] = {
        { "build", { "app/Kelvo", "app/docs/manual.html" }, "app/Kelvo", "app/docs/manual.html" },
        { "installed", { "usr/bin/Kelvo", "usr/share/doc/kelvo/manual.html" }, "usr/bin/Kelvo", "usr/share/doc/kelvo/manual.html" },
        { "beside wins", { "usr/bin/Kelvo", "usr/bin/docs/manual.html", "usr/share/doc/kelvo/manual.html" },
          "usr/bin/Kelvo", "usr/bin/docs/manual.html" },
        { "a folder is no manual", { "usr/bin/Kelvo", "usr/bin/docs/manual.html/", "usr/share/doc/kelvo/manual.html" },
          "usr/bin/Kelvo", "usr/share/doc/kelvo/manual.html" },
        { "nowhere", { "usr/bin/Kelvo", "usr/share/doc/other/manual.html" }, "usr/bin/Kelvo", "usr/bin/docs/manual.html" },
    };

    for (const auto& c : cases)
    {
        const auto root = test::uniqueTempChild ("kelvo-manual");
        for (juce::String path : c.files)
        {
            const auto file = root.getChildFile (path);
            if (path.endsWith ("/"))
                ASSERT_TRUE (file.createDirectory()) << path;
            else
                ASSERT_TRUE (file.create()) << path;
        }

        EXPECT_EQ (manualFileFor (root.getChildFile (c.program)).getFullPathName(), root.getChildFile (c.expected).getFullPathName())
            << c.name;
        root.deleteRecursively();
    }
}

} // namespace
} // namespace kelvo
