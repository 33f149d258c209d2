#include "engine/platform/Way.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ios>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/Files.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/TemporaryFolder.h"

using VantorEngine::Platform::Files;
using VantorEngine::Platform::Way;
using Outcome = Files::Replacement::Outcome;

namespace
{
// The owner of what path names, not following a link; -1 when nothing is
// there.
uid_t OwnerOf(const std::string& path)
{
    struct stat info{};
    return lstat(path.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
}

bool GiveTo(const std::string& path, uid_t user, gid_t group)
{
    return lchown(path.c_str(), user, group) == 0;
}
}

// The superuser's tests run in its own closed temporary folder and reach a
// user's copy of the game through its own link there: the part of the way
// only the superuser can change is walked as the superuser, the user's part
// as the user, by relative and absolute names alike.
TEST(Way, TheSuperusersOwnLinkInItsClosedFolderLeadsToAUsersFiles)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser works as another user";
    const uid_t user = Testing::ThrowawayUser;
    const Testing::TemporaryFolder users;
    std::filesystem::permissions(".", std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                          std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                          std::filesystem::perms::others_exec);
    users.WriteFile("clone/levels/Moor.json", "the moor");
    for (const char* usersOwn : {"clone", "clone/levels", "clone/levels/Moor.json"})
        ASSERT_TRUE(GiveTo(usersOwn, user, Testing::ThrowawayGroup)) << usersOwn;
    const std::string levels = users.Path() + "/clone/levels";
    const Testing::TemporaryFolder own;
    ASSERT_EQ(chmod(".", 0700), 0);
    std::filesystem::create_directory_symlink(levels, "levels");
    for (const std::string& folder : {std::string("levels/"), own.Path() + "/levels/"})
    {
        const Files::Reading read = Files::ReadFile(folder + "Moor.json", 100);
        EXPECT_EQ(read.Contents + read.Why, "the moor") << folder;
        const Files::Replacement saved = Files::ReplaceFile(folder + "Saved.json", "saved");
        EXPECT_EQ(static_cast<int>(saved.Result), static_cast<int>(Outcome::Replaced)) << folder << ": " << saved.Why;
        EXPECT_EQ(OwnerOf(levels + "/Saved.json"), user) << folder;
        EXPECT_EQ(Files::ListFiles(folder), (std::vector<std::string>{"Moor.json", "Saved.json"})) << folder;
        EXPECT_TRUE(Files::IsFolder(folder)) << folder;
        std::filesystem::remove(levels + "/Saved.json");
    }
}

namespace
{
// Two folders side by side in a shared folder: "Orlmark", the superuser's,
// with its "Quietmoor" folder, and "Mine", a member's, whose "Quietmoor" is
// a link to another user's closed folder "private". Swap exchanges them, as
// the member could at any moment.
class SharedFolder
{
public:
    explicit SharedFolder(mode_t mode)
    {
        std::filesystem::permissions(".", std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
        std::filesystem::create_directories("private");
        std::filesystem::create_directories("shared/Orlmark/Quietmoor");
        std::filesystem::create_directories("shared/Mine");
        std::filesystem::create_directory_symlink(Folder.Path() + "/private", "shared/Mine/Quietmoor");
        Made = GiveTo("private", Testing::ThrowawayUser + 1, Testing::ThrowawayGroup + 1) && chmod("private", 0700) == 0 &&
               GiveTo("shared", 0, Testing::ThrowawayGroup) && chmod("shared", mode) == 0 &&
               GiveTo("shared/Mine", Testing::ThrowawayUser, Testing::ThrowawayGroup) &&
               GiveTo("shared/Mine/Quietmoor", Testing::ThrowawayUser, Testing::ThrowawayGroup);
    }

    static void Swap(const std::string& = "")
    {
        renameat2(AT_FDCWD, "shared/Orlmark", AT_FDCWD, "shared/Mine", RENAME_EXCHANGE);
    }

    // The names in the other user's closed folder.
    static std::vector<std::string> Private()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator("private"))
            names.push_back(entry.path().filename().string());
        return names;
    }

    Testing::TemporaryFolder Folder;
    bool Made = false;
};
}

// A member of the group of a shared folder of the superuser's (or anyone,
// in a sticky one like /tmp) swaps her folder in for the superuser's after
// the save judged the way, or races it thousands of times: the save is made
// in the folder judged, or refused as the member, and never reaches the
// other user's closed folder.
TEST(Way, AFolderSwappedAfterTheWalkLeadsTheSuperusersSaveNowhereElse)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser works as another user";
    const std::string save = "shared/Orlmark/Quietmoor/Window.cfg";
    for (const mode_t mode : {mode_t(02775), mode_t(01777)})
    {
        const SharedFolder shared(mode);
        ASSERT_TRUE(shared.Made) << std::oct << mode;
        Way::WhenWalked = SharedFolder::Swap;
        const Files::Replacement swapped = Files::ReplaceFile(save, "the superuser's");
        Way::WhenWalked = nullptr;
        EXPECT_EQ(static_cast<int>(swapped.Result), static_cast<int>(Outcome::Replaced))
            << std::oct << mode << ": " << swapped.Why;
        EXPECT_EQ(OwnerOf("shared/Mine/Quietmoor/Window.cfg"), 0u) << std::oct << mode;
        EXPECT_EQ(SharedFolder::Private(), std::vector<std::string>()) << std::oct << mode;

        std::atomic<bool> saving{true};
        std::thread racer([&saving] {
            while (saving)
                SharedFolder::Swap();
        });
        int saved = 0;
        for (int attempt = 0; attempt < 2000; ++attempt)
            saved += Files::ReplaceFile(save, "raced").Result == Outcome::Replaced;
        saving = false;
        racer.join();
        EXPECT_GT(saved, 0) << std::oct << mode;
        EXPECT_EQ(SharedFolder::Private(), std::vector<std::string>()) << std::oct << mode;
    }
}

