#include "engine/modules/FileSystem.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/modules/AssetType.h"
#include "tests/graphics/AssetTesting.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/ScopedVariable.h"

namespace VantorEngine::Modules
{
static bool operator==(const Asset& a, const Asset& b)
{
    return a.Type == b.Type && a.File == b.File;
}
}

namespace
{
using VantorEngine::Modules::Asset;
using VantorEngine::Modules::FileSystem;
namespace Types = VantorEngine::Modules;

class FileSystemTest : public ::testing::Test
{
protected:
    // Only images/ and fonts/, each with a file and a sub-folder.
    FileSystemTest()
    {
        Folder.WriteFile("images/b.png", "");
        Folder.WriteFile("images/a.png", "");
        Folder.WriteFile("images/nested/c.png", "");
        Folder.WriteFile("fonts/f.fnt", "");
    }

    // Makes home/, home/Documents/ and the folders named folders of the
    // throwaway user, as the home HOME names under sudo, in a folder anyone
    // may pass through. False when one could not be given to the user.
    static bool MakeUsersHome(std::vector<std::string> folders = {})
    {
        folders.insert(folders.begin(), {"home", "home/Documents"});
        std::filesystem::permissions(".", std::filesystem::perms::all);
        bool given = true;
        for (const std::string& folder : folders)
        {
            std::filesystem::create_directories(folder);
            given = given && chown(folder.c_str(), Testing::ThrowawayUser, Testing::ThrowawayGroup) == 0;
        }
        return given;
    }

