#include "engine/platform/ActingUser.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/platform/Way.h"

namespace VantorEngine::Platform
{
namespace
{
// What the accounts say of a user, read once per run: a start as the
// superuser in a user's copy would otherwise read them for every file.
struct Known
{
    // Empty for a user without an account.
    std::string Name;
    ActingUser::Identity Identity;
};

// The system's group with no rights: for a user without an account, and in
// place of the superuser's group.
gid_t UnprivilegedGroup()
{
    struct group entry{};
    struct group* found = nullptr;
    std::vector<char> text(4096);
    if (getgrnam_r("nogroup", &entry, text.data(), text.size(), &found) == 0 && found && found->gr_gid != 0)
        return found->gr_gid;
    return 65534;
}

// The groups of the account, its own among them; only its own when they
// cannot be read.
std::vector<gid_t> GroupsOf(const char* name, gid_t own)
{
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (getgrouplist(name, own, groups.data(), &count) < 0)
    {
        groups.resize(static_cast<std::size_t>(count));
        if (getgrouplist(name, own, groups.data(), &count) < 0)
            return {own};
    }
    groups.resize(static_cast<std::size_t>(count));
    return groups;
}

Known Look(uid_t user)
{
    struct passwd entry{};
    struct passwd* found = nullptr;
    std::vector<char> text(4096);
    if (getpwuid_r(user, &entry, text.data(), text.size(), &found) != 0 || !found)
        return {"", {user, UnprivilegedGroup(), {}}};
    std::vector<gid_t> groups = GroupsOf(found->pw_name, found->pw_gid);
    groups.erase(std::remove(groups.begin(), groups.end(), gid_t(0)), groups.end());
    const gid_t group = found->pw_gid != 0 ? found->pw_gid : UnprivilegedGroup();
    return {found->pw_name, {user, group, std::move(groups)}};
}

Known KnownOf(uid_t user)
{
    static std::mutex guard;
    static std::map<uid_t, Known> known;
    const std::lock_guard<std::mutex> lock(guard);
    const auto found = known.find(user);
    if (found != known.end())
        return found->second;
    return known.emplace(user, Look(user)).first->second;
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

// The calling thread's capabilities, into kept (the system's calls act on
// the thread alone for process id 0).
bool GetCapabilities(unsigned (&kept)[2][3])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int word = 0; word < 2; ++word)
    {
        kept[word][0] = data[word].effective;
        kept[word][1] = data[word].permitted;
        kept[word][2] = data[word].inheritable;
    }
    return true;
}

// Gives the thread the capabilities kept; with effective false, none in
// effect but the same permitted, so they can be raised again.
bool SetCapabilities(const unsigned (&kept)[2][3], bool effective)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    for (int word = 0; word < 2; ++word)
        data[word] = {effective ? kept[word][0] : 0, kept[word][1], kept[word][2]};
    return syscall(SYS_capset, &header, data) == 0;
}
}

std::optional<ActingUser::Identity> ActingUser::For(const std::string& path)
{
    return Way(path).Acting();
}

ActingUser::Identity ActingUser::Of(uid_t owner)
{
    return KnownOf(owner).Identity;
}

ActingUser::ActingUser(const std::optional<Identity>& identity)
{
    if (!identity)
        return;
    // Everything kept is had before the switch, so nothing after it throws.
    Previous.emplace(Identity{FileSystemUser(), FileSystemGroup(), CurrentGroups()});
    int refused = GetCapabilities(Capabilities) ? 0 : errno;
    // The user, then no capability at all: a user has none, and the
    // superuser's would still let it set trusted attributes and a file's
    // capabilities, or pass other checks the user's own run fails.
    if (refused == 0 && !SetGroups(identity->Groups))
        refused = errno;
    else if (refused == 0 && (!SetFileSystemGroup(identity->Group) || !SetFileSystemUser(identity->User) ||
                              !SetCapabilities(Capabilities, false)))
    {
        refused = EPERM;
        // The capabilities needed to give it back are still permitted.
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
    // thread is permitted what let it become the user.
    if (!SetCapabilities(Capabilities, true) || !SetFileSystemUser(Previous->User) ||
        !SetFileSystemGroup(Previous->Group) || !SetGroups(Previous->Groups))
        std::abort();
}

uid_t ActingUser::FileSystemUser()
{
    return static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1)));
}

std::string ActingUser::UserName(uid_t user)
{
    const std::string name = KnownOf(user).Name;
    return name.empty() ? "user " + std::to_string(user) : name;
}

std::string ActingUser::Described(uid_t user)
{
    const std::string name = KnownOf(user).Name;
    const std::string uid = "uid " + std::to_string(user);
    return name.empty() ? uid + " (no account)" : "user " + name + " (" + uid + ")";
}
}
