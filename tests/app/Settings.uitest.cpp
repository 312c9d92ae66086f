// What the program remembers between runs: kept in a settings file of a
// temporary folder, read back by a new Settings object as by the next run;
// a missing or damaged file gives the defaults.
#include "EditorFixture.h"

#include "app/CommandIDs.h"
#include "app/Settings.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::test
{
namespace
{

class SettingsTest : public EditorTest
{
protected:
    SettingsTest() { configFolder = folder.getChildFile ("config"); }

    std::unique_ptr<Settings> openSettings() { return std::make_unique<Settings> (configFolder); }

    juce::File project (const juce::String& name)
    {
        const auto file = folder.getChildFile (name);
        DesignComponent writer;
        EXPECT_TRUE (writer.saveProject (file));
        return file;
    }

    juce::File configFolder;
};

void expectDefaults (Settings& settings)
{
    EXPECT_TRUE (settings.recentProjects().isEmpty());
    EXPECT_TRUE (settings.lightScheme());
    EXPECT_TRUE (settings.windowState().isEmpty());
    EXPECT_EQ (settings.lastFolder ("Open..."), juce::File());
}

TEST_F (SettingsTest, ValuesComeBackInTheNextRun)
{
    const auto a = folder.getChildFile ("a.firProj");
    {
        auto settings = openSettings();
        expectDefaults (*settings);
        settings->addRecentProject (a);
        settings->setLightScheme (false);
        settings->setWindowState ("10 20 800 600");
        settings->remember ("Open...", folder.getChildFile ("projects/x.firProj"));
    }
    ASSERT_TRUE (configFolder.getChildFile ("Kelvo.settings").existsAsFile());

    auto settings = openSettings();
    EXPECT_EQ (settings->recentProjects(), juce::StringArray { a.getFullPathName() });
    EXPECT_FALSE (settings->lightScheme());
    EXPECT_EQ (settings->windowState(), "10 20 800 600");
    EXPECT_EQ (settings->lastFolder ("Open..."), folder.getChildFile ("projects"));
    EXPECT_EQ (settings->lastFolder ("Save As..."), juce::File());
}

TEST_F (SettingsTest, MissingOrDamagedFileGivesTheDefaultsAndIsWrittenAfresh)
{
    const auto file = configFolder.getChildFile ("Kelvo.settings");
    const std::vector<std::pair<const char*, juce::MemoryBlock>> contents {
        { "text that is no XML", juce::MemoryBlock ("<<< not xml", 11) },
        { "XML cut short", juce::MemoryBlock ("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"colourScheme\" val=", 62) },
        { "another XML document", juce::MemoryBlock ("<SOMETHING colourScheme=\"dark\"/>", 32) },
        { "binary noise", juce::MemoryBlock ("\x12\x34\x56\x78\x00\xff\xfe\x01", 8) },
        { "empty", juce::MemoryBlock() },
    };
    for (const auto& [name, bytes] : contents)
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (configFolder.createDirectory());
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        {
            auto settings = openSettings();
            expectDefaults (*settings);
            settings->setLightScheme (false);
        }
        EXPECT_FALSE (openSettings()->lightScheme());
        ASSERT_TRUE (configFolder.deleteRecursively());
    }

    // Values that make no sense are the defaults too.
    ASSERT_TRUE (configFolder.createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\"?>\n<PROPERTIES>\n"
                                       "<VALUE name=\"colourScheme\" val=\"purple\"/>\n"
                                       "<VALUE name=\"recentProjects\" val=\"relative/name.firProj&#10;&#10;\"/>\n"
                                       "<VALUE name=\"lastFolder Open...\" val=\"not a path\"/>\n"
                                       "</PROPERTIES>\n"));
    expectDefaults (*openSettings());

    // A settings "file" that is a folder is neither read nor written.
    ASSERT_TRUE (configFolder.deleteRecursively());
    ASSERT_TRUE (file.createDirectory());
    {
        auto settings = openSettings();
        expectDefaults (*settings);
        settings->setLightScheme (false);
        EXPECT_FALSE (settings->save());
    }
    EXPECT_TRUE (file.isDirectory());
}