namespace
{
// A chain of count links in the working folder, "link1" leading to "link2"
// and on, the last to "Window.cfg".
void MakeChain(int count)
{
    for (int link = 1; link <= count; ++link)
    {
        const std::string to = link == count ? "Window.cfg" : "link" + std::to_string(link + 1);
        std::filesystem::create_symlink(to, "link" + std::to_string(link));
    }
}

// What the kernel's own open (or mkdir) of path does: "done", or the
// reason it refused.
std::string KernelDoes(const char* work, const std::string& path)
{
    int done = -1;
    if (std::strcmp(work, "read") == 0)
        done = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    else if (std::strcmp(work, "save") == 0)
    {
        // A save writes what is there, or makes it.
        done = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (done < 0 && errno == ENOENT)
            done = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    }
    else
        done = mkdir(path.c_str(), 0755);
    const std::string said = done < 0 ? strerror(errno) : "done";
    if (done > 0)
        close(done);
    return said;
}

// What the file layer does with path: "done" or the reason it refused.
std::string FileLayerDoes(const char* work, const std::string& path)
{
    if (std::strcmp(work, "read") == 0)
    {
        const Files::Reading read = Files::ReadFile(path, 100);
        return read.Result == Files::Reading::Outcome::Read ? "done" : read.Why;
    }
    if (std::strcmp(work, "save") == 0)
    {
        const Files::Replacement saved = Files::ReplaceFile(path, "saved");
        return saved.Result == Outcome::Replaced ? "done" : saved.Why;
    }
    std::string why;
    return Files::MakeFolder(path, why) ? "done" : why;
}
}

// A name means to the file layer what it means to the kernel: a slash at its
// end names a folder, and a chain of 40 links is followed, the 41st not.
// Each case runs on a fresh folder, by the kernel's own call, by the file
// layer as this process and, for the superuser, by the file layer in a
// user's folder, where it walks for the user, and by the user's own run,
// which walks nothing.
TEST(Way, ANameMeansWhatItMeansToTheKernel)
{
    struct Case
    {
        const char* Work;
        const char* Path;
        int Links;
        const char* Does;
        // What is at "d/New.cfg" afterwards: a file, a folder or nothing.
        const char* Made;
    };
    const Case cases[] = {
        {"read", "d/Window.cfg/", 0, "Not a directory", "nothing"},
        {"save", "d/Window.cfg/", 0, "Not a directory", "nothing"},
        {"save", "d/New.cfg/", 0, "Is a directory", "nothing"},
        {"save", "d/New.cfg", 0, "done", "file"},
        {"folder", "d/New.cfg/", 0, "done", "folder"},
        {"folder", "d/Window.cfg/", 0, "File exists", "nothing"},
        {"read", "link1", 40, "done", "nothing"},
        {"save", "link1", 40, "done", "nothing"},
        {"read", "link1", 41, "Too many levels of symbolic links", "nothing"},
        {"save", "link1", 41, "Too many levels of symbolic links", "nothing"},
    };
    enum Doer
    {
        Kernel,
        FileLayer,
        FileLayerInAUsersFolder,
        FileLayerAsTheUser
    };
    // The group the superuser acts with for the user, who has no account;
    // the user's own run has it too.
    const struct group* unprivileged = getgrnam("nogroup");
    const gid_t group = unprivileged ? unprivileged->gr_gid : 65534;
    const char* const doers[] = {"the kernel", "the file layer", "the file layer in a user's folder",
                                 "the file layer as the user"};
    for (const Case& c : cases)
    {
        for (const Doer doer : {Kernel, FileLayer, FileLayerInAUsersFolder, FileLayerAsTheUser})
        {
            const bool usersFolder = doer == FileLayerInAUsersFolder || doer == FileLayerAsTheUser;
            if (usersFolder && geteuid() != 0)
                continue;
            const std::string name = std::string(c.Work) + " " + c.Path + " " + std::to_string(c.Links) + " by " +
                                     doers[doer];
            const Testing::TemporaryFolder folder;
            folder.WriteFile("d/Window.cfg", "old");
            folder.WriteFile("Window.cfg", "old");
            MakeChain(c.Links);
            if (usersFolder)
            {
                for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
                    ASSERT_TRUE(GiveTo(entry.path().string(), Testing::ThrowawayUser, group)) << name;
                ASSERT_TRUE(GiveTo(".", Testing::ThrowawayUser, group)) << name;
            }
            const auto asTheUser = [&c, group]() -> std::optional<std::string> {
                if (!Testing::BecomeUser(Testing::ThrowawayUser, group))
                    return std::nullopt;
                return FileLayerDoes(c.Work, c.Path);
            };
            const std::string does = doer == Kernel       ? KernelDoes(c.Work, c.Path)
                                     : doer == FileLayerAsTheUser
                                         ? Testing::RunInForkedChild(asTheUser).value_or("could not be the user")
                                         : FileLayerDoes(c.Work, c.Path);
            const char* made = std::filesystem::is_directory("d/New.cfg")      ? "folder"
                               : std::filesystem::is_regular_file("d/New.cfg") ? "file"
                                                                               : "nothing";
            EXPECT_EQ(does, c.Does) << name;
            EXPECT_STREQ(made, c.Made) << name;
            EXPECT_EQ(folder.ReadFile("d/Window.cfg"), "old") << name;
        }
    }
}
