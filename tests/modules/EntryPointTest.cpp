/*
 * Checks how a command line becomes a running game: options are read from a range of words, levels
 * are listed from Game.json, screens and levels are joined into a state list, and RunGame turns
 * failures and stops into an exit status and printed lines. Most tests build a temporary folder,
 * start capturing output, call the entry point and compare what was printed. Relative names such
 * as Game.json must resolve inside that folder, so it is created before anything is read. Failures
 * are expected to give status 1 and name their cause, while a requested stop gives status 0.
 */
#include "engine/modules/EntryPoint.h"

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Exception.h"
#include "engine/core/OutOfMemory.h"
#include "engine/core/State.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/CrowdLevel.h"
#include "tests/support/EmptyState.h"
#include "tests/support/FileOpens.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/StopAtLine.h"
#include "tests/support/TemporaryFolder.h"

namespace
{
using namespace VantorEngine;

// Holds the words of a command line and hands them out as the half-open pointer range the option
// functions take. The pointers lead into List, so they hold only while the struct lives and List
// is not changed.
struct Words
{
    std::vector<const char*> List;
    const char* const* First() const { return List.data(); }
    const char* const* Last() const { return List.data() + List.size(); }
};

// Fixes what counts as an integer after an option. Leading blanks are accepted (" -12" gives -12),
// but anything left over after the number refuses the word, even one trailing blank ("30 "). Two
// blanks or a lone minus sign count as found with the value 0, so a caller cannot tell them from a
// real 0. An option that is the last word has no value and is not found.
TEST(EntryPointTest, IntegerOptionCountsOnlyWholeIntegers)
{
    struct Case
    {
        Words Line;
        bool Found;
        int Value;
    };
    const Case cases[] = {
        {{{"quietmoor", "-fps", "30"}}, true, 30},
        {{{"quietmoor", "-fps", " -12"}}, true, -12},
        {{{"quietmoor", "-fps", "30x"}}, false, 0},
        {{{"quietmoor", "-fps", "30 "}}, false, 0},
        {{{"quietmoor", "-fps", "2.5"}}, false, 0},
        {{{"quietmoor", "-fps", "abc"}}, false, 0},
        {{{"quietmoor", "-fps", "  "}}, true, 0},
        {{{"quietmoor", "-fps", "-"}}, true, 0},
        {{{"quietmoor", "-fps"}}, false, 0},
        {{{"quietmoor"}}, false, 0},
    };
    for (const Case& c : cases)
    {
        const auto [found, value] = GetIntArgument(c.Line.First(), c.Line.Last(), "-fps");
        EXPECT_EQ(found, c.Found) << c.Line.List.back();
        // The value is compared only when one was found; the 0 in the refused rows is filler and
        // not part of the contract.
        if (c.Found)
        {
            EXPECT_EQ(value, c.Value) << c.Line.List.back();
        }
    }
}

// The search starts at the very first word of the range, so a caller may pass a range without a
// program name. When an option is repeated the first one wins, here a.json over b.json. An option
// with no word after it reports false rather than reading past the end.
TEST(EntryPointTest, OptionsAreFoundAnywhereIncludingTheFirstWord)
{
    const Words line{{"-level", "a.json", "-dDrawCollision", "-level", "b.json"}};
    EXPECT_EQ(GetArgument(line.First(), line.Last(), "-level"), std::make_pair(true, std::string("a.json")));
    EXPECT_TRUE(ArgumentExists(line.First(), line.Last(), "-dDrawCollision"));
    EXPECT_FALSE(ArgumentExists(line.First(), line.Last(), "-fps"));
    const Words last{{"quietmoor", "-level"}};
    EXPECT_FALSE(GetArgument(last.First(), last.Last(), "-level").first);
}

// Each level yields two lines, its path and then its name, before the next level begins. That
// order lets a reader of the output see which file was being read when something went wrong.
TEST(EntryPointTest, LevelListPrintsPathAndNameOfEveryLevelInOrder)
{
    Testing::TemporaryFolder folder;
    folder.WriteFile("Game.json", R"({"Levels": [{"File": "one.json"}, {"File": "two.json"}]})");
    folder.WriteFile("one.json", R"({"State": {"Name": "First"}})");
    folder.WriteFile("two.json", R"({"State": {"Name": "Second"}})");
    Testing::CapturedOutput output;
    StateList list;
    LoadLevelList("Game.json", list);
    // Stops the test here on a wrong size, since list[1] below would otherwise read outside the
    // list.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->GetName(), "Second");
    EXPECT_EQ(output.Lines(),
              (std::vector<std::string>{"Just got one.json", "Name: First", "Just got two.json", "Name: Second"}));
}

// Screens that carry only their names; the loading screen also names the
// file it lists.
GameScreens NamedScreens()
{
    // Makes a factory rather than a state. The name is captured by copy because the factory is
    // called after this lambda has returned, and the return type is spelled out as a State pointer
    // to match what the screens hand over.
    const auto named = [](const std::string& name) {
        return [name] { return std::unique_ptr<State>(std::make_unique<Testing::EmptyState>(name)); };
    };
    GameScreens screens;
    screens.OrlmarkLogo = named("OrlmarkLogo");
    // Puts the file it was given into the state's name, so that a test comparing names also proves
    // which game file was passed on.
    screens.Loading = [](const std::string& gameFile) {
        return std::unique_ptr<State>(std::make_unique<Testing::EmptyState>("Loading " + gameFile));
    };
    screens.MainMenu = named("MainMenu");
    screens.HowToPlay = named("HowToPlay");
    return screens;
}

// Reduces a state list to its names in order, which makes the whole sequence comparable in one
// expectation with a readable failure text.
std::vector<std::string> NamesOf(const StateList& list)
{
    std::vector<std::string> names;
    for (const auto& state : list)
        names.push_back(state->GetName());
    return names;
}

// Three shapes of the list are fixed here. With Game.json the logo, loading screen and main menu
// come before the levels, and the how-to-play screen comes after them. Without it the logo and
// loading screen drop out too, leaving the menu and how-to-play. With -level the list is that
// level alone, although Game.json is present and lists it as well.
TEST(EntryPointTest, StateListRunsTheScreensAroundTheLevelsOfGameJsonOrAloneWithoutIt)
{
    struct Case
    {
        const char* Name;
        bool WithGameFile;
        Words Line;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {"with Game.json", true, {{"quietmoor"}},
         {"OrlmarkLogo", "Loading Game.json", "MainMenu", "First", "Second", "HowToPlay"}},
        {"without Game.json", false, {{"quietmoor"}}, {"MainMenu", "HowToPlay"}},
        {"one level", true, {{"quietmoor", "-level", "two.json"}}, {"Second"}},
    };
    for (const Case& c : cases)
    {
        // A new folder for each case keeps the Game.json of the first from being found by the
        // second, which tests its absence.
        Testing::TemporaryFolder folder;
        if (c.WithGameFile)
            folder.WriteFile("Game.json", R"({"Levels": [{"File": "one.json"}, {"File": "two.json"}]})");
        folder.WriteFile("one.json", R"({"State": {"Name": "First"}})");
        folder.WriteFile("two.json", R"({"State": {"Name": "Second"}})");
        Testing::CapturedOutput output;
        EXPECT_EQ(NamesOf(BuildStateList(c.Line.First(), c.Line.Last(), NamedScreens())), c.Expected) << c.Name;
    }
}

// The folder is empty, so ./missing-game cannot be started. The failure has to reach the caller as
// an Exception with its own text; a launch that returned quietly would hit FAIL instead.
TEST(EntryPointTest, LauncherReportsAProgramThatCannotStart)
{
    Testing::TemporaryFolder folder;
    // An array rather than a literal, because RunGame takes writable char pointers as main does.
    char programPath[] = "./missing-game";
    char* arguments[] = {programPath};
    // RunGame remembers the program that the launcher starts again.
    RunGame(1, arguments, GameScreens());
    try
    {
        LaunchGame("level.json", true);
        FAIL() << "no failure reported";
    }
    catch (const Exception& failure)
    {
        EXPECT_EQ(failure.GetInfo(), "Could not create process.");
    }
}

// Both rows put a JSON object where a list belongs. The second row keeps Levels valid, so its
// failure can come only from Assets. Only the last line is compared, since lines about levels
// already read may come before it.
TEST(EntryPointTest, AGameFileWithAListOfTheWrongKindEndsTheGameNamingIt)
{
    struct Case
    {
        const char* Name;
        const char* GameFile;
    };
    const Case cases[] = {
        {"levels", R"({"Levels": {"File": "one.json"}})"},
        {"asset folders", R"({"Levels": [{"File": "one.json"}], "Assets": {"Type": 5, "File": "art/"}})"},
    };
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        // The game keeps its Window.cfg under USERPROFILE, so pointing that into the folder keeps
        // the test away from the settings of whoever runs it.
        const Testing::ScopedVariable profile("USERPROFILE", folder.Path());
        folder.WriteFile("Game.json", c.GameFile);
        folder.WriteFile("one.json", R"({"State": {"Name": "First"}})");
        Testing::CapturedOutput output;
        char programPath[] = "./quietmoor";
        char* arguments[] = {programPath};
        EXPECT_EQ(RunGame(1, arguments, GameScreens()), 1) << c.Name;
        // Calling back() on an empty vector is undefined, so the test must stop here if nothing
        // was printed.
        ASSERT_FALSE(output.Lines().empty()) << c.Name;
        EXPECT_EQ(output.Lines().back(), "Game.json: in Json::Value::operator[](ArrayIndex): requires arrayValue")
            << c.Name;
    }
}