    Testing::AssetFolder Assets;
    Testing::TemporaryFolder& Folder = Assets.Folder;
};

TEST_F(FileSystemTest, RecordsOnlyTheFoldersThatExist)
{
    const FileSystem files;
    EXPECT_EQ(files.GetPath(Types::Images), "images/");
    EXPECT_EQ(files.GetPath(Types::Fonts), "fonts/");
    for (int missing : std::initializer_list<int>{Types::Levels, Types::Blueprints, Types::Sounds, Types::Meshes, Types::Animations, 9})
        EXPECT_EQ(files.GetPath(missing), "") << missing;
    const std::vector<Asset> expected = {{5, "a.png"}, {5, "b.png"}, {6, "f.fnt"}};
    EXPECT_EQ(files.GetAllAssets(), expected);
}

TEST_F(FileSystemTest, SaveFolderWithoutDocumentsIsRelative)
{
    const FileSystem files;
    EXPECT_EQ(files.GetPath(Types::Documents), "");
    EXPECT_EQ(files.GetPath(Types::Save), "Orlmark/Quietmoor/");
    EXPECT_TRUE(std::filesystem::is_directory("Orlmark/Quietmoor"));
}

TEST_F(FileSystemTest, SaveFolderIsMadeInsideDocuments)
{
    std::filesystem::create_directories("profile/Documents");
    const std::string documents = Folder.Path() + "/profile/Documents/";
    const FileSystem files;
    EXPECT_EQ(files.GetPath(Types::Documents), documents);
    EXPECT_EQ(files.GetPath(Types::Save), documents + "Orlmark/Quietmoor/");
    EXPECT_TRUE(std::filesystem::is_directory(documents + "Orlmark/Quietmoor"));
    EXPECT_FALSE(std::filesystem::exists("Orlmark"));
}

// The saves into a save folder that could not be made can only say it is
// missing: the start says why it is.
TEST_F(FileSystemTest, ASaveFolderThatCannotBeMadeIsNamed)
{
    Folder.WriteFile("profile/Documents/Orlmark", "a file in the way");
    Testing::CapturedOutput output;
    const FileSystem files;
    EXPECT_EQ(output.Lines(), std::vector<std::string>{"Could not make folder " + Folder.Path() +
                                                       "/profile/Documents/Orlmark/: File exists"});
}

TEST_F(FileSystemTest, AssetListReplacesFolders)
{
    struct Case
    {
        const char* Assets;
        int Type;
        const char* Expected;
    };
    const Case cases[] = {
        {R"([{"Type": 5, "File": "elsewhere/"}])", Types::Images, "elsewhere/"},
        {R"([{"Type": 6, "File": "one/"}, {"Type": 6, "File": "two/"}])", Types::Fonts, "two/"},
        {R"([{"Type": 6}])", Types::Fonts, ""},
        {R"([{"Type": 3, "File": "shapes/"}])", Types::Meshes, "shapes/"},
        {R"([{"Type": 8, "File": "saves/"}])", Types::Save, "saves/"},
    };
    for (const Case& c : cases)
    {
        Folder.WriteFile("Game.json", std::string(R"({"Assets": )") + c.Assets + "}");
        FileSystem files;
        files.AddPaths("Game.json");
        EXPECT_EQ(files.GetPath(c.Type), c.Expected) << c.Assets;
    }
}

TEST_F(FileSystemTest, ExtraTypesAreListedAfterTheKnownOnes)
{
    Folder.WriteFile("extra/z.txt", "");
    Folder.WriteFile("Game.json", R"({"Assets": [{"Type": 9, "File": "extra/"}]})");
    const FileSystem files("Game.json");
    EXPECT_EQ(files.GetAllAssets().back(), (Asset{9, "z.txt"}));
    EXPECT_EQ(files.GetAllAssets().size(), 4u);
}

TEST_F(FileSystemTest, MissingAssetListIsEmpty)
{
    Testing::CapturedOutput output;
    EXPECT_TRUE(FileSystem::ReadAssetList("Missing.json").empty());
    EXPECT_TRUE(output.Contains("File not found: Missing.json"));
}

// The tools and the mesh editor save into the asset folders too: a save
// under way there, or one killed midway, is never loaded as an asset.
TEST_F(FileSystemTest, TemporaryFilesOfSavesInTheAssetFoldersAreNoAssets)
{
    Folder.WriteFile("meshes/Platform.json", "{}");
    Folder.WriteFile("meshes/Platform.json.tmp-quietmoor-99998-Zz9yXw", "{\"Ver");
    Folder.WriteFile("fonts/f.fnt.tmp-quietmoor-" + std::to_string(getpid()) + "-a1B2c3", "");
    const FileSystem files;
    EXPECT_EQ(files.GetFilesOfType(Types::Meshes), std::vector<std::string>{"Platform.json"});
    const std::vector<Asset> expected = {{3, "Platform.json"}, {5, "a.png"}, {5, "b.png"}, {6, "f.fnt"}};
    EXPECT_EQ(files.GetAllAssets(), expected);
    EXPECT_TRUE(std::filesystem::exists("meshes/Platform.json.tmp-quietmoor-99998-Zz9yXw")) << "nor removed";
}

TEST_F(FileSystemTest, ListFilesSkipsFolders)
{
    EXPECT_EQ(FileSystem::ListFiles("images/"), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(FileSystem::ListFiles("nowhere/").empty());
}

// Only the save folder is swept, and only of the temporary files of saves
// whose process has ended: a user's look-alike names stay.
TEST_F(FileSystemTest, TheSaveFolderLosesTheStraysOfKilledSavesAtStart)
{
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    waitpid(ended, nullptr, 0);
    const std::string stray = "Window.cfg.tmp-quietmoor-" + std::to_string(ended) + "-a1B2c3";
    const std::vector<std::string> kept = {"Orlmark/Quietmoor/Window.cfg", "Orlmark/Quietmoor/notes.tmp-backup",
                                           "levels/Moor.json.tmp-xY34zW", "levels/" + stray};
    for (const std::string& path : kept)
        Folder.WriteFile(path, "kept");
    Folder.WriteFile("Orlmark/Quietmoor/" + stray, "");
    const FileSystem files;
    for (const std::string& path : kept)
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_FALSE(std::filesystem::exists("Orlmark/Quietmoor/" + stray));
}

// Every way a save can end says so in one line, but a whole replace.
TEST_F(FileSystemTest, WritingAFileSaysHowItWentUnlessItWentAsPlanned)
{
    Folder.WriteFile("plain.cfg", "old");
    Folder.WriteFile("readonly.cfg", "old");
    std::filesystem::permissions("readonly.cfg", std::filesystem::perms::owner_read);
    Folder.WriteFile("linked.cfg", "old");
    std::filesystem::create_hard_link("linked.cfg", "other.cfg");
    ASSERT_EQ(mkfifo("pipe.cfg", 0600), 0);
    struct Case
    {
        const char* Path;
        bool Written;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"plain.cfg", true, {}},
        {"readonly.cfg", false, {"Did not write readonly.cfg: the file is read-only"}},
        {"linked.cfg", true,
         {"Wrote linked.cfg in place: it has other hard links, which a new file would leave behind"}},
        {"missing/x.cfg", false, {"Could not write file: missing/x.cfg: No such file or directory"}},
        {"pipe.cfg", false, {"Did not write pipe.cfg: not a regular file but a pipe"}},
    };
    for (const Case& c : cases)
    {
        Testing::CapturedOutput output;
        EXPECT_EQ(FileSystem::WriteFile(c.Path, "new"), c.Written) << c.Path;
        EXPECT_EQ(output.Lines(), c.Lines) << c.Path;
    }
}

// The first start under sudo keeping HOME runs as the superuser in the
// user's Documents: what it makes there is the user's, so the user's own
// next start reads and saves as before. The throwaway user has no account:
// what is made for it has the system's unprivileged group, which its own
// save may not give a new file, so that save is made in place, and says so.
TEST_F(FileSystemTest, WhatTheSuperuserMakesInAUsersDocumentsIsTheUsers)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser makes files for another user";
    const uid_t user = Testing::ThrowawayUser;
    const struct group* unprivileged = getgrnam("nogroup");
    const gid_t group = unprivileged ? unprivileged->gr_gid : 65534;
    ASSERT_TRUE(MakeUsersHome());
    const Testing::ScopedVariable home("HOME", Folder.Path() + "/home");
    const Testing::ScopedVariable profile("USERPROFILE", std::nullopt);
    const std::string documents = Folder.Path() + "/home/Documents/";
    {
        const FileSystem files;
        ASSERT_TRUE(FileSystem::WriteFile(files.GetPath(Types::Save) + "Window.cfg", "the superuser's"));
    }
    for (const char* made : {"Orlmark", "Orlmark/Quietmoor", "Orlmark/Quietmoor/Window.cfg"})
    {
        struct stat info{};
        ASSERT_EQ(stat((documents + made).c_str(), &info), 0) << made;
        EXPECT_EQ(info.st_uid, user) << made;
        EXPECT_EQ(info.st_gid, group) << made;
    }
    const std::optional<std::string> printed = Testing::RunInForkedChild([]() -> std::optional<std::string> {
        if (!Testing::BecomeUser(Testing::ThrowawayUser, Testing::ThrowawayGroup))
            return std::nullopt;
        Testing::CapturedOutput output;
        const FileSystem files;
        const std::string path = files.GetPath(Types::Save) + "Window.cfg";
        const bool read = FileSystem::ReadFile(path, 100) == "the superuser's";
        const bool saved = FileSystem::WriteFile(path, "the user's");
        return output.Text() + (read ? "" : "not read ") + (saved ? "" : "not saved");
    });
    EXPECT_EQ(printed, "Wrote " + documents +
                           "Orlmark/Quietmoor/Window.cfg in place: a new file could not keep its owner and group: "
                           "Operation not permitted\n")
        << "the user's next start reads and saves";
    EXPECT_EQ(Folder.ReadFile("home/Documents/Orlmark/Quietmoor/Window.cfg"), "the user's");
}

