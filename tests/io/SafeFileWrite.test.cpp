// Writing a file's content the way the file asks for: replaced atomically,
// followed through links, written directly, written in place or refused.
#include "io/SafeFileWrite.h"

#include "support/IoFixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo
{
namespace
{

using test::ScratchFolder;

const std::string oldContent = "the old content, longer than the new one\n";
const std::string newContent = "0.5000000000000000\n-0.2500000000000000\n";
const juce::String title = "Saving File";

std::string contentOf (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return "(unreadable)";
    return data.toString().toStdString();
}

std::string read (int fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read (fd, buffer, sizeof (buffer))) > 0;)
        text.append (buffer, static_cast<std::size_t> (n));
    return text;
}

struct stat statusOf (const juce::File& file, bool followLinks = true)
{
    struct stat info {};
    const auto* path = file.getFullPathName().toRawUTF8();
    if ((followLinks ? ::stat (path, &info) : ::lstat (path, &info)) != 0)
        info.st_mode = 0;
    return info;
}

std::string linkText (const juce::File& link)
{
    char buffer[4096];
    const auto n = ::readlink (link.getFullPathName().toRawUTF8(), buffer, sizeof (buffer));
    return n < 0 ? std::string() : std::string (buffer, static_cast<std::size_t> (n));
}

// Every entry below folder, hidden ones included, as relative paths.
std::set<std::string> entriesBelow (const juce::File& folder)
{
    std::set<std::string> names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        names.insert (entry.getFile().getRelativePathFrom (folder).toStdString());
    return names;
}

enum class Kind
{
    regular,
    readOnly,
    symlink,
    symlinkToReadOnly,
    danglingSymlink,
    pipeWithReader,
    inReadOnlyFolder,
    newFile,
    newFileInReadOnlyFolder,
};

struct TargetCase
{
    const char* name;
    Kind kind;
    const char* given;      // the path written to
    const char* real;       // the file whose content that changes
    mode_t mode;            // of the real file, when it exists beforehand
    bool written;           // or refused with "Could not open file for writing. "
    bool replacedAtomically;
};

const TargetCase targetCases[] = {
    { "a regular file", Kind::regular, "target.txt", "target.txt", 0640, true, true },
    { "a read-only file", Kind::readOnly, "target.txt", "target.txt", 0444, false, false },
    { "a symbolic link", Kind::symlink, "link.txt", "real/target.txt", 0600, true, true },
    { "a link to a read-only file", Kind::symlinkToReadOnly, "link.txt", "real/target.txt", 0444, false, false },
    { "a link to nothing yet", Kind::danglingSymlink, "link.txt", "real/target.txt", 0, true, false },
    { "a named pipe with a reader", Kind::pipeWithReader, "pipe", "pipe", 0600, true, false },
    { "a writable file in a read-only folder", Kind::inReadOnlyFolder, "locked/target.txt", "locked/target.txt", 0640, true, false },
    { "a new file", Kind::newFile, "target.txt", "target.txt", 0, true, false },
    { "a new file in a read-only folder", Kind::newFileInReadOnlyFolder, "locked/target.txt", "locked/target.txt", 0, false, false },
};