// The library's own text for memory that cannot be had names nothing: the
// line names the step, and the file when the failure knows it.
TEST(EntryPointTest, MemoryThatCannotBeHadEndsTheGameNamingTheStep)
{
    struct Case
    {
        std::function<void()> Fail;
        const char* Line;
    };
    const Case cases[] = {
        {[] { throw std::bad_alloc(); }, "Out of memory while reading the levels"},
        {[] { throw VantorEngine::OutOfMemory("Title.json"); }, "Out of memory while reading the levels: Title.json"},
    };
    // Without a Game.json the state list begins with the main menu, so its factory is a handy
    // place to fail in the middle of building the list. Comparing all the lines, not just the
    // last, proves that the message is the only thing printed.
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        const Testing::ScopedVariable profile("USERPROFILE", folder.Path());
        GameScreens screens;
        // Capturing the case by reference is enough because the factory is used only within this
        // iteration. The return after Fail is not reached, as both rows throw.
        screens.MainMenu = [&c]() -> std::unique_ptr<VantorEngine::State> {
            c.Fail();
            return nullptr;
        };
        Testing::CapturedOutput output;
        char programPath[] = "./quietmoor";
        char* arguments[] = {programPath};
        EXPECT_EQ(RunGame(1, arguments, screens), 1) << c.Line;
        EXPECT_EQ(output.Lines(), std::vector<std::string>{c.Line});
    }
}

