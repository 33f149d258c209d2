#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace VantorEngine::Platform
{
// The superuser's file work in a folder of another user's (its home under
// sudo keeping HOME, the user's copy of the game as the working folder, a
// folder a link leads to), done with that user's file-system identity:
// user, group and groups. While an object lives, the calling thread, and
// only it, is that user to the kernel, which then judges every link,
// permission, sticky folder and owner as it would for the user's own run,
// and gives what is made to the user. The sound and graphics libraries'
// threads keep the superuser's identity. The superuser's own identity comes
// back when the object goes, however the work ended.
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

    // Whose identity the superuser's work at path takes: the owner of the
    // first folder on the way from the root of the file system to path
    // that is not the superuser's, or of the first symbolic link on the way
    // that is not. The way is what the kernel resolves: a relative path
    // starts with every folder above the working folder, and a link's
    // target is walked on from the folder the link lies in. Each folder and
    // link is looked at as it is opened, without following a link, so a
    // link swapped in meanwhile lends nothing. Nothing where every folder
    // and link on the way is the superuser's, and for any other process:
    // the kernel judges it as it is.
    // A user's identity never holds the superuser's group: a user without
    // an account has no groups beside the group of the folder (or link)
    // found, or the system's unprivileged group where that is the
    // superuser's; an account's groups lose it likewise.
    static std::optional<Identity> For(const std::string& path);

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

private:
    // Gives the thread Previous again; ends the process where it cannot.
    void GiveBack() const;

    // The superuser's identity to come back to; nothing when none was left.
    std::optional<Identity> Previous;
};
}