// Opens a named pipe for reading and writing once a deadline has passed,
// unless told before that it is no longer needed: a reader waiting for a
// writer at the pipe then goes on and reads its end, so that a test that
// would hang fails instead.
class PipeRescue
{
public:
    explicit PipeRescue (const juce::File& pipe)
        : thread ([this, path = pipe.getFullPathName().toStdString()]
                  {
                      std::unique_lock<std::mutex> guard (mutex);
                      if (finished.wait_for (guard, std::chrono::seconds (30), [this] { return done; }))
                          return;
                      rescued = true;
                      const int fd = ::open (path.c_str(), O_RDWR);
                      if (fd >= 0)
                          ::close (fd);
                  })
    {
    }

    // Whether the rescue had to step in.
    bool finish()
    {
        {
            const std::lock_guard<std::mutex> guard (mutex);
            done = true;
        }
        finished.notify_all();
        thread.join();
        return rescued;
    }

private:
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::atomic<bool> rescued { false };
    std::thread thread;
};

juce::String settingsXml (const juce::StringPairArray& values)
{
    juce::XmlElement root ("PROPERTIES");
    for (const auto& key : values.getAllKeys())
    {
        auto* value = root.createNewChildElement ("VALUE");
        value->setAttribute ("name", key);
        value->setAttribute ("val", values[key]);
    }
    return root.toString();
}

// Only a regular file of bounded size is read: a named pipe in its place
// (which JUCE would wait on for a writer) gives the defaults at once and is
// not written; a file beyond Settings::largestFile (a value of megabytes)
// counts as damaged, gives the defaults and is written afresh, small; a file
// below the limit is read.
TEST_F (SettingsTest, OnlyARegularFileOfBoundedSizeIsRead)
{
    const auto file = configFolder.getChildFile ("Kelvo.settings");
    ASSERT_TRUE (configFolder.createDirectory());

    ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
    {
        PipeRescue rescue (file);
        auto settings = openSettings();
        EXPECT_FALSE (rescue.finish()) << "reading the settings waited at the named pipe";
        expectDefaults (*settings);
        settings->setLightScheme (false);
        EXPECT_FALSE (settings->save());
    }
    struct stat info {};
    EXPECT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISFIFO (info.st_mode));
    ASSERT_TRUE (file.deleteFile());

    const struct
    {
        const char* name;
        int valueBytes;
        bool read;
    } sizes[] = {
        { "below the limit", static_cast<int> (Settings::largestFile) - 4096, true },
        { "beyond the limit", static_cast<int> (Settings::largestFile) + 1, false },
        { "ten times the limit", static_cast<int> (Settings::largestFile) * 10, false },
    };
    for (const auto& size : sizes)
    {
        SCOPED_TRACE (size.name);
        juce::StringPairArray values;
        values.set ("colourScheme", "dark");
        values.set ("padding", juce::String::repeatedString ("x", size.valueBytes));
        ASSERT_TRUE (file.replaceWithText (settingsXml (values)));
        {
            auto settings = openSettings();
            EXPECT_EQ (settings->lightScheme(), ! size.read);
            settings->setWindowState ("10 20 800 600");
        }
        EXPECT_EQ (file.getSize() < 4096, ! size.read) << file.getSize() << " bytes";
        auto settings = openSettings();
        EXPECT_EQ (settings->windowState(), "10 20 800 600");
        EXPECT_EQ (settings->lightScheme(), ! size.read);
    }
}

// A settings file that is a link (to a file kept elsewhere) is read through
// the link and written to its target; the link stays a link and the target
// keeps its permission bits.
TEST_F (SettingsTest, ALinkedFileIsWrittenThroughTheLink)
{
    const auto target = folder.getChildFile ("dotfiles/kelvo.xml");
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    juce::StringPairArray values;
    values.set ("colourScheme", "dark");
    ASSERT_TRUE (target.replaceWithText (settingsXml (values)));
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (configFolder.createDirectory());
    const auto link = configFolder.getChildFile ("Kelvo.settings");
    ASSERT_EQ (::symlink ("../dotfiles/kelvo.xml", link.getFullPathName().toRawUTF8()), 0);

    {
        auto settings = openSettings();
        EXPECT_FALSE (settings->lightScheme());
        settings->setWindowState ("10 20 800 600");
        EXPECT_TRUE (settings->save());
    }

    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (link.getLinkedTarget(), target);
    EXPECT_TRUE (target.loadFileAsString().contains ("10 20 800 600"));
    struct stat info {};
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 07777, 0600u);
    EXPECT_EQ (configFolder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false).size(), 1);

    auto settings = openSettings();
    EXPECT_FALSE (settings->lightScheme());
    EXPECT_EQ (settings->windowState(), "10 20 800 600");
}

