#include "engine/platform/ActingUser.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <grp.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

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

// The path, absolute and without "." or "..", and without a slash at its end.
std::filesystem::path Plain(const std::string& path)
{
    std::error_code failed;
    std::filesystem::path plain = std::filesystem::absolute(path, failed).lexically_normal();
    return plain.has_filename() ? plain : plain.parent_path();
}

bool Within(const std::string& path, const std::string& folder)
{
    const std::filesystem::path inside = Plain(path).lexically_relative(Plain(folder));
    return !inside.empty() && *inside.begin() != "..";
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

std::optional<ActingUser::Identity> ActingUser::For(const std::string& path, const std::string& profile)
{
    struct stat home{};
    if (geteuid() != 0 || profile.empty() || stat(profile.c_str(), &home) != 0 || home.st_uid == 0 ||
        !Within(path, profile))
        return std::nullopt;
    if (const std::optional<Account> account = AccountOf(home.st_uid))
        return Identity{home.st_uid, account->Group, GroupsOf(*account)};
    // A user without an account has the group of the folder, and no other.
    return Identity{home.st_uid, home.st_gid, {home.st_gid}};
}

ActingUser::ActingUser(const std::optional<Identity>& identity)
{
    if (!identity)
        return;
    const Identity previous{FileSystemUser(), FileSystemGroup(), CurrentGroups()};
    // The user last: from then on the superuser's file capabilities are gone.
    if (!SetGroups(identity->Groups))
        Why = strerror(errno);
    else if (!SetFileSystemGroup(identity->Group) || !SetFileSystemUser(identity->User))
        Why = "the system refused it";
    if (Taken())
    {
        Previous = previous;
        return;
    }
    Why = "the superuser could not act as " + UserName(identity->User) + ", whose folder it is: " + Why;
    SetFileSystemGroup(previous.Group);
    SetGroups(previous.Groups);
}

ActingUser::~ActingUser()
{
    if (!Previous)
        return;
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
