#include "engine/platform/TemporaryFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <regex>

#include <fcntl.h>
#include <sys/random.h>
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

// Makes a new file in the folder held, named name with its last six
// letters replaced by random letters and digits none has yet, readable and
// writable only by its maker, as mkstemp does for a path. Invalid, with
// errno, when none could be made.
Descriptor MadeWithFreeName(const Descriptor& folder, std::string& name)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int tries = 0; tries < 100; ++tries)
    {
        unsigned char random[6];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return Descriptor();
        for (std::size_t i = 0; i < sizeof random; ++i)
            name[name.size() - sizeof random + i] = letters[random[i] % (sizeof letters - 1)];
        Descriptor made(openat(folder.Get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (made.Valid() || errno != EEXIST)
            return made;
    }
    errno = EEXIST;
    return Descriptor();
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
    for (int attempt = 0; attempt < Attempts; ++attempt)
    {
        Name = FileName + TemporaryMark + std::to_string(getpid()) + "-XXXXXX";
        // Letters of the same count in place: nothing is allocated while the
        // file is made but not yet known by its name.
        Handle = MadeWithFreeName(Folder, Name);
        if (!Handle.Valid())
        {
            Error = errno;
            return;
        }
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
    return Handle.IsNamedIn(Folder.Get(), Name);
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