// The superuser's start follows the user's link Orlmark in the user's
// Documents as the user: a root-only folder it leads to gains nothing, and
// the start and the save each say why in a line, as the user's own would.
TEST_F(FileSystemTest, TheSuperuserFollowsAUsersFolderLinkOnlyWhereTheUserMayWrite)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser makes files for another user";
    const uid_t user = Testing::ThrowawayUser;
    ASSERT_TRUE(MakeUsersHome({"home/games"}));
    std::filesystem::create_directory("vault");
    std::filesystem::permissions("vault", std::filesystem::perms::owner_all);
    const Testing::ScopedVariable home("HOME", Folder.Path() + "/home");
    const Testing::ScopedVariable profile("USERPROFILE", std::nullopt);
    const std::string orlmark = Folder.Path() + "/home/Documents/Orlmark";
    const std::string why = "Permission denied, as uid " + std::to_string(user) + " (no account)";
    struct Case
    {
        const char* Target;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"vault",
         {"Could not make folder " + orlmark + "/Quietmoor/: " + why,
          "Did not write " + orlmark + "/Quietmoor/Window.cfg: " + why}},
        {"home/games", {}},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove(orlmark);
        std::filesystem::create_symlink(Folder.Path() + "/" + c.Target, orlmark);
        ASSERT_EQ(lchown(orlmark.c_str(), user, Testing::ThrowawayGroup), 0);
        Testing::CapturedOutput output;
        const FileSystem files;
        FileSystem::WriteFile(files.GetPath(Types::Save) + "Window.cfg", "the superuser's");
        EXPECT_EQ(output.Lines(), c.Lines) << c.Target;
    }
    EXPECT_TRUE(std::filesystem::is_empty("vault"));
    EXPECT_EQ(Folder.ReadFile("home/games/Quietmoor/Window.cfg"), "the superuser's");
    struct stat info{};
    ASSERT_EQ(stat("home/games/Quietmoor/Window.cfg", &info), 0);
    EXPECT_EQ(info.st_uid, user);
}

