// The built game, played as a player plays it: its own window on the
// 1280x720 virtual screen, real key presses and pointer clicks sent by
// xdotool, and pictures of the screen taken after frames are presented. The
// game is a child process; the test waits for the lines it prints, never for
// a fixed time, so a loaded machine only makes it slower.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <SDL_keycode.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/screenshot/ScreenCapture.h"

namespace
{
using Testing::ChildProcess;
using Seconds = std::chrono::seconds;

// Long enough for the sanitizer build on a busy machine to start, load every
// asset or settle a screen.
constexpr Seconds StepTimeout{120};

const std::string AssetFolder = QUIETMOOR_SOURCE_DIR "/assets";

// The menus' item rows on the 1280x720 screen, from the top: the first item
// of the title and pause menus, the step between items, and the first item of
// a confirmation menu, which stands lower.
constexpr int FirstItemRow = 461;
constexpr int ItemStep = 36;
constexpr int FirstConfirmationRow = 562;
// The item texts start a little right of this column; the items take clicks
// across the whole row.
constexpr int MenuColumn = 300;

struct Pixel
{
    int R, G, B;
};

Pixel PixelAt(const ScreenPicture& picture, int x, int y)
{
    const std::uint8_t* rgb = picture.At(x, y);
    return {rgb[0], rgb[1], rgb[2]};
}

// The menus' white texts show grey under the screens' half-bright ambient
// light, the focused one yellow, and the wisp beside them light blue.
bool IsBlack(Pixel p) { return p.R < 12 && p.G < 12 && p.B < 12; }
bool IsGreyText(Pixel p)
{
    const int darkest = std::min({p.R, p.G, p.B});
    return darkest >= 100 && std::max({p.R, p.G, p.B}) - darkest < 60;
}
bool IsYellowText(Pixel p) { return p.R >= 100 && p.G >= 100 && p.B * 2 < p.R; }

// Share of the screen's pixels for which test holds.
double Share(const ScreenPicture& picture, const std::function<bool(Pixel)>& test)
{
    std::size_t count = 0;
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            count += test(PixelAt(picture, x, y)) ? 1 : 0;
    return static_cast<double>(count) / (static_cast<double>(picture.Width) * picture.Height);
}

// Pixels for which test holds in a band of text around row, from the left
// end of the menus' texts (the wisp waits just before it) to the middle.
int CountInRow(const ScreenPicture& picture, int row, const std::function<bool(Pixel)>& test)
{
    int count = 0;
    for (int y = row - 10; y <= row + 10; ++y)
        for (int x = 130; x < 640; ++x)
            count += test(PixelAt(picture, x, y)) ? 1 : 0;
    return count;
}

// A menu of count items from firstRow is on the screen: text in every row,
// yellow in the focused one only (focused < 0: none is).
bool ShowsMenu(const ScreenPicture& picture, int firstRow, int count, int focused)
{
    // The shortest item ("Quit") has about a hundred text pixels.
    constexpr int TextPixels = 40;
    for (int item = 0; item < count; ++item)
    {
        const int row = firstRow + item * ItemStep;
        const bool yellow = CountInRow(picture, row, IsYellowText) >= TextPixels;
        const bool grey = CountInRow(picture, row, IsGreyText) >= TextPixels;
        if (item == focused ? !yellow : !grey || yellow)
            return false;
    }
    return true;
}

// The pause menu's seven items, none focused or the first under the pointer.
bool ShowsPauseMenu(const ScreenPicture& picture)
{
    return ShowsMenu(picture, FirstItemRow, 7, -1) || ShowsMenu(picture, FirstItemRow, 7, 0);
}

// A level is playing: mostly not black, and no pause menu over it.
bool ShowsLevel(const ScreenPicture& picture)
{
    return Share(picture, IsBlack) < 0.5 && !ShowsPauseMenu(picture);
}

double ChangedShare(const ScreenPicture& before, const ScreenPicture& after)
{
    std::size_t changed = 0;
    for (std::size_t i = 0; i + 2 < before.Rgb.size(); i += 3)
        for (std::size_t c = i; c < i + 3; ++c)
            if (std::abs(before.Rgb[c] - after.Rgb[c]) > 24)
            {
                ++changed;
                break;
            }
    return static_cast<double>(changed) * 3.0 / static_cast<double>(before.Rgb.size());
}

// The xdotool name of an SDL key code: a printable character names itself.
std::string KeyName(int code)
{
    switch (code)
    {
    case SDLK_RIGHT: return "Right";
    case SDLK_LEFT: return "Left";
    case SDLK_UP: return "Up";
    default: return code > ' ' && code < 127 ? std::string(1, static_cast<char>(code)) : "";
    }
}

Json::Value ReadJson(const std::string& path)
{
    Json::Value root;
    std::ifstream(path) >> root;
    return root;
}

// The first character controller anywhere in a level's JSON.
const Json::Value* FindController(const Json::Value& value)
{
    if (!value.isObject() && !value.isArray())
        return nullptr;
    if (value.isObject() && value.isMember("CharacterController"))
        return &value["CharacterController"];
    for (const Json::Value& child : value)
        if (const Json::Value* found = FindController(child))
            return found;
    return nullptr;
}

class EndToEndTest : public ::testing::Test
{
protected:
    EndToEndTest()
    {
        // A windowed configuration, dated well before the run so that the
        // one the game writes on its way out can be told apart.
        Folder.WriteFile(SettingsFile, "Quietmoor\n1280\n720\n1\n0\n0\n0\n0");
        std::filesystem::last_write_time(Folder.Path() + "/" + SettingsFile,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }

    void StartGame()
    {
        Game = std::make_unique<ChildProcess>(QUIETMOOR_GAME, std::vector<std::string>{}, AssetFolder);
    }

    // Every step throws when it fails, which ends the run at once: the steps
    // after it would only wait out their time.
    static void Require(bool done, const std::string& failure)
    {
        if (!done)
            throw std::runtime_error(failure);
    }

    void WaitForLine(const std::string& text)
    {
        Require(Game->WaitForLine(text, StepTimeout),
                "No \"" + text + "\" from the game; its last lines:\n" + Game->Tail(30));
    }

    // Lets the game run for a number of level frames from now.
    void WaitForLevelFrames(int count)
    {
        Game->SkipPrinted();
        Require(Game->WaitForLines("Level Update", count, StepTimeout),
                "The level stopped; the game's last lines:\n" + Game->Tail(30));
    }

    // Lets the level run ten frames, then waits until the screen shows it.
    ScreenPicture WaitForLevel(const std::string& what)
    {
        WaitForLevelFrames(10);
        return WaitForScreen(what, ShowsLevel);
    }

    // Escape pauses the level: the pause menu comes up.
    void Pause(const std::string& what)
    {
        Press("Escape");
        WaitForLine("Menu added an item: Resume Game");
        WaitForScreen(what, ShowsPauseMenu);
    }

    // Takes pictures of the screen until one shows what is expected; a
    // picture that never does is kept beside the test program for a look.
    ScreenPicture WaitForScreen(const std::string& what, const std::function<bool(const ScreenPicture&)>& shows)
    {
        const auto deadline = std::chrono::steady_clock::now() + StepTimeout;
        ScreenPicture picture = Screen.Take();
        while (!shows(picture))
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                const std::string file = ResultFolder + "/EndToEnd " + what + ".png";
                picture.SavePng(file);
                Require(false, "The screen never showed " + what + " (the last picture: " + file + ")");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            picture = Screen.Take();
        }
        return picture;
    }

