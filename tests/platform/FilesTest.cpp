#include "engine/platform/Files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "engine/platform/Process.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TemporaryFolder.h"

using VantorEngine::Platform::Files;

TEST(Files, ListsOnlyFilesSortedByName)
{
    Testing::TemporaryFolder folder;
    folder.WriteFile("assets/b.png", "b");
    folder.WriteFile("assets/a.png", "a");
    folder.WriteFile("assets/sub/c.png", "c");

    EXPECT_EQ(Files::ListFiles("assets/"), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(Files::ListFiles("assets"), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(Files::ListFiles("missing/").empty());
}

TEST(Files, ExistsAndMakeFolder)
{
    Testing::TemporaryFolder folder;
    EXPECT_FALSE(Files::Exists("made"));
    EXPECT_TRUE(Files::MakeFolder("made"));
    EXPECT_TRUE(Files::Exists("made"));
    EXPECT_TRUE(Files::IsFolder("made"));
    EXPECT_FALSE(Files::MakeFolder("made"));
}

namespace
{
// Every name in the working folder, files and folders, sorted.
std::vector<std::string> FolderEntries()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
}

TEST(Files, StrayTemporaryFilesOfAReplaceAreNotListed)
{
    Testing::TemporaryFolder folder;
    for (const char* name : {"fox.json", "fox.json.tmp-a1B2c3", "fox.json.tmp", "notes.tmp-1", "x.tmp-a1B2c!"})
        folder.WriteFile(std::string("meshes/") + name, "{");
    EXPECT_EQ(Files::ListFiles("meshes/"),
              (std::vector<std::string>{"fox.json", "fox.json.tmp", "notes.tmp-1", "x.tmp-a1B2c!"}));
}

TEST(Files, ReplaceFileLeavesOnlyTheNewContents)
{
    struct Case
    {
        std::optional<std::string> Old;
        std::string New;
    };
    const Case cases[] = {{std::nullopt, "first"}, {"a longer old text", "short"}, {"old", ""}, {"", "grown"}};
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        if (c.Old)
            folder.WriteFile("fox.json", *c.Old);
        EXPECT_TRUE(Files::ReplaceFile("fox.json", c.New)) << c.New;
        EXPECT_EQ(folder.ReadFile("fox.json"), c.New);
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"fox.json"}) << c.New;
    }
}

TEST(Files, AReplaceRemovesTheStraysOfEarlierOnesOfTheSameFile)
{
    Testing::TemporaryFolder folder;
    for (const char* name : {"fox.json.tmp-a1B2c3", "fox.json.tmp-Zz9999", "wisp.json.tmp-a1B2c3", "fox.json.tmp-1"})
        folder.WriteFile(name, "{");
    ASSERT_TRUE(Files::ReplaceFile("fox.json", "{}"));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"fox.json", "fox.json.tmp-1", "wisp.json.tmp-a1B2c3"}));
}

TEST(Files, AReplacedFileKeepsItsPermissions)
{
    Testing::TemporaryFolder folder;
    folder.WriteFile("Window.cfg", "old");
    const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read;
    std::filesystem::permissions("Window.cfg", mode);
    ASSERT_TRUE(Files::ReplaceFile("Window.cfg", "new"));
    EXPECT_EQ(std::filesystem::status("Window.cfg").permissions(), mode);
}

TEST(Files, AReplaceThatFailsKeepsTheOldFileAndNoTemporaryOne)
{
    struct Case
    {
        const char* Why;
        std::string Path;
        std::size_t SizeLimit;
    };
    const std::string large(4096, 'n');
    const Case cases[] = {
        {"the disk fills up halfway", "fox.json", 1000},
        {"the name is a folder's", "folder", 0},
        {"the folder is missing", "missing/fox.json", 0},
    };
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        folder.WriteFile("fox.json", "old fox");
        folder.WriteFile("folder/inside", "kept");
        {
            std::optional<Testing::FileSizeLimit> limit;
            if (c.SizeLimit)
                limit.emplace(c.SizeLimit);
            EXPECT_FALSE(Files::ReplaceFile(c.Path, large)) << c.Why;
        }
        EXPECT_EQ(folder.ReadFile("fox.json"), "old fox") << c.Why;
        EXPECT_EQ(folder.ReadFile("folder/inside"), "kept") << c.Why;
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"folder", "fox.json"})) << c.Why;
    }
}

TEST(Files, UserProfileFallsBackToHome)
{
    const Testing::ScopedVariable home("HOME", "/home/fox");
    {
        const Testing::ScopedVariable profile("USERPROFILE", std::nullopt);
        EXPECT_EQ(Files::UserProfile(), "/home/fox");
    }
    const Testing::ScopedVariable profile("USERPROFILE", "/profiles/fox");
    EXPECT_EQ(Files::UserProfile(), "/profiles/fox");
}

TEST(Process, RunsAChildWithoutAShell)
{
    using VantorEngine::Platform::Process;
    EXPECT_TRUE(Process::RunAndWait("/bin/true", {}));
    // The argument reaches the child as one word: no shell splits or expands it.
    Testing::TemporaryFolder folder;
    EXPECT_TRUE(Process::RunAndWait("/usr/bin/touch", {"a file; rm -rf x"}));
    EXPECT_TRUE(Files::Exists("a file; rm -rf x"));
    EXPECT_FALSE(Process::RunAndWait("./no-such-program", {}));
}
