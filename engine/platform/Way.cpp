/*
 * Resolves a path one name at a time when the process runs as root, holding each folder open and
 * taking on the first owner other than root that it meets on a folder or link. The walk stops
 * before the last name, leaving Held as the folder and Last as the name in it. Open and Look then
 * deal with that name, and FollowLast feeds a link's target back into the same walk. For other
 * users Plain is set and the kernel resolves the path, until a folder has to be held. A failed
 * walk stays in Error, which Open, Look and HoldFolder check first.
 */
#include "engine/platform/Way.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "engine/platform/PathNames.h"

namespace VantorEngine::Platform
{
namespace
{
// The kernel follows at most this many links in one name.
constexpr int MostLinks = 40;

// The names of path, in order, without empty ones and ".".
std::vector<std::string> NamesOf(const std::string& path)
{
    std::vector<std::string> names;
    for (std::size_t start = 0; start < path.size();)
    {
        // find gives npos after the last slash, which min brings down to the path's size. For
        // "a//./b" the names are "a" and "b"; ".." is kept, as it has to be walked.
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start && path.compare(start, end - start, ".") != 0)
            names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// Whether path can only name a folder, to the kernel.
bool EndsInFolder(const std::string& path)
{
    const std::string last = PathNames::NameOf(path);
    return (!path.empty() && path.back() == '/') || last == "." || last == "..";
}

// Where the kernel guards links (fs.protected_symlinks), it refuses to follow
// one in a sticky folder anyone may write, unless the link is the
// follower's or the folder's owner's.
bool MayBeGuarded(const struct stat& folder, const struct stat& link)
{
    // A folder such as /tmp, with mode 1777, meets the first two conditions.
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH) && link.st_uid != folder.st_uid &&
           link.st_uid != ActingUser::FileSystemUser();
}

Descriptor OpenFolder(int at, const std::string& name)
{
    // O_PATH needs no read permission on the folder, and the descriptor still serves as a base for
    // the *at calls.
    return Descriptor(openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}
}

void (*Way::WhenWalked)(const std::string& path) = nullptr;

Way::Way(const std::string& path)
    : Plain(geteuid() != 0)
    , Path(path)
    , ShownPath(path)
    , FolderOnly(EndsInFolder(path))
{
    if (path.empty())
    {
        Error = ENOENT;
        return;
    }
    if (!Plain)
    {
        // For "a/b/c", Last becomes "c" and the walk goes through "a" and "b".
        std::vector<std::string> names = NamesOf(path);
        TakeLast(names);
        if (!Start(path.front() == '/') || !Descend(std::move(names)))
            return;
    }
    if (WhenWalked)
        WhenWalked(path);
}

std::string Way::Failure() const
{
    return Why.empty() ? std::string(strerror(Error)) : Why;
}

// Gives a plain process the held folder it did without so far. After a walk, Held is already valid
// and nothing is opened again.
bool Way::HoldFolder()
{
    if (Error != 0)
        return false;
    if (Held.Valid())
        return true;
    const std::string folder = PathNames::FolderOf(Path);
    FolderName = PathNames::NameOf(folder);
    Above = OpenFolder(AT_FDCWD, PathNames::FolderOf(folder));
    // Opened by name within Above, so the two belong together when FolderMoved compares them. If
    // the folder above cannot be opened, the whole path is used and FolderMoved has nothing to
    // ask.
    Held = OpenFolder(Above.Valid() ? Above.Get() : AT_FDCWD, Above.Valid() ? FolderName : folder);
    Last = PathNames::NameOf(Path);
    if (!Held.Valid() || fstat(Held.Get(), &HeldInfo) != 0)
        return Refuse(errno);
    return true;
}

int Way::Folder() const
{
    return Held.Valid() ? Held.Get() : AT_FDCWD;
}

const std::string& Way::Name() const
{
    return Held.Valid() ? Last : Path;
}

std::string Way::ShownFolder() const
{
    return PathNames::FolderOf(ShownPath);
}

Descriptor Way::Open(int flags)
{
    if (Error != 0)
    {
        errno = Error;
        return Descriptor();
    }
    if (!Held.Valid())
        return Descriptor(openat(AT_FDCWD, Path.c_str(), flags | O_CLOEXEC));
    while (true)
    {
        const int kind = FolderOnly ? O_DIRECTORY : 0;
        Descriptor file(openat(Held.Get(), Last.c_str(), flags | kind | O_NOFOLLOW | O_CLOEXEC));
        // Kept because LastIsLink makes a system call of its own that may overwrite errno.
        const int error = errno;
        // With O_NOFOLLOW a link fails with ELOOP, or with ENOTDIR when O_DIRECTORY is set too.
        // ENOTDIR can also mean an ordinary file, so LastIsLink decides between following and
        // giving the error back.
        if (file.Valid() || (error != ELOOP && error != ENOTDIR) || !LastIsLink())
        {
            errno = error;
            return file;
        }
        if (!FollowLast())
        {
            errno = Error;
            return Descriptor();
        }
    }
}

int Way::Look(struct stat& info, bool follow)
{
    if (Error != 0)
        return Error;
    if (!Held.Valid())
        return fstatat(AT_FDCWD, Path.c_str(), &info, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
    while (true)
    {
        if (fstatat(Held.Get(), Last.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        // A path that must name a folder, such as "link/", is followed even when the caller asked
        // not to follow.
        if (S_ISLNK(info.st_mode) && (follow || FolderOnly))
        {
            if (!FollowLast())
                return Error;
            continue;
        }
        return FolderOnly && !S_ISDIR(info.st_mode) ? ENOTDIR : 0;
    }
}

bool Way::FollowLast()
{
    if (!HoldFolder())
        return false;
    // Opens the link itself, so the owner checked and the target read belong to the same link even
    // if the name is replaced meanwhile.
    const Descriptor link(openat(Held.Get(), Last.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info{};
    if (!link.Valid() || fstat(link.Get(), &info) != 0)
        return Refuse(errno);
    if (!S_ISLNK(info.st_mode))
        return Refuse(EINVAL);
    std::vector<std::string> names;
    std::string target;
    if (!Through(link, info, Last, names, target))
        return false;
    // Through leaves the names with the next one last; TakeLast and Descend expect them in path
    // order.
    std::reverse(names.begin(), names.end());
    ShownPath = target.front() == '/' ? target : PathNames::Joined(ShownFolder(), target);
    // Once a folder is required it stays so through later links: "link/" still needs a folder when
    // the target has no slash.
    FolderOnly = FolderOnly || EndsInFolder(target);
    TakeLast(names);
    return Descend(std::move(names));
}

void Way::TakeLast(std::vector<std::string>& names)
{
    // No names are left for "/" or ".", and the work is then on the held folder itself.
    Last = names.empty() ? "." : names.back();
    if (!names.empty())
        names.pop_back();
    // The folder above is a folder to walk to, and the work is in it.
    if (Last == "..")
    {
        names.push_back(Last);
        Last = ".";
    }
}

bool Way::FolderMoved() const
{
    if (!Above.Valid())
        return false;
    // The kernel followed a link there for a process that walks nothing.
    const int follow = Plain ? 0 : AT_SYMLINK_NOFOLLOW;
    return !Held.IsNamedIn(Above.Get(), FolderName, follow);
}

std::string Way::ActingAs() const
{
    return Taken ? ActingUser::Described(Owner->User) : "";
}

bool Way::Start(bool root)
{
    // The starting folder has no known parent, so FolderMoved answers false until a named step is
    // made.
    Above = Descriptor();
    // The process holds its working folder itself: nothing to open.
    Held = root ? OpenFolder(AT_FDCWD, "/") : Descriptor::WorkingFolder();
    // The empty name with AT_EMPTY_PATH asks about the descriptor itself, which also works for the
    // working folder.
    if (!Held.Valid() || fstatat(Held.Get(), "", &HeldInfo, AT_EMPTY_PATH) != 0)
        return Refuse(errno);
    return TakeOwner(HeldInfo.st_uid);
}

bool Way::Descend(std::vector<std::string> names)
{
    if (names.empty())
        return true;
    if (Plain)
    {
        // The kernel resolves it, as for any plain call.
        std::string folder;
        for (const std::string& name : names)
            folder = PathNames::Joined(folder, name);
        Descriptor next = OpenFolder(Held.Get(), folder);
        struct stat info{};
        if (!next.Valid() || fstat(next.Get(), &info) != 0)
            return Refuse(errno);
        // Only a single name was looked up directly in Held. For "a/b" the parent of "b" was never
        // opened, so the name is left empty.
        return Enter(std::move(next), info, names.size() == 1 ? folder : "");
    }
    // The names still to walk, the next one last.
    std::reverse(names.begin(), names.end());
    while (!names.empty())
    {
        const std::string name = std::move(names.back());
        names.pop_back();
        Descriptor next(openat(Held.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat info{};
        if (!next.Valid() || fstat(next.Get(), &info) != 0)
            return Refuse(errno);
        std::string target;
        if (!S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode))
            return Refuse(ENOTDIR);
        // Enter moves Held forward. Through leaves it in the link's folder, or at the root for an
        // absolute target, and adds the target's names to the list this loop is emptying.
        const bool walked =
            S_ISDIR(info.st_mode) ? Enter(std::move(next), info, name) : Through(next, info, name, names, target);
        if (!walked)
            return false;
    }
    return true;
}

bool Way::Enter(Descriptor next, const struct stat& info, const std::string& name)
{
    // Without a name in the folder above (a walk the kernel did in one
    // step), whether it moved is not asked.
    Above = name.empty() ? Descriptor() : std::move(Held);
    FolderName = name;
    Held = std::move(next);
    HeldInfo = info;
    return TakeOwner(info.st_uid);
}

bool Way::Through(const Descriptor& link, const struct stat& info, const std::string& name,
                  std::vector<std::string>& left, std::string& target)
{
    // The count runs over the whole life of the object, so links followed later by Open or Look
    // add to it, and a loop of links ends with ELOOP at the 41st.
    if (++Links > MostLinks)
        return Refuse(ELOOP);
    if (MayBeGuarded(HeldInfo, info))
    {
        // Asked of the kernel, which knows whether it guards them.
        const Descriptor followed(openat(Held.Get(), name.c_str(), O_PATH | O_CLOEXEC));
        // Only the guard's own error refuses here; another failure, such as a missing target,
        // shows up when the target is walked.
        if (!followed.Valid() && errno == EACCES)
            return Refuse(EACCES);
    }
    // The link's owner is taken on before its target is walked, so the names it chose are looked
    // up with that user's rights.
    if (!TakeOwner(info.st_uid))
        return false;
    std::vector<char> text(PATH_MAX);
    const ssize_t length = readlinkat(link.Get(), "", text.data(), text.size());
    if (length < 0)
        return Refuse(errno);
    // readlinkat cuts a long target without an error, so a full buffer may hold only part of it
    // and is refused.
    if (length == 0 || static_cast<std::size_t>(length) == text.size())
        return Refuse(length == 0 ? ENOENT : ENAMETOOLONG);
    target.assign(text.data(), static_cast<std::size_t>(length));
    if (target.front() == '/' && !Start(true))
        return false;
    const std::vector<std::string> names = NamesOf(target);
    // Added in reverse because the next name is taken from the end: with "c" left and the target
    // "a/b", the list becomes c, b, a and is walked as a, b, c.
    left.insert(left.end(), names.rbegin(), names.rend());
    return true;
}

bool Way::TakeOwner(uid_t owner)
{
    // The first owner other than root is kept for the rest of the walk; later folders and links of
    // other users do not change it.
    if (owner == 0 || Owner || Plain)
        return true;
    Owner = ActingUser::Of(owner);
    Taken.emplace(Owner);
    if (Taken->Taken())
        return true;
    // Copied before the reset destroys the object that holds it; Failure prefers this text to that
    // of the error number.
    Why = Taken->Why;
    Taken.reset();
    return Refuse(EPERM);
}

bool Way::LastIsLink() const
{
    struct stat info{};
    return fstatat(Held.Get(), Last.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

bool Way::Refuse(int error)
{
    Error = error;
    return false;
}
}