    static void Xdotool(const std::vector<std::string>& arguments)
    {
        Require(ChildProcess::Run("xdotool", arguments) == 0, "xdotool failed");
    }
    static void Press(const std::string& key) { Xdotool({"key", key}); }
    static void PointAt(int x, int y) { Xdotool({"mousemove", std::to_string(x), std::to_string(y)}); }
    // A menu takes a click only on the item the pointer moved onto, so the
    // pointer moves there even when it rests on the spot already.
    static void ClickAt(int x, int y)
    {
        const std::string column = std::to_string(x);
        Xdotool({"mousemove", column, std::to_string(y + 4), "mousemove", column, std::to_string(y), "click", "1"});
    }

    // The first level's walk and jump keys, as xdotool names them.
    static std::pair<std::string, std::string> WalkAndJumpKeys()
    {
        const Json::Value game = ReadJson(AssetFolder + "/Game.json");
        const Json::Value level = ReadJson(AssetFolder + "/" + game["Levels"][0]["File"].asString());
        const Json::Value* controller = FindController(level);
        if (!controller)
            return {};
        return {KeyName((*controller)["RightKey"].asInt()), KeyName((*controller)["JumpKey"].asInt())};
    }

    const std::string SettingsFile = "home/Documents/Orlmark/Quietmoor/Window.cfg";
    const std::string ResultFolder = std::filesystem::current_path().string();
    Testing::TemporaryFolder Folder;
    Testing::ScopedVariable Profile{"USERPROFILE", Folder.Path() + "/home"};
    // The game checks its leaks at exit when built with the sanitizers, with
    // the suppressions it was built with, and fails its status on one; the
    // leak checking this test program was told to skip is its own.
    Testing::ScopedVariable LeakCheck{"ASAN_OPTIONS", std::nullopt};
    ScreenCapture Screen;
    std::unique_ptr<ChildProcess> Game;
};
}

