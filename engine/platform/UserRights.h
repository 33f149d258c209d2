#pragma once

#include <optional>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

namespace VantorEngine::Platform
{
// Whose permissions the superuser keeps to in a folder of another user, and
// what that user may do there, judged as the system would by the user's
// account and groups and the file's owner, mode and ACL. Owns nothing: every
// answer is read from the system when asked.
class UserRights
{
public:
    // Where the system keeps a file's access ACL.
    static const char* const AccessAcl;

    // The file has no ACL, or its file system keeps none.
    static bool NoAcl(int error);

    // Whether a getxattr of the access ACL, which returned size, found one.
    // An answer other than "none" counts as one: a doubt never lets a save
    // through.
    static bool FoundAcl(ssize_t size);

    // The name of the user with the id, or the id itself.
    static std::string UserName(uid_t user);

    // Whether the user has the wanted permissions (S_IWOTH to write, with
    // S_IXOTH to make in a folder) on what info describes, as the system
    // would judge them by its owner, group and mode. For anyone but the owner
    // an ACL may give or take what the mode shows; it is not read, and
    // refuses.
    static bool UserMay(uid_t user, const struct stat& info, bool hasAcl, mode_t wanted);

    // Whether the user may make a file in the folder at path, which info
    // describes.
    static bool UserMayMakeIn(uid_t user, const std::string& path, const struct stat& info);

    // Whether the user may make a file in the folder held open as folder.
    static bool UserMayMakeIn(uid_t user, int folder);

    // What the user may not do to the entry name of the folder held open, at
    // held: write it, or make it when it is missing. Nothing when the user
    // may.
    static const char* WhatUserMayNot(uid_t user, int folder, const std::string& name, const std::string& held);

    // The user whose permissions the superuser keeps to in the folder that
    // info describes: the folder's owner, when that is another user. There it
    // writes and makes only what that user could, so a link the user put
    // there leads it nowhere the user could not write. Nothing otherwise: the
    // system judges.
    static std::optional<uid_t> ActingFor(const struct stat& folder);

    // The user whose permissions the superuser keeps to in following the
    // link that link describes, in the folder that folder describes: the
    // folder's owner (see ActingFor), or else the link's, when that is
    // another user. The system guards the links of others in shared folders,
    // as /tmp, the same way, but only those it follows itself.
    static std::optional<uid_t> ActingForLink(const struct stat& folder, const struct stat& link);

    // Why the superuser, acting for user, neither writes nor makes a file:
    // the user refused it (may not write, may not make), or the file it
    // leads to.
    static std::string WhyUserRefuses(uid_t user, const char* refused, const std::optional<std::string>& leadsTo);
};
}