// Lays out one kind of target in folder.
void prepare (const TargetCase& c, const juce::File& folder)
{
    const auto real = folder.getChildFile (c.real);
    const auto make = [&] (mode_t mode)
    {
        ASSERT_TRUE (real.getParentDirectory().createDirectory());
        ASSERT_TRUE (real.replaceWithData (oldContent.data(), oldContent.size()));
        ASSERT_EQ (::chmod (real.getFullPathName().toRawUTF8(), mode), 0);
    };
    const auto link = [&]
    {
        ASSERT_EQ (::symlink ("real/target.txt", folder.getChildFile ("link.txt").getFullPathName().toRawUTF8()), 0);
    };
    const auto lock = [&] { ASSERT_EQ (::chmod (real.getParentDirectory().getFullPathName().toRawUTF8(), 0555), 0); };

    switch (c.kind)
    {
        case Kind::regular: case Kind::readOnly: make (c.mode); break;
        case Kind::symlink: case Kind::symlinkToReadOnly: make (c.mode); link(); break;
        case Kind::danglingSymlink: ASSERT_TRUE (real.getParentDirectory().createDirectory()); link(); break;
        case Kind::pipeWithReader: ASSERT_EQ (::mkfifo (real.getFullPathName().toRawUTF8(), c.mode), 0); break;
        case Kind::inReadOnlyFolder: make (c.mode); lock(); break;
        case Kind::newFile: break;
        case Kind::newFileInReadOnlyFolder: ASSERT_TRUE (real.getParentDirectory().createDirectory()); lock(); break;
    }
}

// Run as an ordinary user, for whom permissions apply: each kind of target
// ends as the table says, links stay links, permission bits stay, and no
// temporary file is left anywhere.
TEST (SafeFileWrite, EachKindOfTargetIsWrittenTheWayItAsksFor)
{
    for (const auto& c : targetCases)
    {
        SCOPED_TRACE (c.name);
        ScratchFolder scratch;
        const auto& folder = scratch.folder;
        const auto given = folder.getChildFile (c.given);
        const auto real = folder.getChildFile (c.real);
        {
            test::OrdinaryUser user (folder);
            if (! user.available())
                GTEST_SKIP() << "root cannot act as an ordinary user here";

            prepare (c, folder);
            if (testing::Test::HasFatalFailure())
                return;
            const bool existed = real.exists();
            const auto before = entriesBelow (folder);

            // Something that reads the file while it is replaced; for the pipe,
            // the reader at its other end.
            const int held = ::open (real.getFullPathName().toRawUTF8(),
                                     c.kind == Kind::pipeWithReader ? O_RDWR | O_NONBLOCK : O_RDONLY | O_NONBLOCK);

            const auto check = checkWritable (given, title);
            EXPECT_EQ (check.has_value(), ! c.written) << "checkWritable disagrees";
            EXPECT_EQ (entriesBelow (folder), before) << "checkWritable wrote";

            const auto failure = replaceFileContent (given, newContent.data(), newContent.size(), title);
            if (check && failure)
            {
                EXPECT_EQ (*check, *failure);
            }

            if (c.written)
            {
                EXPECT_FALSE (failure.has_value()) << (failure ? failure->text : juce::String());
            }
            else
            {
                EXPECT_TRUE (failure.has_value()) << "not refused";
                if (failure)
                {
                    EXPECT_EQ (failure->title, title);
                    EXPECT_TRUE (failure->text.startsWith ("Could not open file for writing. ")) << failure->text;
                    EXPECT_GT (failure->text.length(), 33) << "no description";
                }
            }

            if (c.kind == Kind::pipeWithReader)
            {
                EXPECT_TRUE (S_ISFIFO (statusOf (real).st_mode));
                EXPECT_EQ (read (held), newContent);
            }
            else
            {
                const auto expected = c.written ? newContent : existed ? oldContent : "(unreadable)";
                EXPECT_EQ (contentOf (real), expected);
                if (real.exists())
                {
                    EXPECT_TRUE (S_ISREG (statusOf (real).st_mode));
                }
            }

            if (existed)
            {
                EXPECT_EQ (statusOf (real).st_mode & 07777, c.mode) << "permission bits (decimal)";
            }
            if (existed && c.kind != Kind::pipeWithReader)
            {
                EXPECT_EQ (read (held), c.replacedAtomically || ! c.written ? oldContent : newContent)
                    << "what a reader holding the file open sees";
            }

            if (given != real)
            {
                EXPECT_TRUE (S_ISLNK (statusOf (given, false).st_mode));
                EXPECT_EQ (linkText (given), "real/target.txt");
            }

            auto expectedEntries = before;
            if (c.written)
                expectedEntries.insert (c.real);
            EXPECT_EQ (entriesBelow (folder), expectedEntries);

            if (held >= 0)
                ::close (held);
        }
        ::chmod (real.getParentDirectory().getFullPathName().toRawUTF8(), 0755);
    }
}