// The message depends on who asked for the level. A file named after -level is reported by its own
// name, while a bad entry in the list is reported under Game.json, where the user has to correct
// it.
TEST(EntryPointTest, AnUnreadableLevelEndsTheGameNamingWhereItWasAskedFor)
{
    struct Case
    {
        const char* Name;
        std::vector<const char*> Words;
        const char* LastLine;
    };
    const Case cases[] = {
        {"a missing level after -level", {"./quietmoor", "-level", "gone.json"},
         "Cannot play gone.json: the level file is missing"},
        {"a folder listed in Game.json", {"./quietmoor"}, "Game.json: levels: not a regular file but a folder"},
    };
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        const Testing::ScopedVariable profile("USERPROFILE", folder.Path());
        folder.WriteFile("Game.json", R"({"Levels": [{"File": "one.json"}, {"File": "levels"}]})");
        folder.WriteFile("one.json", R"({"State": {"Name": "First"}})");
        // Writing a file below levels turns that name into a folder, which is what the second
        // entry of Game.json then points at.
        folder.WriteFile("levels/two.json", R"({"State": {"Name": "Second"}})");
        Testing::CapturedOutput output;
        std::vector<char*> arguments;
        // The cast only fits the char** parameter. The words are string literals, so RunGame must
        // not write through these pointers.
        for (const char* word : c.Words)
            arguments.push_back(const_cast<char*>(word));
        EXPECT_EQ(RunGame(static_cast<int>(arguments.size()), arguments.data(), GameScreens()), 1) << c.Name;
        ASSERT_FALSE(output.Lines().empty()) << c.Name;
        EXPECT_EQ(output.Lines().back(), c.LastLine) << c.Name;
    }
}

