#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace VantorEngine::Platform
{
// The superuser's file work in a user's folders (sudo keeping HOME), done
// with that user's file-system identity: user, group and groups. While an
// object lives, the calling thread, and only it, is that user to the
// kernel, which then judges every link, permission, sticky folder and owner
// as it would for the user's own run, and gives what is made to the user.
// The sound and graphics libraries' threads keep the superuser's identity.
// The superuser's own identity comes back when the object goes, however
// the work ended.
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
    // profile folder, when that is another user and path lies in it
    // (a relative path is taken from the working folder). Nothing for any
    // other process or path: the kernel judges it as it is.
    static std::optional<Identity> For(const std::string& path, const std::string& profile);

    // Takes identity on the calling thread; with none, changes nothing.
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
    // The superuser's identity to come back to; nothing when none was left.
    std::optional<Identity> Previous;
};
}
