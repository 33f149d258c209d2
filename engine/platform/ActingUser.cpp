#include "engine/platform/ActingUser.h"

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/platform/Descriptor.h"

namespace VantorEngine::Platform
{
namespace
{
// The account of a user: its name and its own group.
struct Account
{
    std::string Name;
    gid_t Group;
};

std::optional<Account> AccountOf(uid_t user)
{
    struct passwd entry{};
    struct passwd* found = nullptr;
    std::vector<char> text(4096);
    if (getpwuid_r(user, &entry, text.data(), text.size(), &found) == 0 && found)
        return Account{found->pw_name, found->pw_gid};
    return std::nullopt;
}

// The groups of the account, its own among them; only its own when they
// cannot be read.
std::vector<gid_t> GroupsOf(const Account& account)
{
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (getgrouplist(account.Name.c_str(), account.Group, groups.data(), &count) < 0)
    {
        groups.resize(static_cast<std::size_t>(count));
        if (getgrouplist(account.Name.c_str(), account.Group, groups.data(), &count) < 0)
            return {account.Group};
    }
    groups.resize(static_cast<std::size_t>(count));
    return groups;
}

// The system's group with no rights, for a user without an account whose
// folder is of the superuser's group.
gid_t UnprivilegedGroup()
{
    struct group entry{};
    struct group* found = nullptr;
    std::vector<char> text(4096);
    if (getgrnam_r("nogroup", &entry, text.data(), text.size(), &found) == 0 && found && found->gr_gid != 0)
        return found->gr_gid;
    return 65534;
}

// More links on the way than this are taken for a loop, as the kernel does.
constexpr int MostLinks = 40;

// More folders above the working folder than this are not looked at: no
// file system nests them so deep.
constexpr int MostFoldersAbove = 4096;

// The names of path, in order, without empty ones and ".".
std::vector<std::string> NamesOf(const std::string& path)
{
    std::vector<std::string> names;
    for (std::size_t start = 0; start < path.size();)
    {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start && path.compare(start, end - start, ".") != 0)
            names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// The highest folder above and at the open folder that is not the
// superuser's: the first on the way down from the root.
std::optional<struct stat> HighestNotTheSuperusers(const Descriptor& start)
{
    struct stat root{};
    if (stat("/", &root) != 0)
        return std::nullopt;
    std::optional<struct stat> highest;
    Descriptor folder(openat(start.Get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info{};
    for (int above = 0; above < MostFoldersAbove && folder.Valid() && fstat(folder.Get(), &info) == 0; ++above)
    {
        if (info.st_uid != 0)
            highest = info;
        Descriptor up(openat(folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder.Holds(root) || !up.Valid() || up.Holds(info))
            break;
        folder = std::move(up);
    }
    return highest;
}

// What the first folder or link on the way to path that is not the
// superuser's is (see ActingUser::For); nothing when there is none.
std::optional<struct stat> FirstNotTheSuperusers(const std::string& path)
{
    const bool absolute = !path.empty() && path.front() == '/';
    Descriptor folder(open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid())
        return std::nullopt;
    if (!absolute)
    {
        if (std::optional<struct stat> above = HighestNotTheSuperusers(folder))
            return above;
    }
    // The names still to walk, the next one last.
    std::vector<std::string> left = NamesOf(path);
    std::reverse(left.begin(), left.end());
    int links = 0;
    struct stat info{};
    while (fstat(folder.Get(), &info) == 0)
    {
        if (info.st_uid != 0)
            return info;
        if (left.empty())
            return std::nullopt;
        Descriptor next(openat(folder.Get(), left.back().c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        left.pop_back();
        // What is missing will be made in the folder reached; a file is no
        // folder on the way.
        if (!next.Valid() || fstat(next.Get(), &info) != 0 || !(S_ISDIR(info.st_mode) || S_ISLNK(info.st_mode)))
            return std::nullopt;
        if (S_ISDIR(info.st_mode))
        {
            folder = std::move(next);
            continue;
        }
        if (info.st_uid != 0)
            return info;
        std::vector<char> target(PATH_MAX);
        const ssize_t length = readlinkat(next.Get(), "", target.data(), target.size());
        if (++links > MostLinks || length <= 0 || static_cast<std::size_t>(length) == target.size())
            return std::nullopt;
        const std::string leads(target.data(), static_cast<std::size_t>(length));
        if (leads.front() == '/')
            folder = Descriptor(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        const std::vector<std::string> names = NamesOf(leads);
        left.insert(left.end(), names.rbegin(), names.rend());
    }
    return std::nullopt;
}

// The raw calls change only the calling thread; glibc's setgroups would
// change every thread of the process.
bool SetGroups(const std::vector<gid_t>& groups)
{
    return syscall(SYS_setgroups, groups.size(), groups.data()) == 0;
}

std::vector<gid_t> CurrentGroups()
{
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
    const int count = getgroups(static_cast<int>(groups.size()), groups.data());
    groups.resize(static_cast<std::size_t>(std::max(count, 0)));
    return groups;
}

// setfsuid and setfsgid answer with the id before, whether or not they
// changed it: asking again, with an id no one has, tells.
bool SetFileSystemUser(uid_t user)
{
    setfsuid(user);
    return static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1))) == user;
}

bool SetFileSystemGroup(gid_t group)
{
    setfsgid(group);
    return static_cast<gid_t>(setfsgid(static_cast<gid_t>(-1))) == group;
}

gid_t FileSystemGroup()
{
    return static_cast<gid_t>(setfsgid(static_cast<gid_t>(-1)));
}
}

std::optional<ActingUser::Identity> ActingUser::For(const std::string& path)
{
    if (geteuid() != 0)
        return std::nullopt;
    const std::optional<struct stat> found = FirstNotTheSuperusers(path);
    if (!found)
        return std::nullopt;
    const auto notTheSuperusers = [](gid_t group) { return group != 0 ? group : UnprivilegedGroup(); };
    const std::optional<Account> account = AccountOf(found->st_uid);
    if (!account)
        return Identity{found->st_uid, notTheSuperusers(found->st_gid), {}};
    std::vector<gid_t> groups = GroupsOf(*account);
    groups.erase(std::remove(groups.begin(), groups.end(), gid_t(0)), groups.end());
    return Identity{found->st_uid, notTheSuperusers(account->Group), std::move(groups)};
}

ActingUser::ActingUser(const std::optional<Identity>& identity)
{
    if (!identity)
        return;
    // Everything kept is had before the switch, so nothing after it throws.
    Previous.emplace(Identity{FileSystemUser(), FileSystemGroup(), CurrentGroups()});
    // The user last: from then on the superuser's file capabilities are gone.
    int refused = 0;
    if (!SetGroups(identity->Groups))
        refused = errno;
    else if (!SetFileSystemGroup(identity->Group) || !SetFileSystemUser(identity->User))
    {
        refused = EPERM;
        // The groups were taken, and the rights to take them are still had.
        GiveBack();
    }
    if (refused == 0)
        return;
    Previous.reset();
    Why = "the superuser could not act as " + UserName(identity->User) + ", whose folder it is: " + strerror(refused);
}

ActingUser::~ActingUser()
{
    if (Previous)
        GiveBack();
}

void ActingUser::GiveBack() const
{
    // A thread left as the user would do the superuser's own later work as
    // that user, or worse: nothing may go on. It cannot happen while the
    // thread holds the rights that let it become the user.
    if (!SetFileSystemUser(Previous->User) || !SetFileSystemGroup(Previous->Group) || !SetGroups(Previous->Groups))
        std::abort();
}

uid_t ActingUser::FileSystemUser()
{
    return static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1)));
}

std::string ActingUser::UserName(uid_t user)
{
    const std::optional<Account> account = AccountOf(user);
    return account ? account->Name : "user " + std::to_string(user);
}
}
