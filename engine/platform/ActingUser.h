#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace VantorEngine::Platform
{
// The superuser's file work where another user could change what it works
// in (its home under sudo keeping HOME, the user's copy of the game, a
// folder a user's link leads to), done with that user's file-system
// identity: user, group and groups, and no capability beyond the user's.
// While an object lives, the calling thread, and only it, is that user to
// the kernel, which then judges every link, permission, sticky folder and
// owner as it would for the user's own run, and gives what is made to the
// user. The sound and graphics libraries' threads keep the superuser's
// identity. The superuser's own identity comes back when the object goes,
// however the work ended.
class ActingUser
{
public:
    // A user's file-system identity.
    struct Identity
    {
        uid_t User;
        gid_t Group;
        std::vector<gid_t> Groups;
    };

    // Whose identity the superuser's work at path takes (see Way): the
    // owner of the first folder or symbolic link on the way that is not
    // the superuser's, the way starting at the working folder for a
    // relative path and at the root for an absolute one. Nothing where
    // every one is the superuser's, and for any other process: the kernel
    // judges it as it is.
    static std::optional<Identity> For(const std::string& path);

    // The identity of the owner of a file: the account's group and groups,
    // without the superuser's group; for a user without an account, the
    // system's unprivileged group and no other. Accounts are read once per
    // user and run.
    static Identity Of(uid_t owner);

    // Takes identity on the calling thread; with none, changes nothing.
    // Nothing between taking it and this object's being whole can fail, so
    // the destructor always gives the superuser's identity back.
    explicit ActingUser(const std::optional<Identity>& identity);
    ~ActingUser();

    ActingUser(const ActingUser&) = delete;
    ActingUser& operator=(const ActingUser&) = delete;

    // False when the identity could not be taken: the thread is then as it
    // was, and nothing may be done for the user. Why says so.
    bool Taken() const { return Why.empty(); }
    std::string Why;

    // The thread's file-system user id: whom the kernel judges its file
    // work for.
    static uid_t FileSystemUser();

    // The name of the user with the id, or "user " and the id.
    static std::string UserName(uid_t user);

    // Who the user is, for a line: "user alice (uid 1001)", or "uid 5555
    // (no account)".
    static std::string Described(uid_t user);

private:
    // Gives the thread Previous again; ends the process where it cannot.
    void GiveBack() const;

    // The superuser's identity to come back to; nothing when none was left.
    std::optional<Identity> Previous;
    // The thread's capabilities before it acted, as the system gives them:
    // effective, permitted and inheritable, in two words each.
    unsigned Capabilities[2][3] = {};
};
}
