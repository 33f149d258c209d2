#include "engine/platform/ActingUser.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <grp.h>
#include <unistd.h>

#include "tests/support/ForkedChild.h"
#include "tests/support/TemporaryFolder.h"

using VantorEngine::Platform::ActingUser;

namespace
{
// An identity as text, to compare and show.
std::string Shown(const std::optional<ActingUser::Identity>& identity)
{
    if (!identity)
        return "the superuser itself";
    std::string shown = std::to_string(identity->User) + ":" + std::to_string(identity->Group) + " groups";
    for (const gid_t group : identity->Groups)
        shown += " " + std::to_string(group);
    return shown;
}
}

// The superuser works as the owner of the first folder or link on the way
// to a path that is not its own, the way starting at the working folder for
// a relative path, and as itself only where every one is its own; no
// identity it takes holds its group, and a user without an account has the
// unprivileged group alone.
TEST(ActingUser, TakesTheOwnerOfTheFirstFolderOnTheWayThatIsNotTheSuperusers)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser works as another user";
    const Testing::TemporaryFolder folder;
    const uid_t user = Testing::ThrowawayUser;
    const gid_t group = Testing::ThrowawayGroup;
    // A user with no account whose folder is of the superuser's group.
    const uid_t stranger = user + 1313;
    const struct group* unprivileged = getgrnam("nogroup");
    const gid_t nogroup = unprivileged ? unprivileged->gr_gid : 65534;
    std::filesystem::create_directories("root/inside");
    std::filesystem::create_directories("user/root");
    std::filesystem::create_directories("user/other");
    std::filesystem::create_directories("zero");
    std::filesystem::create_directories("nobody");
    std::filesystem::create_directory_symlink(folder.Path() + "/user", "root/to-user");
    std::filesystem::create_directory_symlink("inside", "root/users-link");
    struct Owned
    {
        const char* Path;
        uid_t User;
        gid_t Group;
    };
    for (const Owned& owned : {Owned{"user", user, group}, Owned{"user/other", user + 1, group + 1},
                               Owned{"zero", stranger, 0}, Owned{"nobody", 65534, nogroup},
                               Owned{"root/users-link", user, group}})
        ASSERT_EQ(lchown(owned.Path, owned.User, owned.Group), 0) << owned.Path;
    // The throwaway user has no account.
    const std::string asUser = std::to_string(user) + ":" + std::to_string(nogroup) + " groups";
    struct Case
    {
        const char* Name;
        // The working folder the path starts from.
        const char* From;
        std::string Path;
        std::string Identity;
    };
    const Case cases[] = {
        {"every folder the superuser's", ".", "root/inside/Window.cfg", "the superuser itself"},
        {"a user's folder", ".", "user/Window.cfg", asUser},
        {"the same, named from the root", ".", folder.Path() + "/user/Window.cfg", asUser},
        {"a folder of the superuser's in a user's", ".", "user/root/Window.cfg", asUser},
        {"another user's folder in a user's", ".", "user/other/Window.cfg", asUser},
        {"the superuser's working folder in a user's", "user/root", "Orlmark/Quietmoor/Window.cfg",
         "the superuser itself"},
        {"the same, named from the root", "user/root", folder.Path() + "/user/root/Orlmark/Quietmoor/Window.cfg",
         asUser},
        {"the superuser's link to a user's folder", ".", "root/to-user/missing/Window.cfg", asUser},
        {"a user's link in the superuser's folder", ".", "root/users-link/Window.cfg", asUser},
        {"a user without an account, of the superuser's group", ".", "zero/Window.cfg",
         std::to_string(stranger) + ":" + std::to_string(nogroup) + " groups"},
        {"an account's own groups", ".", "nobody/Window.cfg", Shown(ActingUser::Identity{65534, nogroup, {nogroup}})},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(chdir((folder.Path() + "/" + c.From).c_str()), 0) << c.Name;
        EXPECT_EQ(Shown(ActingUser::For(c.Path)), c.Identity) << c.Name;
    }
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
}