// The superuser started with its own profile, which has no Documents, from
// a user's copy of the game saves in the working folder as that user: what
// it makes is the user's, of no group of the superuser's (a user without an
// account whose folder is of the superuser's group gets the system's
// unprivileged one), and a link the user planted there leads nowhere the
// user may not write, each said in a line.
TEST_F(FileSystemTest, TheSuperuserSavesInAUsersWorkingFolderAsThatUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser makes files for another user";
    const struct group* unprivileged = getgrnam("nogroup");
    const gid_t nogroup = unprivileged ? unprivileged->gr_gid : 65534;
    const uid_t user = Testing::ThrowawayUser;
    const gid_t group = Testing::ThrowawayGroup;
    const uid_t stranger = user + 1313;
    std::filesystem::permissions(".", std::filesystem::perms::all);
    std::filesystem::create_directories("profile");
    std::filesystem::create_directories("vault");
    Folder.WriteFile("secret.cfg", "the superuser's");
    ASSERT_EQ(chmod("secret.cfg", 0600), 0);
    Folder.WriteFile("shared.cfg", "the superuser's");
    ASSERT_EQ(chmod("shared.cfg", 0660), 0);
    const Testing::ScopedVariable home("HOME", Folder.Path() + "/profile");
    const Testing::ScopedVariable profile("USERPROFILE", std::nullopt);
    const std::string save = "Orlmark/Quietmoor/Window.cfg";
    struct Case
    {
        const char* Name;
        uid_t User;
        gid_t FolderGroup;
        // Where a link the user planted at the save leads, if one is there.
        const char* Link;
        std::vector<std::string> Lines;
        gid_t MadeGroup;
    };
    const std::string belongs = "Did not write " + save + ": it belongs to another user (root), as ";
    // Neither user has an account: each acts with the unprivileged group.
    const std::string asUser = "uid " + std::to_string(user) + " (no account)";
    const std::string asStranger = "uid " + std::to_string(stranger) + " (no account)";
    const Case cases[] = {
        {"a user's copy", user, group, nullptr, {}, nogroup},
        {"a copy of a user without an account, of the superuser's group", stranger, 0, nullptr, {}, nogroup},
        {"a link to a file only the superuser may write", user, group, "secret.cfg", {belongs + asUser}, nogroup},
        {"a link to a file the superuser's group may write", stranger, 0, "shared.cfg", {belongs + asStranger},
         nogroup},
        {"a link to a file not yet made in a folder of the superuser's", user, group, "vault/new.cfg",
         {"Did not write " + save + ": Permission denied, as " + asUser}, nogroup},
    };
    for (const Case& c : cases)
    {
        const Testing::TemporaryFolder copy;
        ASSERT_EQ(chown(".", c.User, c.FolderGroup), 0) << c.Name;
        if (c.Link)
        {
            std::filesystem::create_directories("Orlmark/Quietmoor");
            std::filesystem::create_symlink(Folder.Path() + "/" + c.Link, save);
            for (const char* users : {"Orlmark", "Orlmark/Quietmoor", save.c_str()})
                ASSERT_EQ(lchown(users, c.User, c.FolderGroup), 0) << c.Name;
        }
        Testing::CapturedOutput output;
        const FileSystem files;
        FileSystem::WriteFile(files.GetPath(Types::Save) + "Window.cfg", "the settings");
        EXPECT_EQ(output.Lines(), c.Lines) << c.Name;
        for (const std::string& made : {std::string("Orlmark"), std::string("Orlmark/Quietmoor"), save})
        {
            struct stat info{};
            ASSERT_EQ(lstat(made.c_str(), &info), 0) << c.Name << ": " << made;
            EXPECT_EQ(info.st_uid, c.User) << c.Name << ": " << made;
            EXPECT_EQ(info.st_gid, c.Link ? c.FolderGroup : c.MadeGroup) << c.Name << ": " << made;
        }
        EXPECT_EQ(c.Link ? "" : copy.ReadFile(save), c.Link ? "" : "the settings") << c.Name;
    }
    EXPECT_EQ(Folder.ReadFile("secret.cfg"), "the superuser's");
    EXPECT_EQ(Folder.ReadFile("shared.cfg"), "the superuser's");
    EXPECT_TRUE(std::filesystem::is_empty("vault"));
}

