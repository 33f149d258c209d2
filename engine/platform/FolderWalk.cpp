#include "engine/platform/FolderWalk.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "engine/platform/PathNames.h"
#include "engine/platform/UserRights.h"

namespace VantorEngine::Platform
{
namespace
{
using Stop = FolderWalk::Stop;

// More links in a row than this are taken for a loop.
constexpr int MostLinksFollowed = 40;

// What the link name in the folder held open as folder says; nothing when
// it cannot be read.
std::optional<std::string> LinkAt(int folder, const std::string& name)
{
    std::vector<char> target(PATH_MAX);
    const ssize_t length = readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) == target.size())
        return std::nullopt;
    return std::string(target.data(), static_cast<std::size_t>(length));
}

int Stopped(Stop& stop, bool refused, const std::string& why)
{
    stop = {refused, why};
    return -1;
}

int WalkTo(int from, const std::string& shown, const std::string& path, int& linksLeft, Stop& stop);

// Opens the folder name in the folder held open as folder, which shown
// names. A link there is walked in its turn, and one another user could have
// put there (see UserRights::ActingForLink) is followed only to a folder
// that user may make files in.
int StepInto(int folder, const std::string& shown, const std::string& name, int& linksLeft, Stop& stop)
{
    struct stat entry{};
    struct stat holder{};
    if (fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || fstat(folder, &holder) != 0)
        return Stopped(stop, false, strerror(errno));
    if (!S_ISLNK(entry.st_mode))
    {
        // A link put in its place meanwhile is refused, not followed.
        const int next = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        return next >= 0 ? next : Stopped(stop, false, strerror(errno));
    }
    const std::optional<std::string> target = LinkAt(folder, name);
    if (!target || --linksLeft < 0)
        return Stopped(stop, false, "its symbolic links loop or cannot be read");
    const std::optional<uid_t> user = UserRights::ActingForLink(holder, entry);
    const int reached = WalkTo(folder, shown, *target, linksLeft, stop);
    if (reached < 0 || !user || UserRights::UserMayMakeIn(*user, reached))
        return reached;
    close(reached);
    return Stopped(stop, true,
                   PathNames::Joined(shown, name) + " leads to " + *target + ", which " + UserRights::UserName(*user) +
                       " may not write in");
}

// Opens the folder path leads to from the folder held open as from (or from
// the root, for a path from it), which shown names, a name at a time (see
// StepInto). Each folder passed is held until the next is open, so what was
// judged is what is opened, whatever the names lead to meanwhile. -1, with
// why it stopped, when the folder was not reached.
int WalkTo(int from, const std::string& shown, const std::string& path, int& linksLeft, Stop& stop)
{
    const bool fromRoot = !path.empty() && path.front() == '/';
    std::string walked = fromRoot ? "/" : shown;
    int folder = openat(from, fromRoot ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return Stopped(stop, false, strerror(errno));
    for (std::size_t start = 0; start < path.size() && folder >= 0;)
    {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        start = end + 1;
        if (name.empty())
            continue;
        const int next = StepInto(folder, walked, name, linksLeft, stop);
        close(folder);
        folder = next;
        walked = PathNames::Joined(walked, name);
    }
    return folder;
}
}

int FolderWalk::OpenFolder(const std::string& path, Stop& stop)
{
    if (geteuid() != 0)
    {
        const int folder = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        return folder >= 0 ? folder : Stopped(stop, false, strerror(errno));
    }
    int linksLeft = MostLinksFollowed;
    return WalkTo(AT_FDCWD, "", path, linksLeft, stop);
}

std::optional<std::string> FolderWalk::FollowLinks(std::string path)
{
    for (int followed = 0; followed < MostLinksFollowed; ++followed)
    {
        struct stat info{};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        const std::optional<std::string> next = LinkAt(AT_FDCWD, path);
        if (!next)
            return std::nullopt;
        path = next->front() == '/' ? *next : PathNames::FolderOf(path) + "/" + *next;
    }
    return std::nullopt;
}

std::string FolderWalk::HeldPath(int handle, const std::string& path)
{
    const std::string held = "/proc/self/fd/" + std::to_string(handle);
    return access(held.c_str(), F_OK) == 0 ? held : path;
}
}
