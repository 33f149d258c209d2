#include "engine/modules/Engine.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/Process.h"
#include "tests/support/CrowdLevel.h"
#include "tests/support/FileOpens.h"
#include "tests/support/TemporaryFolder.h"

extern char** environ;

namespace
{
// Runs the built game in a fresh folder, as a player would start it, with its
// output going to a file the test reads.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server (run under xvfb-run)";
        std::filesystem::create_directories(Folder.Path() + "/home/Documents");
    }

    ~EngineTest() override
    {
        if (Child > 0)
            Stop();
    }

    static std::string GamePath()
    {
        return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "quietmoor").string();
    }

    // settings ("NAME=value") replace those variables of the test's own
    // environment for the game; a bare "NAME" leaves that variable out. The
    // game prints into output when one is given, else into a file Printed
    // reads.
    void Start(const std::vector<std::string>& arguments = {}, std::vector<std::string> settings = {},
               int output = -1)
    {
        const std::string program = GamePath();
        const std::vector<char*> argv = VantorEngine::Platform::Process::ArgumentVector(program, arguments);

        settings.push_back("USERPROFILE=" + Folder.Path() + "/home");
        settings.push_back("ASAN_OPTIONS=detect_leaks=0");
        const auto nameOf = [](const std::string& variable) { return variable.substr(0, variable.find('=')); };
        std::vector<std::string> environment;
        std::copy_if(settings.begin(), settings.end(), std::back_inserter(environment),
                     [](const std::string& setting) { return setting.find('=') != std::string::npos; });
        for (char** variable = environ; *variable; ++variable)
        {
            const std::string text = *variable;
            if (std::none_of(settings.begin(), settings.end(),
                             [&](const std::string& setting) { return nameOf(setting) == nameOf(text); }))
                environment.push_back(text);
        }
        std::vector<char*> envp;
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        if (output == -1)
            posix_spawn_file_actions_addopen(&files, 1, "out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        else
            posix_spawn_file_actions_adddup2(&files, output, 1);
        ASSERT_EQ(posix_spawn(&Child, program.c_str(), &files, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&files);
    }

    // Waits (bounded) until the game has printed line.
    bool WaitFor(const std::string& line) const
    {
        return Eventually([&] { return Printed().find(line + "\n") != std::string::npos; });
    }

    template <typename Condition>
    static bool Eventually(Condition condition)
    {
        for (int attempt = 0; attempt < 600; ++attempt)
        {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Ends the game as the system would and returns its exit status.
    int Stop()
    {
        kill(Child, SIGTERM);
        return Wait();
    }

    // Waits (bounded) for the game to end by itself and returns its exit
    // status; -1 when it did not end, and it is stopped with the test.
    int WaitForItsEnd()
    {
        int status = 0;
        if (!Eventually([&] { return waitpid(Child, &status, WNOHANG) == Child; }))
            return -1;
        Child = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int Wait()
    {
        int status = 0;
        waitpid(Child, &status, 0);
        Child = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Printed() const { return Folder.ReadFile("out.txt"); }
    std::string ConfigPath() const { return Folder.Path() + "/home/Documents/Orlmark/Quietmoor/Window.cfg"; }
    std::string Config() const { return Folder.ReadFile("home/Documents/Orlmark/Quietmoor/Window.cfg"); }

    Testing::TemporaryFolder Folder;
    pid_t Child = 0;
};

TEST_F(EngineTest, FirstStartWritesDefaultsAndTheNextReadsThem)
{
    Start();
    ASSERT_TRUE(WaitFor("Start frame"));
    EXPECT_EQ(Config().size(), 28u);
    std::filesystem::remove(Folder.Path() + "/home/Documents/Orlmark/Quietmoor/Window.cfg");
    EXPECT_EQ(Stop(), 0);
    EXPECT_NE(Printed().find("Using default window cfg\n"), std::string::npos);
    EXPECT_EQ(Config(), "Quietmoor\n1280\n720\n1\n1\n0\n0\n0") << "quitting writes the properties back";

    Start();
    ASSERT_TRUE(WaitFor("Start frame"));
    EXPECT_EQ(Stop(), 0);
    EXPECT_NE(Printed().find("Window.cfg exists\n"), std::string::npos);
}

TEST_F(EngineTest, BrokenGameFileStopsBeforeAnyWindowWithOneLine)
{
    // Read for the level list, or only for its folders when a level is named.
    const std::vector<std::string> startups[] = {{}, {"-level", "moor.json"}};
    Folder.WriteFile("Game.json", "{\"Levels\": [ {\"File\" \"a.json\"} ]}");
    Folder.WriteFile("moor.json", R"({"State": {"Name": "Moor"}})");
    for (const std::vector<std::string>& arguments : startups)
    {
        Start(arguments);
        EXPECT_NE(Wait(), 0) << arguments.size();
        const std::string printed = Printed();
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_EQ(printed.find("GLEW"), std::string::npos);
    }
}

TEST_F(EngineTest, WithoutAnAudioDeviceTheGamePlaysSilentlyAfterOneLine)
{
    struct Case
    {
        const char* Name;
        std::vector<std::string> Settings;
    };
    const Case cases[] = {
        {"no such driver", {"SDL_AUDIODRIVER=none"}},
        {"the output cannot open", {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=missing/folder/output.raw"}},
    };
    std::filesystem::copy(std::string(QUIETMOOR_SOURCE_DIR) + "/assets/sounds", Folder.Path() + "/sounds",
                          std::filesystem::copy_options::recursive);
    Folder.WriteFile("wind.json", R"({"State": {"Name": "Moor", "Entities": [{"Entity": {"ID": 1, "Name": "Wind",
        "Components": [{"Type": 1048576, "BackgroundMusic": {"MusicName": "ambience_wind01"}}]}}]}})");
    for (const Case& test : cases)
    {
        Start({"-level", "wind.json"}, test.Settings);
        ASSERT_TRUE(WaitFor("event:/ambience_wind01")) << test.Name;
        EXPECT_EQ(Stop(), 0) << test.Name;
        const std::string printed = Printed();
        EXPECT_EQ(printed.find("NOT OK"), std::string::npos) << printed;
        const std::size_t first = printed.find("No audio device, so no sound: ");
        EXPECT_NE(first, std::string::npos) << printed;
        EXPECT_EQ(printed.find("No audio device", first + 1), std::string::npos) << "said once";
    }
}

// Started where no display can be reached (over SSH, on a console), the game
// ends at once with one line saying so, rather than drawing unseen and
// looking hung.
TEST_F(EngineTest, WithoutADisplayTheGameEndsAtOnceSayingSo)
{
    Start({}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(WaitForItsEnd(), 1);
    const std::string printed = Printed();
    const std::size_t said = printed.find("No display to show the window on: ");
    EXPECT_NE(said, std::string::npos) << printed;
    EXPECT_EQ(printed.find("No display", said + 1), std::string::npos) << "said once";
    EXPECT_EQ(printed.find("Start frame"), std::string::npos) << printed;
}

// A driver that shows nothing still serves whoever names it, as a machine
// without a display that draws for its own reasons does.
TEST_F(EngineTest, ADriverThatShowsNothingServesWhenNamed)
{
    Folder.WriteFile("moor.json", R"({"State": {"Name": "Moor"}})");
    Start({"-level", "moor.json"}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen"});
    ASSERT_TRUE(WaitFor("Start frame")) << Printed();
    EXPECT_EQ(Stop(), 0);
    EXPECT_EQ(Printed().find("No display"), std::string::npos);
}

TEST_F(EngineTest, LevelOptionRunsThatLevelAlone)
{
    Folder.WriteFile("Game.json", R"({"Levels": [{"File": "other.json"}]})");
    Folder.WriteFile("moor.json", R"({"State": {"Name": "Moor"}})");
    Start({"-level", "moor.json", "-fps", "30"});
    ASSERT_TRUE(WaitFor("Level Update"));
    EXPECT_EQ(Stop(), 0);
    EXPECT_EQ(Printed().find("Just got"), std::string::npos);
}

// A reader that stops reading (a pager, a launcher's log view) leaves the
// game writing into a pipe nobody reads: every line fails, and the game plays
// on and saves at exit as ever.
TEST_F(EngineTest, AnOutputNobodyReadsFailsItsLinesAndTheGamePlaysOn)
{
    Folder.WriteFile("moor.json", R"({"State": {"Name": "Moor"}})");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    Start({"-level", "moor.json"}, {}, ends[1]);
    close(ends[1]);
    // The defaults are written at the start, after the first lines failed.
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(ConfigPath()); }));
    std::filesystem::remove(ConfigPath());
    EXPECT_EQ(Stop(), 0);
    EXPECT_EQ(Config(), "Quietmoor\n1280\n720\n1\n1\n0\n0\n0") << "the save at exit";
}

// A stop asked for while a long start is under way, building a level of many
// entities or reading a long list of levels, ends the game before its first
// frame with status 0; once the window has been made, with the save at exit.
TEST_F(EngineTest, AStopDuringALongStartEndsTheGameBeforeItsFirstFrame)
{
    struct Case
    {
        const char* Name;
        std::vector<std::string> Arguments;
        const char* Line;
        bool Saves;
    };
    const Case cases[] = {
        {"a level of many entities", {"-level", "crowd.json"}, "Window.cfg exists", true},
        {"a long list of levels", {}, "Just got small.json", false},
    };
    Folder.WriteFile("crowd.json", Testing::CrowdLevel());
    Folder.WriteFile("small.json", R"({"State": {"Name": "Small"}})");
    std::string list = R"({"Levels": [)";
    for (int index = 0; index < 100000; ++index)
        list += (index > 0 ? "," : "") + std::string(R"({"File": "small.json"})");
    Folder.WriteFile("Game.json", list + "]}");
    // Read as the game reads it; the save writes it without the last line feed.
    const std::string stored = "Quietmoor\n1280\n720\n1\n0\n0\n0\n0\n";
    for (const Case& test : cases)
    {
        Folder.WriteFile("home/Documents/Orlmark/Quietmoor/Window.cfg", stored);
        Start(test.Arguments);
        ASSERT_TRUE(WaitFor(test.Line)) << test.Name;
        EXPECT_EQ(Stop(), 0) << test.Name;
        const std::string printed = Printed();
        EXPECT_EQ(printed.find("Start frame"), std::string::npos) << test.Name;
        std::size_t listed = 0;
        for (std::size_t at = printed.find("Just got "); at != std::string::npos; at = printed.find("Just got ", at + 1))
            ++listed;
        EXPECT_LT(listed, 100000u) << test.Name;
        EXPECT_EQ(Config(), test.Saves ? stored.substr(0, stored.size() - 1) : stored) << test.Name;
    }
}

// The level is read for its name before the engine starts, and built from
// that same reading when it is played.
TEST_F(EngineTest, ALevelPlayedAloneIsReadOnce)
{
    Folder.WriteFile("moor.json", R"({"State": {"Name": "Moor"}})");
    const Testing::FileOpens opens(Folder.Path() + "/moor.json");
    Start({"-level", "moor.json"});
    ASSERT_TRUE(WaitFor("Level Update"));
    EXPECT_EQ(Stop(), 0);
    EXPECT_EQ(opens.Count(), 1);
}
}