TEST_F(EndToEndTest, FromTheLogoThroughTheTitleAndTheFirstLevelToQuit)
{
    const auto [walkKey, jumpKey] = WalkAndJumpKeys();
    ASSERT_FALSE(walkKey.empty() || jumpKey.empty()) << "The first level has no player keys xdotool can press";
    const auto started = std::filesystem::file_time_type::clock::now();
    StartGame();

    // The logo splash fades in from black: black all over at first, then the
    // logo shows in the middle while the rest stays black.
    WaitForLine("Start frame");
    const auto mostlyBlack = [](const ScreenPicture& p) { return Share(p, IsBlack) > 0.8; };
    WaitForScreen("the black of the logo splash", mostlyBlack);
    WaitForScreen("the logo fading in", [&](const ScreenPicture& p) {
        return mostlyBlack(p) && !IsBlack(PixelAt(p, p.Width / 2, p.Height / 2));
    });

    // Any key skips the splash; the loading screen loads the assets one by
    // one, the night moor behind it (on a fast machine the picture may
    // already be the title's, which stands on the same moor).
    Press("Return");
    WaitForLine("Loaded ");
    WaitForScreen("the loading screen", [](const ScreenPicture& p) { return Share(p, IsBlack) < 0.5; });

    // The title: five items, the one under the pointer yellow.
    WaitForLine("Menu added an item: Play");
    WaitForLine("Menu activated.");
    PointAt(MenuColumn, FirstItemRow + 2 * ItemStep);
    WaitForScreen("the title menu with Options focused",
                  [](const ScreenPicture& p) { return ShowsMenu(p, FirstItemRow, 5, 2); });
    PointAt(MenuColumn, FirstItemRow);
    WaitForScreen("the title menu with Play focused",
                  [](const ScreenPicture& p) { return ShowsMenu(p, FirstItemRow, 5, 0); });

    // Play starts the first level.
    ClickAt(MenuColumn, FirstItemRow);
    const ScreenPicture standing = WaitForLevel("the first level");

    // Walk, then jump (the fox says so with its jump sound). The view
    // follows the fox, so the walk moves much of the picture; standing still
    // changes under a hundredth of it.
    // How far it has walked by a given picture depends on the machine's
    // speed, so the pictures are taken until the walk shows.
    Xdotool({"keydown", walkKey});
    const ScreenPicture walking = WaitForScreen("the first level during a walk", [&](const ScreenPicture& p) {
        return ShowsLevel(p) && ChangedShare(standing, p) > 0.02;
    });
    EXPECT_GT(ChangedShare(standing, walking), 0.02) << "Walking changed nothing on the screen";
    Press(jumpKey);
    WaitForLine("character_fox_jump01");
    Xdotool({"keyup", walkKey});
    WaitForLevel("the first level after a jump");

    // Escape pauses; a click on "Resume Game" goes back to the level.
    Pause("the pause menu");
    ClickAt(MenuColumn, FirstItemRow);
    WaitForLevel("the level resumed by a click");

    // Escape pauses again, and Escape resumes.
    Pause("the pause menu again");
    Press("Escape");
    WaitForLevel("the level resumed by Escape");

    // A third pause: "Quit Game" asks first, and its own "Quit Game" ends the game.
    Pause("the pause menu a third time");
    ClickAt(MenuColumn, FirstItemRow + 6 * ItemStep);
    WaitForLine("QuitConfirm activated.");
    WaitForScreen("the question whether to quit",
                  [](const ScreenPicture& p) { return ShowsMenu(p, FirstConfirmationRow, 2, -1); });
    ClickAt(MenuColumn, FirstConfirmationRow);
    const std::optional<int> status = Game->WaitForExit(StepTimeout);
    ASSERT_TRUE(status.has_value()) << "The game did not end; its last lines:\n" << Game->Tail(30);
    EXPECT_EQ(*status, 0) << Game->Tail(30);

    const std::filesystem::path settings = Folder.Path() + "/" + SettingsFile;
    ASSERT_TRUE(std::filesystem::exists(settings));
    EXPECT_GT(std::filesystem::last_write_time(settings), started) << "The game did not write Window.cfg";
}