// File > Open Recent offers only regular files (a link to one counts): a
// device, a named pipe or a folder in the list is left out, and so is a
// project that is gone for now; it stays in the list and is offered again
// once it is back. Choosing an offered project opens that project.
TEST_F (SettingsTest, OnlyRegularFilesAreOfferedAsRecentProjects)
{
    const auto kept = project ("kept.firProj");
    const auto pipe = folder.getChildFile ("pipe.firProj");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto away = folder.getChildFile ("away.firProj");
    const auto linked = folder.getChildFile ("linked.firProj");
    ASSERT_TRUE (kept.createSymbolicLink (linked, false));

    juce::StringPairArray values;
    values.set ("recentProjects", juce::StringArray { "/dev/zero", pipe.getFullPathName(), folder.getFullPathName(),
                                                      away.getFullPathName(), linked.getFullPathName(),
                                                      kept.getFullPathName() }
                                      .joinIntoString ("\n"));
    ASSERT_TRUE (configFolder.createDirectory());
    ASSERT_TRUE (configFolder.getChildFile ("Kelvo.settings").replaceWithText (settingsXml (values)));

    auto settings = openSettings();
    main = std::make_unique<MainComponent> (settings.get());
    const auto offered = [this]
    {
        std::vector<std::pair<int, juce::String>> items;
        const auto fileMenu = main->getMenuForIndex (0, "File");
        for (juce::PopupMenu::MenuItemIterator it (fileMenu); it.next();)
            if (it.getItem().text == "Open Recent" && it.getItem().subMenu != nullptr)
                for (juce::PopupMenu::MenuItemIterator sub (*it.getItem().subMenu); sub.next();)
                    items.emplace_back (sub.getItem().itemID, sub.getItem().text);
        return items;
    };
    const auto texts = [] (const std::vector<std::pair<int, juce::String>>& items)
    {
        juce::StringArray result;
        for (const auto& item : items)
            result.add (item.second);
        return result;
    };

    EXPECT_EQ (texts (offered()), (juce::StringArray { linked.getFullPathName(), kept.getFullPathName() }));
    EXPECT_EQ (settings->recentProjects().size(), 6) << "the list keeps what is not offered";

    ASSERT_TRUE (away.replaceWithText (kept.loadFileAsString()));
    const auto items = offered();
    EXPECT_EQ (texts (items), (juce::StringArray { away.getFullPathName(), linked.getFullPathName(), kept.getFullPathName() }));
    ASSERT_EQ (items.size(), 3u);
    main->menuItemSelected (items[2].first, 0);
    EXPECT_EQ (design().projectFile, kept.getFullPathName().toStdString());

    main = std::make_unique<MainComponent>();
}

TEST_F (SettingsTest, RecentProjectsKeepTheTenNewestNewestFirst)
{
    auto settings = openSettings();
    juce::StringArray added;
    for (int i = 0; i < 12; ++i)
    {
        const auto file = folder.getChildFile ("p" + juce::String (i) + ".firProj");
        settings->addRecentProject (file);
        added.insert (0, file.getFullPathName());
    }
    added.removeRange (10, 2);
    EXPECT_EQ (settings->recentProjects(), added);

    // Opened again, a project moves to the front without a second entry.
    settings->addRecentProject (folder.getChildFile ("p5.firProj"));
    added.removeString (folder.getChildFile ("p5.firProj").getFullPathName());
    added.insert (0, folder.getChildFile ("p5.firProj").getFullPathName());
    EXPECT_EQ (settings->recentProjects(), added);
}

