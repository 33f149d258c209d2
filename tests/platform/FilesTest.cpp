#include "engine/platform/Files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/Process.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TemporaryFolder.h"

using VantorEngine::Platform::Files;
using Outcome = Files::Replacement::Outcome;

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

TEST(Files, StrayTemporaryFilesOfAReplaceAreRemovedWhenTheFolderIsRead)
{
    Testing::TemporaryFolder folder;
    const std::vector<std::string> kept = {"fox.json", "fox.json.tmp", "notes.tmp-1", "x.tmp-a1B2c!"};
    for (const char* name : {"fox.json", "fox.json.tmp-a1B2c3", "fox.json.tmp", "notes.tmp-1", "x.tmp-a1B2c!",
                             "Window.cfg.tmp-Zz9999"})
        folder.WriteFile(std::string("meshes/") + name, "{");
    EXPECT_EQ(Files::ListFiles("meshes/"), kept);
    std::filesystem::current_path("meshes");
    EXPECT_EQ(FolderEntries(), kept) << "the strays are gone, not only passed over";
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
        EXPECT_EQ(Files::ReplaceFile("fox.json", c.New).Result, Outcome::Replaced) << c.New;
        EXPECT_EQ(folder.ReadFile("fox.json"), c.New);
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"fox.json"}) << c.New;
    }
}

TEST(Files, AReplaceRemovesTheStraysOfEarlierOnesOfTheSameFile)
{
    Testing::TemporaryFolder folder;
    for (const char* name : {"fox.json.tmp-a1B2c3", "fox.json.tmp-Zz9999", "wisp.json.tmp-a1B2c3", "fox.json.tmp-1"})
        folder.WriteFile(name, "{");
    ASSERT_EQ(Files::ReplaceFile("fox.json", "{}").Result, Outcome::Replaced);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"fox.json", "fox.json.tmp-1", "wisp.json.tmp-a1B2c3"}));
}

TEST(Files, AReplacedFileKeepsItsPermissions)
{
    Testing::TemporaryFolder folder;
    folder.WriteFile("Window.cfg", "old");
    const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read;
    std::filesystem::permissions("Window.cfg", mode);
    ASSERT_EQ(Files::ReplaceFile("Window.cfg", "new").Result, Outcome::Replaced);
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
            EXPECT_EQ(Files::ReplaceFile(c.Path, large).Result, Outcome::Failed) << c.Why;
        }
        EXPECT_EQ(folder.ReadFile("fox.json"), "old fox") << c.Why;
        EXPECT_EQ(folder.ReadFile("folder/inside"), "kept") << c.Why;
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"folder", "fox.json"})) << c.Why;
    }
}

TEST(Files, AReplaceThroughALinkWritesTheFileItLeadsTo)
{
    Testing::TemporaryFolder folder;
    folder.WriteFile("settings/Window.cfg", "old");
    folder.WriteFile("save/.keep", "");
    // A relative link, read from the link's own folder, then an absolute one.
    std::filesystem::create_symlink("../settings/Window.cfg", "save/Window.cfg");
    std::filesystem::create_symlink(std::filesystem::absolute("save/Window.cfg"), "Window.cfg");

    ASSERT_EQ(Files::ReplaceFile("Window.cfg", "new").Result, Outcome::Replaced);
    EXPECT_TRUE(std::filesystem::is_symlink("Window.cfg"));
    EXPECT_TRUE(std::filesystem::is_symlink("save/Window.cfg"));
    EXPECT_EQ(folder.ReadFile("settings/Window.cfg"), "new");
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"Window.cfg", "save", "settings"}));

    // A link to a file not yet made makes it; a loop of links writes nothing.
    std::filesystem::create_symlink("settings/made.cfg", "made.cfg");
    ASSERT_EQ(Files::ReplaceFile("made.cfg", "made").Result, Outcome::Replaced);
    EXPECT_EQ(folder.ReadFile("settings/made.cfg"), "made");
    std::filesystem::create_symlink("loop.cfg", "loop.cfg");
    EXPECT_EQ(Files::ReplaceFile("loop.cfg", "never").Result, Outcome::Failed);
    EXPECT_TRUE(std::filesystem::is_symlink("loop.cfg"));
}

TEST(Files, AReadOnlyFileIsNotWritten)
{
    Testing::TemporaryFolder folder;
    folder.WriteFile("Window.cfg", "old");
    std::filesystem::permissions("Window.cfg", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_EQ(Files::ReplaceFile("Window.cfg", "new").Result, Outcome::NotWritable);
    EXPECT_EQ(folder.ReadFile("Window.cfg"), "old");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Window.cfg"});
}

// Where no new file can take the old one's name, or should not, the old
// file is overwritten where it lies: a folder closed to new files, and a
// file with other hard links, whose other names would keep the old text.
TEST(Files, WhereNoNewFileCanTakeItsPlaceTheFileIsWrittenInPlace)
{
    {
        Testing::TemporaryFolder folder;
        folder.WriteFile("save/Window.cfg", "a much longer old text");
        std::filesystem::permissions("save", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        const Files::Replacement replacement = Files::ReplaceFile("save/Window.cfg", "new");
        std::filesystem::permissions("save", std::filesystem::perms::owner_all);
        EXPECT_EQ(replacement.Result, Outcome::WrittenInPlace);
        EXPECT_EQ(replacement.Why, "its folder takes no new file");
        EXPECT_EQ(folder.ReadFile("save/Window.cfg"), "new");
        EXPECT_EQ(Files::ListFiles("save"), std::vector<std::string>{"Window.cfg"});
    }
    {
        Testing::TemporaryFolder folder;
        folder.WriteFile("Window.cfg", "old");
        std::filesystem::create_hard_link("Window.cfg", "Backup.cfg");
        const Files::Replacement replacement = Files::ReplaceFile("Window.cfg", "new");
        EXPECT_EQ(replacement.Result, Outcome::WrittenInPlace);
        EXPECT_EQ(folder.ReadFile("Backup.cfg"), "new");
        EXPECT_EQ(std::filesystem::hard_link_count("Window.cfg"), 2u);
    }
}

// Under a file-size limit the system ends a program that writes past it
// with SIGXFSZ unless the signal is ignored. The replace runs in a child,
// so the test sees the status a player's shell would.
TEST(Files, ASizeLimitFailsTheReplaceInsteadOfEndingTheProgram)
{
    // Once through a temporary file, once in place.
    for (const bool hardLinked : {false, true})
    {
        Testing::TemporaryFolder folder;
        folder.WriteFile("Window.cfg", "old");
        std::vector<std::string> entries = {"Window.cfg"};
        if (hardLinked)
        {
            std::filesystem::create_hard_link("Window.cfg", "Linked.cfg");
            entries.insert(entries.begin(), "Linked.cfg");
        }
        const pid_t child = fork();
        if (child == 0)
        {
            const rlimit limit{100, 100};
            setrlimit(RLIMIT_FSIZE, &limit);
            const bool failed = Files::ReplaceFile("Window.cfg", std::string(4096, 'n')).Result == Outcome::Failed;
            _exit(failed ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << hardLinked << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << hardLinked;
        EXPECT_EQ(folder.ReadFile("Window.cfg"), "old") << hardLinked;
        EXPECT_EQ(FolderEntries(), entries) << hardLinked;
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
