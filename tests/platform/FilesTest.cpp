#include "engine/platform/Files.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/platform/Process.h"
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
