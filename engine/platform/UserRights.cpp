/*
 * Works out from account data, owner, mode and the presence of an ACL what some other user could
 * do, without becoming that user. ActingFor and ActingForLink pick whose rights count, UserMay
 * holds the one rule the other checks build on, and the phrase WhatUserMayNot returns fits into
 * the sentence WhyUserRefuses makes. Where an answer cannot be had, the checks lean towards
 * refusal.
 */
#include "engine/platform/UserRights.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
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
    // A user that does not exist gives 0 with found left null, so both are tested. An entry too
    // long for the buffer also counts as no account. The name is copied, because found points into
    // text.
    if (getpwuid_r(user, &entry, text.data(), text.size(), &found) == 0 && found)
        return Account{found->pw_name, found->pw_gid};
    return std::nullopt;
}

// Whether the user's account has the group, as its own or another. A user
// without an account has none.
bool HasGroup(uid_t user, gid_t group)
{
    const std::optional<Account> account = AccountOf(user);
    if (!account)
        return false;
    std::vector<gid_t> groups(64);
    int count = static_cast<int>(groups.size());
    // When the array is too small the call fails and writes the needed number to count: with 100
    // groups, the 64 entries grow to 100 and the second call fills them.
    if (getgrouplist(account->Name.c_str(), account->Group, groups.data(), &count) < 0)
    {
        groups.resize(static_cast<std::size_t>(count));
        if (getgrouplist(account->Name.c_str(), account->Group, groups.data(), &count) < 0)
            return false;
    }
    return std::find(groups.begin(), groups.begin() + count, group) != groups.begin() + count;
}
}

const char* const UserRights::AccessAcl = "system.posix_acl_access";

bool UserRights::NoAcl(int error)
{
    return error == ENODATA || error == EOPNOTSUPP;
}

bool UserRights::FoundAcl(ssize_t size)
{
    // errno is read only for a negative size, and must still be the one the getxattr call left, so
    // nothing may come between the two.
    return size >= 0 || !NoAcl(errno);
}

std::string UserRights::UserName(uid_t user)
{
    const std::optional<Account> account = AccountOf(user);
    return account ? account->Name : "user " + std::to_string(user);
}

bool UserRights::UserMay(uid_t user, const struct stat& info, bool hasAcl, mode_t wanted)
{
    // Just one class of bits counts, as in the kernel: an owner shut out by mode 0077 gets nothing
    // from the others' bits. The shifts bring each class down to the S_IWOTH and S_IXOTH
    // positions. With mode 0750 and write plus search wanted (3), the owner has 7 and passes,
    // while a group member has 5, and 5 & 3 is 1, so is refused.
    mode_t granted = info.st_mode & S_IRWXO;
    if (info.st_uid == user)
        granted = (info.st_mode & S_IRWXU) >> 6;
    else if (hasAcl)
        granted = 0;
    else if (HasGroup(user, info.st_gid))
        granted = (info.st_mode & S_IRWXG) >> 3;
    return (granted & wanted) == wanted;
}

bool UserRights::UserMayMakeIn(uid_t user, const std::string& path, const struct stat& info)
{
    return UserMay(user, info, FoundAcl(getxattr(path.c_str(), AccessAcl, nullptr, 0)), S_IWOTH | S_IXOTH);
}

bool UserRights::UserMayMakeIn(uid_t user, int folder)
{
    struct stat info{};
    return fstat(folder, &info) == 0 &&
           UserMay(user, info, FoundAcl(fgetxattr(folder, AccessAcl, nullptr, 0)), S_IWOTH | S_IXOTH);
}

const char* UserRights::WhatUserMayNot(uid_t user, int folder, const std::string& name, const std::string& held)
{
    struct stat entry{};
    if (fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0)
    {
        const bool hasAcl = FoundAcl(lgetxattr(held.c_str(), AccessAcl, nullptr, 0));
        // A link is refused whatever its mode, since its own bits say nothing about the file it
        // leads to.
        return !S_ISLNK(entry.st_mode) && UserMay(user, entry, hasAcl, S_IWOTH) ? nullptr : "may not write";
    }
    // errno is still that of fstatat here, and is compared before UserMayMakeIn can change it.
    // Only a missing entry may be made; any other failure refuses.
    return errno == ENOENT && UserMayMakeIn(user, folder) ? nullptr : "may not make";
}

std::optional<uid_t> UserRights::ActingFor(const struct stat& folder)
{
    if (geteuid() != 0 || folder.st_uid == 0)
        return std::nullopt;
    return folder.st_uid;
}

std::optional<uid_t> UserRights::ActingForLink(const struct stat& folder, const struct stat& link)
{
    const std::optional<uid_t> user = ActingFor(folder);
    return user ? user : ActingFor(link);
}

std::string UserRights::WhyUserRefuses(uid_t user, const char* refused, const std::optional<std::string>& leadsTo)
{
    if (leadsTo)
        return "it leads to " + *leadsTo + ", which " + UserName(user) + " " + refused;
    return "it is in a folder of " + UserName(user) + ", who " + refused + " it";
}
}