// What checkWritable refuses beyond the table above: a folder, a file in a
// folder that does not exist, and no file at all; each with the failure
// replaceFileContent gives.
TEST (SafeFileWrite, CheckWritableRefusesWhatCannotBeWritten)
{
    ScratchFolder scratch;
    const juce::File targets[] = { scratch.folder, scratch.file ("missing/target.txt"), juce::File() };
    for (const auto& target : targets)
    {
        SCOPED_TRACE (target.getFullPathName());
        const auto check = checkWritable (target, title);
        ASSERT_TRUE (check.has_value());
        EXPECT_TRUE (check->text.startsWith ("Could not open file for writing. ")) << check->text;
        EXPECT_EQ (check, replaceFileContent (target, newContent.data(), newContent.size(), title));
    }
    EXPECT_TRUE (scratch.fileNames().isEmpty());
}

// A file of another user that we may write, in a folder open to everyone
// with the sticky bit (as the system's temporary folder is): the folder takes
// our temporary file but does not let it replace the file, so the file is
// written in place, keeping its owner. With room for a backup of the old
// content and without, no file is left behind. Needs two users: root lays
// out the file of another user, and the write runs as "nobody".
TEST (SafeFileWrite, AFileOfAnotherUserInAStickyFolderIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can lay out a file that belongs to another user";

    const std::string large (100 * 1024, 'o');
    const struct
    {
        const char* name;
        bool smallDisk;
        std::string oldBytes;
    } cases[] = {
        { "with room for a backup", false, oldContent },
        { "without room for a backup", true, large },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::optional<test::SmallFilesystem> disk;
        std::optional<ScratchFolder> plain;
        if (c.smallDisk)
        {
            disk.emplace (256);
            if (! disk->available())
                GTEST_SKIP() << "mounting a small filesystem failed";
        }
        else
        {
            plain.emplace();
        }
        const auto& top = c.smallDisk ? disk->folder().folder : plain->folder;

        const auto shared = top.getChildFile ("shared");
        ASSERT_TRUE (shared.createDirectory());
        ASSERT_EQ (::chmod (shared.getFullPathName().toRawUTF8(), 01777), 0);
        const auto file = shared.getChildFile ("filter.txt");
        ASSERT_TRUE (file.replaceWithData (c.oldBytes.data(), c.oldBytes.size()));
        const uid_t otherUser = 1;
        ASSERT_EQ (::chown (file.getFullPathName().toRawUTF8(), otherUser, otherUser), 0);
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0666), 0);
        if (c.smallDisk)
            disk->fill (60 * 1024); // room for the new content, not for the old

        // What a reader holding the file open sees tells that it was written in place.
        const int held = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY);
        {
            test::OrdinaryUser user (top);
            ASSERT_TRUE (user.available());
            ASSERT_NE (::geteuid(), otherUser);

            const auto failure = replaceFileContent (file, newContent.data(), newContent.size(), title);
            EXPECT_FALSE (failure.has_value()) << (failure ? failure->text : juce::String());
        }

        const auto content = contentOf (file), seen = read (held);
        EXPECT_TRUE (content == newContent) << content.size() << " bytes: " << content.substr (0, 60);
        EXPECT_TRUE (seen == newContent) << seen.size() << " bytes: " << seen.substr (0, 60);
        ::close (held);
        const auto info = statusOf (file);
        EXPECT_EQ (info.st_uid, otherUser);
        EXPECT_EQ (info.st_mode & 07777, 0666u);
        EXPECT_EQ (entriesBelow (shared), std::set<std::string> { "filter.txt" });
    }
}

