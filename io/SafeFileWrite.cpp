#include "io/SafeFileWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// A new hidden file beside path, open for writing, with its name.
struct Temporary
{
    Descriptor fd;
    std::string path;
};

Temporary createTemporaryBeside (const std::string& path, mode_t mode)
{
    // Leave room in the name for the prefix and the suffix.
    const auto name = nameOf (path).substr (0, 200);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto suffix = juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()).toStdString();
        auto candidate = folderOf (path) + "/." + name + "." + suffix + ".tmp";
        Descriptor fd (::open (candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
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

// Writes the temporary file, flushes it to disk and renames it over path.
MaybeFailure completeReplacement (Temporary temporary, const std::string& path, const void* data,
                                  std::size_t size, const juce::String& title)
{
    int error = writeAll (temporary.fd.get(), data, size);
    if (error == 0 && ::fsync (temporary.fd.get()) != 0)
        error = errno;
    if (const int closeError = temporary.fd.close(); error == 0)
        error = closeError;
    if (error == 0 && ::rename (temporary.path.c_str(), path.c_str()) != 0)
        error = errno;

    if (error != 0)
    {
        ::unlink (temporary.path.c_str());
        return cannotWrite (title, describe (error));
    }
    syncFolder (folderOf (path));
    return std::nullopt;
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

// Without the atomic step: the old bytes are overwritten from the start and
// the rest cut off.
MaybeFailure overwriteInPlace (Descriptor fd, const void* data, std::size_t size, const juce::String& title)
{
    int error = writeAllFromStart (fd.get(), data, size);
    if (error == 0 && ::ftruncate (fd.get(), static_cast<off_t> (size)) != 0)
        error = errno;
    if (error == 0 && ::fsync (fd.get()) != 0)
        error = errno;
    if (const int closeError = fd.close(); error == 0)
        error = closeError;
    if (error != 0)
        return cannotWrite (title, describe (error));
    return std::nullopt;
}

MaybeFailure replaceExisting (const std::string& path, const void* data, std::size_t size, const juce::String& title)
{
    // Opening the file itself tells whether the user may write it; it stays
    // open for the case that its folder takes no temporary file.
    Descriptor existing (::open (path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    struct stat info;
    if (! existing || ::fstat (existing.get(), &info) != 0)
        return cannotOpen (title, describe (errno));

    auto temporary = createTemporaryBeside (path, S_IRUSR | S_IWUSR);
    if (! temporary.fd)
    {
        if (errno == EACCES || errno == EPERM)
            return overwriteInPlace (std::move (existing), data, size, title);
        return cannotOpen (title, describe (errno));
    }

    [[maybe_unused]] const int closed = existing.close();
    takeAttributes (temporary.fd.get(), info);
    return completeReplacement (std::move (temporary), path, data, size, title);
}

MaybeFailure createNew (const std::string& path, const void* data, std::size_t size, const juce::String& title)
{
    // The permission bits any new file gets: 0666 less the process's umask.
    auto temporary = createTemporaryBeside (path, S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);
    if (! temporary.fd)
        return cannotOpen (title, describe (errno));
    return completeReplacement (std::move (temporary), path, data, size, title);
}
} // namespace

MaybeFailure replaceFileContent (const juce::File& target, const void* data, std::size_t size,
                                 const juce::String& failureTitle)
{
    if (target == juce::File())
        return cannotOpen (failureTitle, "No file was given.");

    const auto path = target.getFullPathName().toStdString();
    struct stat info;
    if (::stat (path.c_str(), &info) != 0)
    {
        if (errno != ENOENT)
            return cannotOpen (failureTitle, describe (errno));
        return createNew (followLinks (path), data, size, failureTitle);
    }

    if (S_ISDIR (info.st_mode))
        return cannotOpen (failureTitle, describe (EISDIR));
    if (! S_ISREG (info.st_mode))
        return writeDirectly (path, info, data, size, failureTitle);
    return replaceExisting (followLinks (path), data, size, failureTitle);
}

MaybeFailure writeToDescriptor (int descriptor, const void* data, std::size_t size, const juce::String& failureTitle)
{
    if (const int error = writeAll (descriptor, data, size); error != 0)
        return cannotWrite (failureTitle, describe (error));
    return std::nullopt;
}

} // namespace kelvo
