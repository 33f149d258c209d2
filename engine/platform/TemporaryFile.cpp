#include "engine/platform/TemporaryFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <regex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/PathNames.h"

namespace VantorEngine::Platform
{
namespace
{
// A temporary file is the name it will take, this mark, the process id of
// its maker and six letters or digits from mkstemp.
const std::string TemporaryMark = ".tmp-quietmoor-";
const std::regex TemporaryName("\\" + TemporaryMark + "([0-9]{1,9})-[A-Za-z0-9]{6}$");

// How many temporary files a save makes, each taken away before it could be
// held, before it gives up.
constexpr int Attempts = 4;

bool MakerIsRunning(pid_t maker)
{
    return kill(maker, 0) == 0 || errno == EPERM;
}
}

void (*TemporaryFile::WhenMade)(const std::string& temporary) = nullptr;

TemporaryFile::TemporaryFile(const Descriptor& folder, const std::string& folderPath, const std::string& name)
    : Folder(folder)
    , FileName(name)
{
    // The destructor does not run for a constructor that throws.
    try
    {
        Make(folderPath);
    }
    catch (...)
    {
        Remove();
        throw;
    }
}

void TemporaryFile::Make(const std::string& folderPath)
{
    const std::string held = PathNames::Joined(Folder.HeldPath(folderPath), FileName);
    for (int attempt = 0; attempt < Attempts; ++attempt)
    {
        const std::string suffix = TemporaryMark + std::to_string(getpid()) + "-XXXXXX";
        std::string made = held + suffix;
        Name = FileName + suffix;
        Handle = Descriptor(mkostemp(made.data(), O_CLOEXEC));
        if (!Handle.Valid())
        {
            Error = errno;
            return;
        }
        // Letters of the same count in place: nothing is allocated while the
        // file is made but not yet known by its name.
        Name.replace(Name.size() - 6, 6, made, made.size() - 6, 6);
        if (WhenMade)
            WhenMade(PathNames::Joined(folderPath, Name));
        // A file system that keeps no locks refuses them to the sweep too,
        // which then removes nothing: there a file unheld is as safe.
        const bool locked = TryLock(Handle.Get(), F_WRLCK) || (errno != EAGAIN && errno != EACCES);
        const bool named = StillNamed();
        if (locked && named)
        {
            Why.clear();
            return;
        }
        // Without /proc the file was made by the folder's path: where that
        // leads elsewhere now, the folder is gone from it.
        if (!named && FolderMoved(Folder, folderPath))
        {
            if (Handle.IsNamedBy(made))
                unlink(made.c_str());
            Handle = Descriptor();
            Why = "its folder was moved away while it was saved";
            return;
        }
        if (named)
            unlinkat(Folder.Get(), Name.c_str(), 0);
        Handle = Descriptor();
        Why = std::string("another process ") + (locked ? "removed" : "held") + " each temporary file it made";
    }
}

TemporaryFile::~TemporaryFile()
{
    Remove();
}

void TemporaryFile::Remove()
{
    if (Handle.Valid() && !Renamed && StillNamed())
        unlinkat(Folder.Get(), Name.c_str(), 0);
}

int TemporaryFile::TakeName()
{
    // Renamed while still open, so its lock holds until it has the name.
    if (renameat(Folder.Get(), Name.c_str(), Folder.Get(), FileName.c_str()) != 0)
        return errno;
    Renamed = true;
    return 0;
}

bool TemporaryFile::StillNamed() const
{
    struct stat named{};
    return fstatat(Folder.Get(), Name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && Handle.Holds(named);
}

bool TemporaryFile::FolderMoved(const Descriptor& folder, const std::string& folderPath)
{
    struct stat named{};
    return stat(folderPath.c_str(), &named) != 0 || !folder.Holds(named);
}

bool TemporaryFile::IsTemporaryName(const std::string& name)
{
    return std::regex_search(name, TemporaryName);
}

// A maker in another PID namespace is invisible here: only its lock on the
// file tells it is alive.
bool TemporaryFile::MakerLooksGone(const std::string& name)
{
    std::smatch match;
    if (!std::regex_search(name, match, TemporaryName))
        return false;
    const pid_t maker = static_cast<pid_t>(std::stol(match[1]));
    return maker > 0 && !MakerIsRunning(maker);
}

// The lock belongs to the open file description, not the process id, so it
// holds between processes whatever PID namespace each runs in, and between
// two opens in one process.
bool TemporaryFile::TryLock(int file, short type)
{
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return fcntl(file, F_OFD_SETLK, &lock) == 0;
}
}