// A file whose path is a few bytes short of the longest a path may be: the
// temporary file beside it has a longer name, which is reached from the
// folder, not by its path. A new file and an existing one.
TEST (SafeFileWrite, APathNearTheLongestPathIsWritten)
{
    ScratchFolder scratch;
    auto folder = scratch.folder;
    const juce::String name ("target.txt");
    const int wanted = PATH_MAX - 8; // the path's length, within PATH_MAX with its terminating zero
    while (folder.getFullPathName().length() + 1 + 200 + 1 + name.length() <= wanted)
        folder = folder.getChildFile (juce::String::repeatedString ("d", 200));
    folder = folder.getChildFile (juce::String::repeatedString ("e", wanted - folder.getFullPathName().length() - 2 - name.length()));
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile (name);
    ASSERT_EQ (file.getFullPathName().length(), wanted);

    for (const bool existing : { false, true })
    {
        SCOPED_TRACE (existing ? "an existing file" : "a new file");
        if (existing)
        {
            // (JUCE's own replacement writes a temporary file beside it, too long a path here.)
            const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE (fd, 0);
            ASSERT_EQ (::write (fd, oldContent.data(), oldContent.size()), static_cast<ssize_t> (oldContent.size()));
            ::close (fd);
        }

        const auto failure = replaceFileContent (file, newContent.data(), newContent.size(), title);
        EXPECT_FALSE (failure.has_value()) << (failure ? failure->text : juce::String());
        EXPECT_EQ (contentOf (file), newContent);
        EXPECT_EQ (entriesBelow (folder), std::set<std::string> { name.toStdString() });
        file.deleteFile();
    }
}

// Root may give a file away: a file it replaces keeps its owner and group.
TEST (SafeFileWrite, AReplacedFileKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may create a file that belongs to someone else";

    ScratchFolder scratch;
    const auto file = scratch.write ("target.txt", oldContent);
    ASSERT_EQ (::chown (file.getFullPathName().toRawUTF8(), 65534, 65534), 0);
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0604), 0);

    ASSERT_FALSE (replaceFileContent (file, newContent.data(), newContent.size(), title).has_value());

    const auto info = statusOf (file);
    EXPECT_EQ (contentOf (file), newContent);
    EXPECT_EQ (info.st_uid, 65534u);
    EXPECT_EQ (info.st_gid, 65534u);
    EXPECT_EQ (info.st_mode & 07777, 0604u);
}

// Devices take the bytes directly: a null device stays a device and a full
// one reports the write that failed.
TEST (SafeFileWrite, DevicesAreWrittenDirectly)
{
    ScratchFolder scratch;
    const auto null = scratch.file ("null"), full = scratch.file ("full");
    if (::mknod (null.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)) != 0
        || ::mknod (full.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 7)) != 0)
        GTEST_SKIP() << "creating devices needs root";

    EXPECT_FALSE (replaceFileContent (null, newContent.data(), newContent.size(), title).has_value());
    EXPECT_TRUE (S_ISCHR (statusOf (null).st_mode));

    const auto failure = replaceFileContent (full, newContent.data(), newContent.size(), title);
    ASSERT_TRUE (failure.has_value());
    EXPECT_TRUE (failure->text.startsWith ("Could not write to file. ")) << failure->text;
    EXPECT_TRUE (S_ISCHR (statusOf (full).st_mode));

    const int fd = ::open (full.getFullPathName().toRawUTF8(), O_WRONLY);
    ASSERT_GE (fd, 0);
    const auto toDescriptor = writeToDescriptor (fd, newContent.data(), newContent.size(), title);
    ::close (fd);
    ASSERT_TRUE (toDescriptor.has_value());
    EXPECT_EQ (*toDescriptor, (Failure { title, "Could not write to file. " + juce::String (std::strerror (ENOSPC)) }));
    EXPECT_EQ (scratch.fileNames(), juce::StringArray ("full", "null"));
}

} // namespace
} // namespace kelvo
