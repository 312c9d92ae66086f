#include "io/SafeFileWrite.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo
{

namespace
{
Failure cannotOpen (const juce::String& title, const juce::String& description)
{
    return { title, "Could not open file for writing. " + description };
}

Failure cannotWrite (const juce::String& title, const juce::String& description)
{
    return { title, "Could not write to file. " + description };
}

juce::String describe (int error)
{
    char buffer[256] = {};
    return juce::String::fromUTF8 (::strerror_r (error, buffer, sizeof (buffer)));
}

// An open file descriptor, closed when it goes out of scope.
class Descriptor
{
public:
    Descriptor() noexcept = default;
    explicit Descriptor (int descriptor) noexcept : fd (descriptor) {}
    ~Descriptor() { reset(); }

    Descriptor (Descriptor&& other) noexcept : fd (std::exchange (other.fd, -1)) {}
    Descriptor& operator= (Descriptor&& other) noexcept
    {
        reset();
        fd = std::exchange (other.fd, -1);
        return *this;
    }

    int get() const noexcept { return fd; }
    explicit operator bool() const noexcept { return fd >= 0; }

    // Closes now; returns 0 or the error the close reported (a write that
    // the system deferred can fail only here).
    int close() noexcept
    {
        const int result = ::close (std::exchange (fd, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int fd = -1;

    void reset() noexcept
    {
        if (fd >= 0)
            ::close (std::exchange (fd, -1));
    }
};

// Writes every byte; returns 0 or the error that stopped it.
int writeAll (int fd, const void* data, std::size_t size)
{
    auto* bytes = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto written = ::write (fd, bytes, std::min<std::size_t> (size, 1u << 30));
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        bytes += written;
        size -= static_cast<std::size_t> (written);
    }
    return 0;
}

// The same at increasing positions from the start of the file.
int writeAllFromStart (int fd, const void* data, std::size_t size)
{
    auto* bytes = static_cast<const char*> (data);
    off_t position = 0;
    while (size > 0)
    {
        const auto written = ::pwrite (fd, bytes, std::min<std::size_t> (size, 1u << 30), position);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        bytes += written;
        position += written;
        size -= static_cast<std::size_t> (written);
    }
    return 0;
}

std::string folderOf (const std::string& path)
{
    const auto slash = path.rfind ('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string ("/") : path.substr (0, slash);
}

std::string nameOf (const std::string& path)
{
    const auto slash = path.rfind ('/');
    return slash == std::string::npos ? path : path.substr (slash + 1);
}

// Where a chain of symbolic links ends; the path itself when it is no link.
// The end need not exist: writing through a dangling link creates its target.
std::string followLinks (std::string path)
{
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat info;
        if (::lstat (path.c_str(), &info) != 0 || ! S_ISLNK (info.st_mode))
            return path;

        std::string link (4096, '\0');
        const auto length = ::readlink (path.c_str(), link.data(), link.size());
        if (length <= 0)
            return path;
        link.resize (static_cast<std::size_t> (length));
        path = link.front() == '/' ? link : folderOf (path) + "/" + link;
    }
    return path;
}

// A folder held open: the names in it are reached relative to it, so a file
// whose path is near the longest a path may be still has room beside it for
// the temporary file's longer name.
Descriptor openFolder (const std::string& folder)
{
    return Descriptor (::open (folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// A new hidden file in a folder, open for reading and writing, with its name.
struct Temporary
{
    Descriptor fd;
    std::string name;
};

// ".NAME.RANDOM.ENDING", the name cut so that the whole stays within the
// longest file name.
Temporary createTemporaryIn (int folder, const std::string& name, const std::string& ending, mode_t mode)
{
    const auto room = static_cast<std::size_t> (NAME_MAX) - 2 - 16 - ending.size();
    const auto kept = name.substr (0, room);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto suffix = juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()).toStdString();
        auto candidate = "." + kept + "." + suffix + ending;
        Descriptor fd (::openat (folder, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
        if (fd || errno != EEXIST)
            return { std::move (fd), std::move (candidate) };
    }
    errno = EEXIST;
    return {};
}

// Gives the temporary file the owner, group and permission bits of the file
// it replaces. The owner and group are set where the process may set them;
// the permission bits follow, as a change of owner clears set-id bits.
void takeAttributes (int fd, const struct stat& original)
{
    const bool ownedAlike = original.st_uid == ::geteuid() && original.st_gid == ::getegid();
    if (! ownedAlike && ::fchown (fd, original.st_uid, original.st_gid) != 0)
    {
        // Not allowed to give the file away; a group we belong to still is.
        [[maybe_unused]] const int groupSet = ::fchown (fd, static_cast<uid_t> (-1), original.st_gid);
    }
    [[maybe_unused]] const int modeSet = ::fchmod (fd, original.st_mode & 07777);
}

void syncFolder (const std::string& folder)
{
    const Descriptor fd (::open (folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync (fd.get());
}

// Writes every byte of the temporary file and flushes it to disk; 0 or the
// error. The file is closed either way.
int fillTemporary (Temporary& temporary, const void* data, std::size_t size)
{
    int error = writeAll (temporary.fd.get(), data, size);
    if (error == 0 && ::fsync (temporary.fd.get()) != 0)
        error = errno;
    if (const int closeError = temporary.fd.close(); error == 0)
        error = closeError;
    return error;
}

// Writes the temporary file and renames it over the file called name.
// Returns 0 or the error; the temporary file is gone either way.
int replaceWithTemporary (int folder, Temporary temporary, const std::string& name, const void* data, std::size_t size)
{
    int error = fillTemporary (temporary, data, size);
    if (error == 0 && ::renameat (folder, temporary.name.c_str(), folder, name.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlinkat (folder, temporary.name.c_str(), 0);
    return error;
}

// A file that is not a regular file (a named pipe, a device) takes the bytes
// as they come. A pipe that nobody reads is refused instead of waiting for a
// reader that may never come.
MaybeFailure writeDirectly (const std::string& path, const struct stat& info, const void* data, std::size_t size,
                            const juce::String& title)
{
    const int blocking = S_ISFIFO (info.st_mode) ? O_NONBLOCK : 0;
    Descriptor fd (::open (path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | blocking));
    if (! fd)
        return cannotOpen (title, describe (errno));
    if (blocking != 0)
        ::fcntl (fd.get(), F_SETFL, ::fcntl (fd.get(), F_GETFL) & ~O_NONBLOCK);

    int error = writeAll (fd.get(), data, size);
    if (const int closeError = fd.close(); error == 0)
        error = closeError;
    if (error != 0)
        return cannotWrite (title, describe (error));
    return std::nullopt;
}

// Without the atomic step: the old bytes are overwritten from the start, the
// rest cut off, and the file flushed to disk. Returns 0 or the error.
int overwriteFromStart (int fd, const void* data, std::size_t size)
{
    int error = writeAllFromStart (fd, data, size);
    if (error == 0 && ::ftruncate (fd, static_cast<off_t> (size)) != 0)
        error = errno;
    if (error == 0 && ::fsync (fd) != 0)
        error = errno;
    return error;
}

MaybeFailure overwriteInPlace (Descriptor fd, const void* data, std::size_t size, const juce::String& title)
{
    int error = overwriteFromStart (fd.get(), data, size);
    if (const int closeError = fd.close(); error == 0)
        error = closeError;
    if (error != 0)
        return cannotWrite (title, describe (error));
    return std::nullopt;
}

// The whole content of an open file, read from its start; nothing when it
// cannot be read.
std::optional<juce::MemoryBlock> contentOf (int fd)
{
    struct stat info;
    if (::fstat (fd, &info) != 0)
        return std::nullopt;

    juce::MemoryBlock content (static_cast<std::size_t> (info.st_size));
    std::size_t done = 0;
    while (done < content.getSize())
    {
        const auto n = ::pread (fd, static_cast<char*> (content.getData()) + done, content.getSize() - done,
                                static_cast<off_t> (done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        done += static_cast<std::size_t> (n);
    }
    return content;
}

// Overwrites the file in place where the folder lets us create files but not
// replace this one (a file of another user in a folder with the sticky bit,
// such as the system's temporary folder; a file mounted over). The old content
// is copied to a hidden backup beside it first, where it can be read and
// there is room for it; the backup is removed once the new content is
// complete, or after the old content was put back when the new could not be
// written. Should even that fail, the message names the backup.
MaybeFailure overwriteKeepingBackup (int folder, const std::string& path, Descriptor existing, const void* data,
                                     std::size_t size, const juce::String& title)
{
    const Descriptor reader (::open (path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    const auto old = reader ? contentOf (reader.get()) : std::nullopt;

    std::string backup;
    if (old)
    {
        auto temporary = createTemporaryIn (folder, nameOf (path), ".backup", S_IRUSR | S_IWUSR);
        if (temporary.fd)
        {
            if (fillTemporary (temporary, old->getData(), old->getSize()) == 0)
                backup = temporary.name;
            else
                ::unlinkat (folder, temporary.name.c_str(), 0);
        }
    }

    const int error = overwriteFromStart (existing.get(), data, size);
    if (error == 0)
    {
        if (! backup.empty())
            ::unlinkat (folder, backup.c_str(), 0);
        return std::nullopt;
    }

    auto failure = cannotWrite (title, describe (error));
    if (! backup.empty())
    {
        if (overwriteFromStart (existing.get(), old->getData(), old->getSize()) == 0)
            ::unlinkat (folder, backup.c_str(), 0);
        else
            failure.text << ". The old content is kept in " << juce::String::fromUTF8 ((folderOf (path) + "/" + backup).c_str());
    }
    return failure;
}

// Whether a folder that took a new file refuses to let it replace the old one.
bool replaceNotAllowed (int error)
{
    return error == EPERM || error == EACCES || error == EBUSY;
}

MaybeFailure replaceExisting (const std::string& path, const void* data, std::size_t size, const juce::String& title)
{
    // Opening the file itself tells whether the user may write it; it stays
    // open for the cases that it has to be written in place.
    Descriptor existing (::open (path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    struct stat info;
    if (! existing || ::fstat (existing.get(), &info) != 0)
        return cannotOpen (title, describe (errno));

    const auto folder = openFolder (folderOf (path));
    if (! folder)
        return cannotOpen (title, describe (errno));

    auto temporary = createTemporaryIn (folder.get(), nameOf (path), ".tmp", S_IRUSR | S_IWUSR);
    if (! temporary.fd)
    {
        // A folder that takes no new file has no room for a backup either.
        if (errno == EACCES || errno == EPERM)
            return overwriteInPlace (std::move (existing), data, size, title);
        return cannotOpen (title, describe (errno));
    }

    takeAttributes (temporary.fd.get(), info);
    const int error = replaceWithTemporary (folder.get(), std::move (temporary), nameOf (path), data, size);
    if (replaceNotAllowed (error))
        return overwriteKeepingBackup (folder.get(), path, std::move (existing), data, size, title);
    if (error != 0)
        return cannotWrite (title, describe (error));

    syncFolder (folderOf (path));
    return std::nullopt;
}

MaybeFailure createNew (const std::string& path, const void* data, std::size_t size, const juce::String& title)
{
    const auto folder = openFolder (folderOf (path));
    if (! folder)
        return cannotOpen (title, describe (errno));

    // The permission bits any new file gets: 0666 less the process's umask.
    auto temporary = createTemporaryIn (folder.get(), nameOf (path), ".tmp",
                                        S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);
    if (! temporary.fd)
        return cannotOpen (title, describe (errno));

    if (const int error = replaceWithTemporary (folder.get(), std::move (temporary), nameOf (path), data, size))
        return cannotWrite (title, describe (error));
    syncFolder (folderOf (path));
    return std::nullopt;
}
} // namespace

namespace
{
// The path of a file about to be written and what is there now: no status
// for a file that does not exist yet. A missing name, a folder, or a status
// that cannot be read is the failure a write would end with.
struct Destination
{
    std::string path;
    std::optional<struct stat> status;
};

Result<Destination> destinationOf (const juce::File& target, const juce::String& failureTitle)
{
    if (target == juce::File())
        return cannotOpen (failureTitle, "No file was given.");

    Destination destination { target.getFullPathName().toStdString(), std::nullopt };
    struct stat info;
    if (::stat (destination.path.c_str(), &info) != 0)
    {
        if (errno != ENOENT)
            return cannotOpen (failureTitle, describe (errno));
        return destination;
    }

    if (S_ISDIR (info.st_mode))
        return cannotOpen (failureTitle, describe (EISDIR));
    destination.status = info;
    return destination;
}
} // namespace

MaybeFailure replaceFileContent (const juce::File& target, const void* data, std::size_t size,
                                 const juce::String& failureTitle)
{
    auto destination = destinationOf (target, failureTitle);
    if (! destination)
        return destination.failure();

    const auto& [path, status] = destination.value();
    if (! status)
        return createNew (followLinks (path), data, size, failureTitle);
    if (! S_ISREG (status->st_mode))
        return writeDirectly (path, *status, data, size, failureTitle);
    return replaceExisting (followLinks (path), data, size, failureTitle);
}

MaybeFailure checkWritable (const juce::File& target, const juce::String& failureTitle)
{
    auto destination = destinationOf (target, failureTitle);
    if (! destination)
        return destination.failure();

    // A new file needs a folder that takes it; an existing one has to be
    // writable itself.
    const auto& [path, status] = destination.value();
    const auto checked = status ? path : folderOf (followLinks (path));
    if (::faccessat (AT_FDCWD, checked.c_str(), status ? W_OK : W_OK | X_OK, AT_EACCESS) != 0)
        return cannotOpen (failureTitle, describe (errno));
    return std::nullopt;
}

MaybeFailure writeToDescriptor (int descriptor, const void* data, std::size_t size, const juce::String& failureTitle)
{
    if (const int error = writeAll (descriptor, data, size); error != 0)
        return cannotWrite (failureTitle, describe (error));
    return std::nullopt;
}

} // namespace kelvo
