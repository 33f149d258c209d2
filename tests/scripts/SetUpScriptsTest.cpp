#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "tests/support/ForkedChild.h"
#include "tests/support/Owners.h"
#include "tests/support/TemporaryFolder.h"

// The superuser running the README's set-up scripts in a clone of another
// user's: only the package install runs as root; the build, the tests, the
// benchmarks and the game run as the clone's owner, and the clone stays all
// hers. The clone is a small stand-in project with the real scripts, whose
// install, build targets and test only write down who ran them, so the
// scripts' whole runs take seconds.

namespace fs = std::filesystem;

namespace
{
const char* const Scripts[] = {"as-owner.sh", "test.sh", "bench.sh", "play.sh", "drawn-frames.sh", "level-frames.sh"};

// The game, the benchmarks and the build's one test: each writes down who
// ran it, with which home and cache folder. As the game it stays up until
// the level-measuring script ends it.
constexpr const char* StandIn = R"sh(#!/bin/sh
echo "$(basename "$0") $(id -u) $HOME ${XDG_CACHE_HOME:-none}" >>"$RUNS"
if [ "${1:-}" = -level ]; then exec sleep 600; fi
)sh";

// The package install, which must run as root.
constexpr const char* Install = R"sh(echo "install $(id -u)" >>"$RUNS"
)sh";

constexpr const char* Project = R"cmake(cmake_minimum_required(VERSION 3.13)
project(StandIn NONE)
add_custom_target(quietmoor ALL
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/stand-in.sh ${CMAKE_BINARY_DIR}/quietmoor)
add_custom_target(quietmoor_benchmarks ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bench
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/stand-in.sh ${CMAKE_BINARY_DIR}/bench/quietmoor_benchmarks)
enable_testing()
add_test(NAME stand-in COMMAND ${CMAKE_SOURCE_DIR}/stand-in.sh)
)cmake";

void Write(const fs::path& path, const std::string& text, fs::perms mode)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, mode);
}

// A clone of the stand-in project in folder, all of owner's.
fs::path MakeClone(const fs::path& folder, uid_t owner, gid_t group)
{
    const fs::path clone = folder / "clone";
    const fs::perms runnable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec;
    const fs::perms readable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read;
    fs::create_directories(clone / "scripts");
    for (const char* script : Scripts)
        fs::copy_file(fs::path(QUIETMOOR_SOURCE_DIR) / "scripts" / script, clone / "scripts" / script);
    Write(clone / "scripts/install-dependencies.sh", Install, readable);
    Write(clone / "stand-in.sh", StandIn, runnable);
    Write(clone / "CMakeLists.txt", Project, readable);
    Write(clone / "assets/Game.json", "{}", readable);
    Write(clone / "bench/levels/Empty.json", "{}", readable);
    Write(clone / "runs.log", "", readable);
    EXPECT_EQ(lchown(clone.c_str(), owner, group), 0);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(clone))
        EXPECT_EQ(lchown(entry.path().c_str(), owner, group), 0) << entry.path();
    return clone;
}

std::string Text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}

TEST(SetUpScriptsTest, TheSuperuserBuildsTestsMeasuresAndPlaysAsTheClonesOwner)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "Only the superuser runs the set-up scripts in another user's clone";
    struct Case
    {
        std::string Name;
        uid_t Owner;
        gid_t Group;
        // The home the scripts' work runs with, and whether it keeps root's
        // cache folder.
        std::string Home;
        bool KeepsRootsCache;
    };
    const char* rootsHome = std::getenv("HOME");
    std::vector<Case> cases = {
        {"the superuser's own clone, as always", 0, 0, rootsHome ? rootsHome : "", true},
        {"a clone of a user without an account", Testing::ThrowawayUser, Testing::ThrowawayGroup, "/nonexistent",
         false},
    };
    if (const struct passwd* nobody = getpwnam("nobody"))
        cases.push_back({"a clone of an account's", nobody->pw_uid, nobody->pw_gid, nobody->pw_dir, false});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const Testing::TemporaryFolder folder;
        // The owner must reach her clone.
        fs::permissions(folder.Path(), fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
        const fs::path clone = MakeClone(folder.Path(), c.Owner, c.Group);
        for (const char* script : {"test.sh", "bench.sh", "play.sh"})
        {
            // One round of each measurement, none of them waited for; root's
            // cache folder is the test's own.
            const std::string log = folder.Path() + "/" + script + ".log";
            const std::string command = "cd '" + clone.string() + "' && RUNS='" + (clone / "runs.log").string() +
                                        "' XDG_CACHE_HOME='" + folder.Path() +
                                        "' ROUNDS=1 WARMUP=0 MEASURE=0 sh scripts/" + script + " >'" + log +
                                        "' 2>&1 </dev/null";
            EXPECT_EQ(std::system(command.c_str()), 0) << script << " ended badly:\n" << Text(log);
        }

        EXPECT_EQ(Testing::EntriesNotOwnedBy(clone.string(), c.Owner), std::vector<std::string>{});
        // Each script installs as root first; every program run is the
        // owner's.
        std::istringstream runs(Text(clone / "runs.log"));
        std::set<std::string> programs;
        int installs = 0;
        for (std::string program, user, place; runs >> program >> user && std::getline(runs, place);)
        {
            if (program == "install")
            {
                ++installs;
                EXPECT_EQ(user, "0");
                continue;
            }
            programs.insert(program);
            EXPECT_EQ(user + place, std::to_string(c.Owner) + " " + c.Home + " " +
                                       (c.KeepsRootsCache ? folder.Path() : "none"))
                << program;
        }
        EXPECT_EQ(installs, 3);
        EXPECT_EQ(programs, (std::set<std::string>{"quietmoor", "quietmoor_benchmarks", "stand-in.sh"}));
    }
}