// The reason a level is refused is printed once, as one whole line.
TEST(EntryPointTest, ARefusedLevelIsNamedOnceOnOneLine)
{
    // A pipe without a writer would block a plain open for reading, and /dev/zero has no end, so
    // both must be refused by their kind before being read. In the syntax row, column 19 is the
    // digit 1: the key "Name" ends at column 17 and a blank fills column 18. The last row nests
    // 2000 arrays, deeper than the parser allows.
    struct Case
    {
        const char* File;
        const char* Line;
    };
    const Case cases[] = {
        {"pipe.json", "pipe.json: not a regular file but a pipe"},
        {"zero.json", "zero.json: not a regular file but a character device"},
        {"syntax.json", "syntax.json: Line 1, Column 19: Missing ':' after object member name"},
        {"deep.json", "deep.json: Exceeded stackLimit in readValue()."},
    };
    Testing::TemporaryFolder folder;
    const Testing::ScopedVariable profile("USERPROFILE", folder.Path());
    ASSERT_EQ(mkfifo("pipe.json", 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", "zero.json"), 0);
    folder.WriteFile("syntax.json", R"({"State": {"Name" 1}})");
    folder.WriteFile("deep.json", std::string(2000, '[') + std::string(2000, ']'));
    for (const Case& c : cases)
    {
        Testing::CapturedOutput output;
        // Standard error is captured as well, so a reason printed there a second time would be
        // noticed. Each capture has to be collected before the next begins, which the loop does
        // right after RunGame.
        testing::internal::CaptureStderr();
        const char* words[] = {"./quietmoor", "-level", c.File};
        EXPECT_EQ(RunGame(3, const_cast<char**>(words), GameScreens()), 1) << c.File;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.File;
        EXPECT_EQ(output.Text(), std::string(c.Line) + "\n");
    }
}

// A stop asked for at one step of the start, as the stop signals ask for it:
// at the line printed as the step ends, or before anything.
struct StopDuringTheStart
{
    // Also becomes the suffix of the test's name, so it must be unique and consist of letters and
    // digits.
    std::string Name;
    std::vector<const char*> Words;
    // The printed line at which the stop is raised; null means it is raised before RunGame is
    // called.
    const char* StepLine;
    // Whether the window came up before the stop was met.
    bool Window;
    // How often the level file was read.
    int LevelReads;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const StopDuringTheStart& test, std::ostream* out)
{
    *out << test.Name;
}

class StopDuringTheStartTest : public testing::TestWithParam<StopDuringTheStart>
{
};

// The game ends with status 0 right after the step the stop came in, the
// parse of a level included, and brings up nothing of the later steps: no
// window, no sound, no frame; a window that came up saves its settings at
// exit. Each case runs in a fresh copy of this program, since a stop once
// asked for stays asked for.
TEST_P(StopDuringTheStartTest, EndsTheGameRightAfterThatStep)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    // The first process only starts the copy and returns its verdict; everything below runs in the
    // copy alone.
    if (!Testing::FreshProcess::IsThisTestsCopy())
        return Testing::FreshProcess::Run();
    const StopDuringTheStart& test = GetParam();
    Testing::TemporaryFolder folder;
    const Testing::ScopedVariable profile("USERPROFILE", folder.Path());
    const std::string config = "Documents/Orlmark/Quietmoor/Window.cfg";
    // Read as the game reads it; the save writes it without the last line feed.
    const std::string stored = "Quietmoor\n1280\n720\n1\n0\n0\n0\n0\n";
    // The fifth value is 0 where the game's defaults have 1, so a save that wrote defaults instead
    // of the values read would show up.
    folder.WriteFile(config, stored);
    folder.WriteFile("Game.json", R"({"Levels": [{"File": "crowd.json"}]})");
    folder.WriteFile("crowd.json", Testing::CrowdLevel());
    // Counting has to begin before RunGame, or the first read of the level would be missed.
    const Testing::FileOpens levelReads(folder.Path() + "/crowd.json");
    Testing::StopAtLine output(test.StepLine ? test.StepLine : "");
    // raise returns only after the signal has been handled, so the stop is already asked for when
    // RunGame begins.
    if (!test.StepLine)
        raise(SIGINT);

    EXPECT_EQ(RunGame(static_cast<int>(test.Words.size()), const_cast<char**>(test.Words.data()), GameScreens()), 0);

    const std::string printed = output.Text();
    EXPECT_EQ(printed.find("GLEW INITIALIZED") != std::string::npos, test.Window) << printed;
    // The sound manager's first words in a folder without sound banks.
    EXPECT_EQ(printed.find("Failed to load master bankfile."), std::string::npos) << "the sound started";
    EXPECT_EQ(printed.find("Start frame"), std::string::npos);
    // Tells a save from an untouched file by one character: the stored text has 29, and the game
    // writes back 28, without the last line feed. If no window came up, the file must still hold
    // all 29.
    EXPECT_EQ(folder.ReadFile(config), test.Window ? stored.substr(0, stored.size() - 1) : stored);
    EXPECT_EQ(levelReads.Count(), test.LevelReads);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StopDuringTheStartTest,
    testing::Values(
        StopDuringTheStart{"BeforeTheStart", {"./quietmoor", "-level", "crowd.json"}, nullptr, false, 0},
        StopDuringTheStart{"WhileAListedLevelOf20000EntitiesIsParsed", {"./quietmoor"}, "Just got crowd.json", false, 1},
        StopDuringTheStart{"WhileTheWindowSettingsAreRead", {"./quietmoor", "-level", "crowd.json"},
                           "Window.cfg exists", true, 1}),
    [](const testing::TestParamInfo<StopDuringTheStart>& info) { return info.param.Name; });
}