// The superuser's own copy of the game, a folder only it may change, placed
// in a user's home and started there as the working folder: what it makes
// is its own, as it saves where only it could have put the game, and
// nothing is said. A save through the full name, past the user's home, is
// the user's to judge, and its line says whom it was done as.
TEST_F(FileSystemTest, TheSuperusersCopyInAUsersHomeSavesAsTheSuperuser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser makes files for another user";
    ASSERT_TRUE(MakeUsersHome());
    std::filesystem::create_directories("profile");
    std::filesystem::create_directories("home/game");
    const Testing::ScopedVariable home("HOME", Folder.Path() + "/profile");
    const Testing::ScopedVariable profile("USERPROFILE", std::nullopt);
    ASSERT_EQ(chdir("home/game"), 0);
    Testing::CapturedOutput output;
    {
        const FileSystem files;
        EXPECT_TRUE(FileSystem::WriteFile(files.GetPath(Types::Save) + "Window.cfg", "the superuser's"));
    }
    const std::string full = Folder.Path() + "/home/game/Orlmark/Quietmoor/Window.cfg";
    EXPECT_FALSE(FileSystem::WriteFile(full, "the user's"));
    ASSERT_EQ(chdir(Folder.Path().c_str()), 0);
    for (const char* made :
         {"home/game/Orlmark", "home/game/Orlmark/Quietmoor", "home/game/Orlmark/Quietmoor/Window.cfg"})
    {
        struct stat info{};
        ASSERT_EQ(stat(made, &info), 0) << made;
        EXPECT_EQ(info.st_uid, 0u) << made;
    }
    EXPECT_EQ(Folder.ReadFile("home/game/Orlmark/Quietmoor/Window.cfg"), "the superuser's");
    EXPECT_EQ(output.Lines(), std::vector<std::string>{"Did not write " + full +
                                                       ": it belongs to another user (root), as uid " +
                                                       std::to_string(Testing::ThrowawayUser) + " (no account)"});
}

// Makes this process the superuser of a user namespace of its own, which
// knows no other user: files of others show as owned by the overflow user,
// and no file can be given to anyone else. False where none may be made.
bool InUserNamespaceOfItsOwn()
{
    if (unshare(CLONE_NEWUSER) != 0)
        return false;
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream users("/proc/self/uid_map");
    std::ofstream groups("/proc/self/gid_map");
    return static_cast<bool>(users << "0 0 1" << std::flush) && static_cast<bool>(groups << "0 0 1" << std::flush);
}

// Where the superuser cannot take the identity of the user whose home it
// starts in, as in a user namespace that knows no other user, it makes
// nothing of its own there: the start and the save say why, each once.
TEST_F(FileSystemTest, TheSuperuserMakesNothingInAHomeWhoseUserItCannotBe)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser makes files for another user";
    ASSERT_TRUE(MakeUsersHome());
    // Open to anyone, so only the identity stands in the way.
    for (const char* shared : {"home", "home/Documents"})
        std::filesystem::permissions(shared, std::filesystem::perms::all);
    const Testing::ScopedVariable home("HOME", Folder.Path() + "/home");
    const Testing::ScopedVariable profile("USERPROFILE", std::nullopt);
    const std::optional<std::string> printed = Testing::RunInForkedChild([]() -> std::optional<std::string> {
        if (!InUserNamespaceOfItsOwn())
            return std::nullopt;
        Testing::CapturedOutput output;
        const FileSystem files;
        const bool saved = FileSystem::WriteFile(files.GetPath(Types::Save) + "Window.cfg", "the superuser's");
        return output.Text() + (saved ? "" : "not saved");
    });
    if (!printed)
        GTEST_SKIP() << "no user namespace may be made here";
    const passwd* overflow = getpwuid(65534);
    const std::string stranger = overflow ? overflow->pw_name : "user 65534";
    const std::string why = "the superuser could not act as " + stranger + ", whose folder it is: Operation not permitted";
    const std::string documents = Folder.Path() + "/home/Documents/";
    EXPECT_EQ(*printed, "Could not make folder " + documents + "Orlmark/: " + why + "\nCould not write file: " + documents +
                            "Orlmark/Quietmoor/Window.cfg: " + why + "\nnot saved");
    EXPECT_TRUE(std::filesystem::is_empty("home/Documents"));
}
}
