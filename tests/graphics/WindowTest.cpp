/*
 * Exercises the game window on a real OpenGL context: presenting frames, changing size and mode,
 * and keeping its settings in a file. Destroying the window writes the settings, and creating one
 * reads them again, so a test that prepares the file must do so after closing the old window.
 * GameWindow owns the window, while the engine and the input are handed its plain pointer; tests
 * that close or replace it update those pointers themselves. The size in the settings and the size
 * in use can differ, and drawing and pointer positions go by the latter.
 */
#include "engine/graphics/Window.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/components/Camera.h"
#include "engine/core/EventListener.h"
#include "engine/core/MouseButtonEvent.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/WindowFixture.h"

namespace
{
using namespace VantorEngine;
using Pixel = std::array<std::uint8_t, 4>;

using WindowTest = Testing::WindowFixture;

TEST_F(WindowTest, PresentsTheDrawnFrameAndClearsForTheNext)
{
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    Present();
    EXPECT_EQ(PixelAt(0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(Width - 1, Height - 1), (Pixel{255, 0, 0, 255}));
    // Nothing is drawn between the two presents, so the second shows what the clear at the end of
    // the first left behind. That clear ran while red was still set; blue here would mean that
    // Present clears before it shows the frame.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    Present();
    EXPECT_EQ(PixelAt(10, 10), (Pixel{255, 0, 0, 255})) << "the clear after presenting keeps the old colour";
    EXPECT_TRUE(Output.Contains("GLEW INITIALIZED"));
}

TEST_F(WindowTest, NewPropertiesAnnounceFocusLossAndKeepTheContext)
{
    int focusLost = 0;
    Engine->GetEventDispatcher().Attach("FocusLost",
                                        EventListener(nullptr, this, [&focusLost](const Event*) { ++focusLost; }, nullptr));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // A name from glGenTextures becomes a texture once it is bound; without this glIsTexture would
    // be false even in the same context.
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::uint8_t green[4] = {0, 255, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, green);

    WindowProperties smaller = GameWindow->GetProperties();
    smaller.XResolution = 640;
    smaller.YResolution = 360;
    GameWindow->SetProperties(smaller);

    EXPECT_EQ(focusLost, 1);
    EXPECT_EQ(GameWindow->GetXResolution(), 640);
    EXPECT_EQ(GameWindow->GetYResolution(), 360);
    // Textures belong to their context, so this one would be unknown if the new size had been
    // given by making a new context.
    EXPECT_TRUE(glIsTexture(texture));
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    Present();
    // The last pixel of 640x360, so the drawn area has followed the new size to its far corner.
    EXPECT_EQ(PixelAt(639, 359), (Pixel{0, 255, 0, 255}));
    // The listener refers to a counter on this test's stack and must be gone before the test
    // returns. It is found by the same pointer it was attached with.
    Engine->GetEventDispatcher().Detach(this, "FocusLost");
}

TEST_F(WindowTest, ClosingWritesThePropertiesToTheSaveFolder)
{
    // GetProperties gives access to the window's own settings, so this changes what closing will
    // write.
    GameWindow->GetProperties().Title = "Closed";
    GameWindow.reset();
    Engine->Window = nullptr;
    const std::string saved = Folder.ReadFile("home/Documents/Orlmark/Quietmoor/Window.cfg");
    EXPECT_EQ(saved, "Closed\n1280\n720\n1\n0\n0\n0\n0");
}

// Memory that cannot be had may end the game while the window closes: the
// settings then stay unsaved, with a line that says so.
TEST_F(WindowTest, ASaveAtClosingThatFailsSaysWhy)
{
    // Built now because making the string needs memory, which is refused later on.
    const std::string path = WindowProperties::ConfigPath();
    Folder.WriteFile("home/Documents/Orlmark/Quietmoor/Window.cfg", "Kept");
    GameWindow->GetProperties().Title = "Closed";
    Output.Clear();
    // Armed last, so that the failure meets the save at closing and not the test's own strings and
    // files.
    Testing::FailAllocationAfter(0);
    GameWindow.reset();
    Engine->Window = nullptr;
    EXPECT_EQ(Output.Lines(), std::vector<std::string>{"Could not write file: " + path + ": out of memory"});
    EXPECT_EQ(Folder.ReadFile("home/Documents/Orlmark/Quietmoor/Window.cfg"), "Kept");
}

// The engine reads "Window.cfg" before it opens the window, and the window
// reads it again: a file that cannot be read is named once, by the first.
TEST_F(WindowTest, SettingsThatCannotBeReadAreNamedOnceAtStartUp)
{
    GameWindow.reset();
    Engine->Window = nullptr;
    Engine->GetInput().SetWindow(nullptr);
    const std::string path = WindowProperties::ConfigPath();
    // Closing the window has just saved a regular file here, and mkfifo fails on a path that
    // exists.
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    Output.Clear();
    WindowProperties stored = WindowedProperties();
    // Plays the engine's early read, which prints the line; CreateGameWindow below reads the same
    // path and must stay silent about it.
    stored.Load(path);
    GameWindow = Window::CreateGameWindow(stored);
    Engine->Window = GameWindow.get();
    Engine->GetInput().SetWindow(GameWindow.get());
    const std::vector<std::string> lines = Output.Lines();
    // Counted among the other lines, since opening a window may print more than this one.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Did not read " + path + ": not a regular file but a pipe"), 1)
        << Output.Text();
}

TEST_F(WindowTest, TakesItsPropertiesBackFromTheSaveFolderOnceItIsOpen)
{
    GameWindow.reset();
    // Written after the reset, as closing the old window would overwrite it with that window's
    // settings.
    Folder.WriteFile("home/Documents/Orlmark/Quietmoor/Window.cfg", "Read back\n640\n360\n1\n0\n0\n0\n0");
    GameWindow = Window::CreateGameWindow(WindowedProperties());
    Engine->Window = GameWindow.get();
    Engine->GetInput().SetWindow(GameWindow.get());
    EXPECT_EQ(GameWindow->GetProperties().Title, "Read back");
    EXPECT_EQ(GameWindow->GetXResolution(), 640);
    EXPECT_EQ(GameWindow->GetYResolution(), 360);
}

// A size and mode asked for, with the size that must result. Sizes are kept or replaced as a pair,
// not trimmed side by side: 639x360 becomes 1280x720, not 640x360, though its height would do.
struct SizeCase
{
    int Width;
    int Height;
    bool Fullscreen;
    int ExpectedWidth;
    int ExpectedHeight;
};

// On the 1280x720 screen the tests run on. A size SDL could not make at all
// (20000 wide) is replaced like any other, and so is one below 640x360.
const SizeCase SizesForTheDisplay[] = {
    {1920, 1080, true, 1280, 720}, {1920, 1080, false, 1280, 720},  {1600, 900, false, 1280, 720},
    {20000, 720, false, 1280, 720}, {1280, 721, false, 1280, 720},  {16384, 16384, false, 1280, 720},
    {640, 360, false, 640, 360},   {1280, 720, true, 1280, 720},    {1, 1, false, 1280, 720},
    {639, 360, false, 1280, 720},  {640, 359, true, 1280, 720},
};

// Names the case in a failure message, such as "1280x720 fullscreen", since the loops run many
// cases in one test.
std::string SizeText(const SizeCase& c)
{
    return std::to_string(c.Width) + "x" + std::to_string(c.Height) + (c.Fullscreen ? " fullscreen" : "");
}

// The window on the screen and the settings it keeps have the expected size.
void ExpectSize(Window& window, const SizeCase& c)
{
    int width = 0;
    int height = 0;
    // Asks SDL itself, so that a window whose settings are right but whose real size is not still
    // fails.
    SDL_GetWindowSize(window.GetSDLWindow(), &width, &height);
    EXPECT_EQ(width, c.ExpectedWidth) << SizeText(c);
    EXPECT_EQ(height, c.ExpectedHeight) << SizeText(c);
    const WindowProperties& kept = window.GetProperties();
    EXPECT_EQ(kept.XResolution, c.ExpectedWidth) << SizeText(c);
    EXPECT_EQ(kept.YResolution, c.ExpectedHeight) << SizeText(c);
}

TEST_F(WindowTest, NewSettingsTheDisplayCannotShowAreNeitherAppliedNorSaved)
{
    // One window goes through the whole table, so a case starts from the size and mode the one
    // before it left.
    for (const SizeCase& c : SizesForTheDisplay)
    {
        WindowProperties asked = WindowedProperties();
        asked.XResolution = c.Width;
        asked.YResolution = c.Height;
        asked.Fullscreen = c.Fullscreen;
        GameWindow->SetProperties(asked);

        ExpectSize(*GameWindow, c);
        EXPECT_EQ(GameWindow->GetFullscreen(), c.Fullscreen) << SizeText(c);
    }
    GameWindow.reset();
    Engine->Window = nullptr;
    // The last case asked for 640x359 fullscreen: the file gets the replacement size, while the
    // fullscreen flag on the fifth line stays 1.
    EXPECT_EQ(Folder.ReadFile("home/Documents/Orlmark/Quietmoor/Window.cfg"), "Quietmoor\n1280\n720\n1\n1\n0\n0\n0");
}

TEST_F(WindowTest, AStoredSizeTheDisplayCannotShowIsNotTakenAtStartUp)
{
    for (const SizeCase& c : SizesForTheDisplay)
    {
        // As the engine starts: the file is read before SDL's video is up.
        GameWindow.reset();
        Engine->Window = nullptr;
        Engine->GetInput().SetWindow(nullptr);
        Folder.WriteFile("home/Documents/Orlmark/Quietmoor/Window.cfg",
                         "Stored\n" + std::to_string(c.Width) + "\n" + std::to_string(c.Height) + "\n1\n" +
                             (c.Fullscreen ? "1" : "0") + "\n0\n0\n0");
        WindowProperties stored;
        stored.Load(WindowProperties::ConfigPath());
        // Cleared in each round, or the message of an earlier case could answer for this one.
        Output.Clear();
        GameWindow = Window::CreateGameWindow(stored);

        ExpectSize(*GameWindow, c);
        EXPECT_EQ(GameWindow->GetProperties().Title, "Stored") << SizeText(c);
        // A side past any display's is not even read from the file.
        const bool replaced = stored.XResolution != c.ExpectedWidth || stored.YResolution != c.ExpectedHeight;
        // Checks both ways: a stored 1600x900 must give "The display cannot show 1600x900; using
        // 1280x720", and a size that was kept, or that Load had already turned into the default,
        // must give no such line.
        EXPECT_EQ(Output.Contains("The display cannot show " + std::to_string(stored.XResolution) + "x" +
                                  std::to_string(stored.YResolution) + "; using " + std::to_string(c.ExpectedWidth) +
                                  "x" + std::to_string(c.ExpectedHeight)),
                  replaced)
            << SizeText(c);
    }
    // The window of the last case is the one still open, so the engine and the input are pointed
    // at it again.
    Engine->Window = GameWindow.get();
    Engine->GetInput().SetWindow(GameWindow.get());
}

TEST_F(WindowTest, DrawingAndThePointerFollowTheSizeTheWindowReallyHas)
{
    // A fullscreen window takes the display's one mode, 1280x720, whatever
    // smaller size it was asked for.
    WindowProperties asked = WindowedProperties();
    asked.XResolution = 800;
    asked.YResolution = 600;
    asked.Fullscreen = true;
    GameWindow->SetProperties(asked);
    // The settings keep 800x600 as asked, while GetXResolution and GetYResolution below report the
    // 1280x720 on the screen.
    EXPECT_EQ(GameWindow->GetProperties().XResolution, 800) << "a size the display can show is kept";

    EXPECT_EQ(GameWindow->GetXResolution(), 1280);
    EXPECT_EQ(GameWindow->GetYResolution(), 720);
    EXPECT_EQ(Components::Camera::WindowSize().x, 1280.0f);
    EXPECT_EQ(Components::Camera::WindowSize().y, 720.0f);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1280);
    EXPECT_EQ(viewport[3], 720);

    std::vector<Point> clicks;
    Engine->GetEventDispatcher().Attach(
        "MouseButtonDown", EventListener(nullptr, this, [&clicks](const Event* e) {
            // The cast relies on this event name being sent with a MouseButtonEvent.
            clicks.push_back(static_cast<const MouseButtonEvent*>(e)->Location);
        }, nullptr));
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 10;
    click.button.y = 20;
    Engine->GetInput().HandleEvent(click);
    ASSERT_EQ(clicks.size(), 1u);
    // SDL counts 20 down from the top, so the height on the screen gives 720 - 20 = 700; the 600
    // in the settings would give 580.
    EXPECT_EQ(clicks[0].y, 700.0f) << "counted up from the bottom edge the screen shows";
    Engine->GetEventDispatcher().Detach(this, "MouseButtonDown");
}
}