// The main component with settings: the colour scheme, the recent projects
// (in File > Open Recent) and each chooser's folder outlive it.
TEST_F (SettingsTest, MainComponentRemembersSchemeRecentProjectsAndChooserFolders)
{
    PaletteSnapshot palette;
    const auto first = project ("first.firProj");
    const auto second = project ("second.fir");
    const auto exports = folder.getChildFile ("exports");
    ASSERT_TRUE (exports.createDirectory());

    auto settings = openSettings();
    main = std::make_unique<MainComponent> (settings.get());
    const auto background = [this] { return main->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId); };
    const auto lightBackground = background();

    perform (viewDarkMode);
    scripted.fileAnswers.push_back (first);
    perform (fileOpen);
    scripted.fileAnswers.push_back (second);
    perform (fileOpen);
    scripted.fileAnswers.push_back (exports.getChildFile ("coefficients.txt"));
    panel().buttonClicked (&panel().textButtonExport);
    ASSERT_TRUE (scripted.messages.empty());

    main.reset();
    palette::setPaletteScheme (true);
    settings.reset();

    // The next run.
    settings = openSettings();
    main = std::make_unique<MainComponent> (settings.get());
    scripted.choosers.clear();
    EXPECT_NE (background(), lightBackground);
    EXPECT_EQ (settings->recentProjects(), (juce::StringArray { second.getFullPathName(), first.getFullPathName() }));

    // File > Open Recent lists them; choosing one opens it.
    const auto fileMenu = main->getMenuForIndex (0, "File");
    juce::PopupMenu::Item recent;
    for (juce::PopupMenu::MenuItemIterator it (fileMenu); it.next();)
        if (it.getItem().text == "Open Recent")
            recent = it.getItem();
    ASSERT_NE (recent.subMenu, nullptr) << "no Open Recent in File";
    EXPECT_TRUE (recent.isEnabled);
    std::vector<std::pair<int, juce::String>> items;
    for (juce::PopupMenu::MenuItemIterator it (*recent.subMenu); it.next();)
        items.emplace_back (it.getItem().itemID, it.getItem().text);
    ASSERT_EQ (items.size(), 2u);
    EXPECT_EQ (items[1].second, first.getFullPathName());
    main->menuItemSelected (items[1].first, 0);
    EXPECT_EQ (design().projectFile, first.getFullPathName().toStdString());
    EXPECT_EQ (main->getWindowTitle(), "first - Kelvo");

    // Each chooser starts where it was last used; the others where they like.
    scripted.fileAnswers.push_back (juce::File());
    perform (fileOpen);
    scripted.fileAnswers.push_back (juce::File());
    panel().buttonClicked (&panel().textButtonExport);
    scripted.fileAnswers.push_back (juce::File());
    panel().buttonClicked (&panel().textButtonLoad);
    ASSERT_EQ (scripted.choosers.size(), 3u);
    EXPECT_EQ (scripted.choosers[0].startFolder, folder);
    EXPECT_EQ (scripted.choosers[1].startFolder, exports);
    EXPECT_EQ (scripted.choosers[2].startFolder, juce::File());

    // A project that has gone is left out of the menu.
    ASSERT_TRUE (second.deleteFile());
    const auto menuAgain = main->getMenuForIndex (0, "File");
    for (juce::PopupMenu::MenuItemIterator it (menuAgain); it.next();)
        if (it.getItem().text == "Open Recent")
        {
            int count = 0;
            for (juce::PopupMenu::MenuItemIterator sub (*it.getItem().subMenu); sub.next();)
                ++count;
            EXPECT_EQ (count, 1);
        }

    // The main component goes before the settings it was given.
    main = std::make_unique<MainComponent>();
}

// Without settings (as in every other test) nothing is remembered and Open
// Recent is there but disabled.
TEST_F (SettingsTest, WithoutSettingsOpenRecentIsDisabled)
{
    const auto fileMenu = main->getMenuForIndex (0, "File");
    juce::StringArray texts;
    bool recentEnabled = true;
    for (juce::PopupMenu::MenuItemIterator it (fileMenu); it.next();)
    {
        texts.add (it.getItem().text);
        if (it.getItem().text == "Open Recent")
            recentEnabled = it.getItem().isEnabled;
    }
    EXPECT_EQ (texts, (juce::StringArray { "New", "Open", "Open Recent", "Save", "Save As", "", "Export for Several Sample Rates...", "Export Curves..." }));
    EXPECT_FALSE (recentEnabled);
    main->menuItemSelected (recentProjectItemBase, 0);
    EXPECT_TRUE (scripted.choosers.empty());
}

TEST (WindowState, OnlySensibleSizesAreRestored)
{
    juce::ResizableWindow window ("w", false);
    window.setBounds (50, 60, 640, 480);
    const auto screen = juce::Desktop::getInstance().getDisplays().getRectangleList (true).getBounds();

    for (const juce::String state : { "", "nonsense", "1 2 3", "10 20 30 40", "10 20 800 abc",
                                      "10 20 800 600000", "0 0 -800 -600" })
    {
        EXPECT_FALSE (restoreWindowState (window, state)) << state;
        EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (50, 60, 640, 480)) << state;
    }

    if (screen.getWidth() >= 900 && screen.getHeight() >= 700)
    {
        EXPECT_TRUE (restoreWindowState (window, "30 40 900 700"));
        EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (30, 40, 900, 700));
    }
}

} // namespace
} // namespace kelvo::test
