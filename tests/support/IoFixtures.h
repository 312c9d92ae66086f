// Shared pieces of the file tests: a scratch folder, settings comparison, and
// files the readers cannot open.
#pragma once

#include "design/DesignDocument.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include "support/TempFolder.h"

#include <sys/sysmacros.h>
#include <unistd.h>

namespace kelvo::test
{

// A fresh folder for one test, deleted with everything in it afterwards.
class ScratchFolder
{
public:
    ScratchFolder()
        : folder (uniqueTempChild ("kelvo-io-test"))
    {
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    juce::File write (const juce::String& name, const std::string& bytes) const
    {
        auto f = file (name);
        f.replaceWithData (bytes.data(), bytes.size());
        return f;
    }

    juce::File write (const juce::String& name, const juce::String& text) const
    {
        return write (name, text.toStdString());
    }

    // Every file in the folder, hidden ones included.
    juce::StringArray fileNames() const
    {
        juce::StringArray names;
        for (auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }

    const juce::File folder;
};

// A character device without a driver: it exists as a file, but opening it
// fails (ENXIO). Creating it needs root; returns an empty File without.
inline juce::File makeUnopenableFile (const juce::File& where)
{
    if (::mknod (where.getFullPathName().toRawUTF8(), S_IFCHR | 0644, makedev (240, 0)) != 0)
        return {};
    return where;
}

// File permissions apply to an ordinary user only. While this object lives the
// process acts as one: as the user "nobody" (effective user and group, no
// supplementary groups) when the tests run as root, as itself otherwise.
// The given folder is handed to that user first, so the user can work in it.
// available() is false when root cannot give up its rights.
class OrdinaryUser
{
public:
    explicit OrdinaryUser (const juce::File& ownFolder)
    {
        if (::geteuid() != 0)
        {
            acting = true;
            return;
        }

        const auto* nobody = ::getpwnam ("nobody");
        const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
        const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;

        groups.resize (static_cast<std::size_t> (std::max (::getgroups (0, nullptr), 0)));
        groups.resize (static_cast<std::size_t> (std::max (::getgroups (static_cast<int> (groups.size()), groups.data()), 0)));
        rootGroup = ::getegid();

        if (::chown (ownFolder.getFullPathName().toRawUTF8(), uid, gid) != 0 || ::setgroups (0, nullptr) != 0)
            return;
        if (::setegid (gid) != 0 || ::seteuid (uid) != 0)
        {
            restore();
            return;
        }
        switched = acting = true;
    }

    ~OrdinaryUser()
    {
        if (switched)
            restore();
    }

    OrdinaryUser (const OrdinaryUser&) = delete;
    OrdinaryUser& operator= (const OrdinaryUser&) = delete;

    bool available() const { return acting; }

private:
    bool acting = false, switched = false;
    std::vector<gid_t> groups;
    gid_t rootGroup = 0;

    void restore()
    {
        const bool restored = ::seteuid (0) == 0 && ::setegid (rootGroup) == 0
                              && ::setgroups (groups.size(), groups.data()) == 0;
        if (! restored)
            std::abort(); // later tests would run without root's rights
    }
};

// Equal element by element, bit for bit (NaN equals NaN).
template <typename T>
bool sameBits (const MatrixOf<T>& a, const MatrixOf<T>& b)
{
    return a.rows() == b.rows() && a.cols() == b.cols()
           && std::memcmp (a.data(), b.data(), a.size() * sizeof (T)) == 0;
}

// A small filesystem of its own (tmpfs), so that a test can fill it up and
// make writes fail for real. Mounting needs root; without it, available()
// is false.
class SmallFilesystem
{
public:
    explicit SmallFilesystem (int kilobytes)
    {
        mounted = ::mount ("tmpfs", scratch.folder.getFullPathName().toRawUTF8(), "tmpfs", 0,
                           ("size=" + std::to_string (kilobytes) + "k").c_str()) == 0;
    }

    ~SmallFilesystem()
    {
        if (mounted)
            ::umount (scratch.folder.getFullPathName().toRawUTF8());
    }

    SmallFilesystem (const SmallFilesystem&) = delete;
    SmallFilesystem& operator= (const SmallFilesystem&) = delete;

    bool available() const { return mounted; }
    const ScratchFolder& folder() const { return scratch; }

    // Takes up the free space except for keepFree bytes (whole pages).
    void fill (std::size_t keepFree) const
    {
        const auto path = scratch.file ("filler").getFullPathName().toStdString();
        const int fd = ::open (path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        const std::string page (4096, 'x');
        off_t size = 0;
        for (;;)
        {
            const auto written = ::write (fd, page.data(), page.size());
            if (written <= 0)
                break;
            size += written;
        }
        [[maybe_unused]] const int truncated = ::ftruncate (fd, size > static_cast<off_t> (keepFree) ? size - static_cast<off_t> (keepFree) : 0);
        ::close (fd);
    }

private:
    ScratchFolder scratch;
    bool mounted = false;
};

// Every setting of two designs is the same (the fields a project file keeps).
inline void expectSameSettings (const DesignDocument& a, const DesignDocument& b)
{
    EXPECT_EQ (a.fs, b.fs);
    EXPECT_EQ (a.nfft, b.nfft);

    const auto &ia = a.inputData, &ib = b.inputData;
    EXPECT_EQ (ia.refLevel, ib.refLevel);
    EXPECT_EQ (ia.shift, ib.shift);
    EXPECT_EQ (ia.windowLength, ib.windowLength);
    EXPECT_EQ (ia.windowType, ib.windowType);
    EXPECT_EQ (ia.fileName, ib.fileName);
    EXPECT_EQ (ia.minimumPhase, ib.minimumPhase);
    EXPECT_EQ (ia.fi, ib.fi);
    EXPECT_EQ (ia.mag_i, ib.mag_i);
    EXPECT_EQ (ia.phi_i, ib.phi_i);

    const auto &ta = a.targetResponse, &tb = b.targetResponse;
    EXPECT_EQ (ta.targetMagnitude, tb.targetMagnitude);
    EXPECT_EQ (ta.targetPhase, tb.targetPhase);
    EXPECT_EQ (ta.fminMagnitude, tb.fminMagnitude);
    EXPECT_EQ (ta.fmaxMagnitude, tb.fmaxMagnitude);
    EXPECT_EQ (ta.nominalTargetLevel, tb.nominalTargetLevel);
    EXPECT_EQ (ta.singleLimit, tb.singleLimit);
    if (ta.singleLimit)
    {
        EXPECT_EQ (ta.limitBoostCut, tb.limitBoostCut);
    }
    EXPECT_EQ (ta.limitBoost, tb.limitBoost);
    EXPECT_EQ (ta.limitCut, tb.limitCut);
    EXPECT_TRUE (ta.shapes == tb.shapes);
    EXPECT_EQ (ta.edgeOctaves, tb.edgeOctaves);
    EXPECT_EQ (ta.fminPhase, tb.fminPhase);
    EXPECT_EQ (ta.fmaxPhase, tb.fmaxPhase);
    EXPECT_EQ (ta.userDefinedMagFreq, tb.userDefinedMagFreq);
    EXPECT_EQ (ta.userDefinedMag, tb.userDefinedMag);
    EXPECT_EQ (ta.userDefinedPhiFreq, tb.userDefinedPhiFreq);
    EXPECT_EQ (ta.userDefinedPhi, tb.userDefinedPhi);

    const auto &fa = a.filterResponse, &fb = b.filterResponse;
    EXPECT_EQ (fa.filterType, fb.filterType);
    EXPECT_EQ (fa.windowShift, fb.windowShift);
    EXPECT_EQ (fa.windowLength, fb.windowLength);
    EXPECT_EQ (fa.windowType, fb.windowType);
    EXPECT_EQ (fa.minimumPhase, fb.minimumPhase);
    EXPECT_EQ (fa.numUserValues, fb.numUserValues);
    EXPECT_EQ (fa.numIIRs, fb.numIIRs);
    EXPECT_EQ (fa.type, fb.type);
    EXPECT_EQ (fa.gain, fb.gain);
    EXPECT_EQ (fa.freq, fb.freq);
    EXPECT_EQ (fa.q, fb.q);
    EXPECT_EQ (fa.fi, fb.fi);
    EXPECT_EQ (fa.mag, fb.mag);
    EXPECT_EQ (fa.phi, fb.phi);

    EXPECT_EQ (a.projectFile, b.projectFile);
}

inline juce::File testData (const char* relativePath)
{
    return juce::File (KELVO_TESTDATA_DIR).getChildFile (relativePath);
}

} // namespace kelvo::test
