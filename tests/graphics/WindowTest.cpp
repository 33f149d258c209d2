#include "engine/graphics/Window.h"

#include <array>
#include <cstdint>
#include <string>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "engine/core/EventListener.h"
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
    EXPECT_TRUE(glIsTexture(texture));
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    Present();
    EXPECT_EQ(PixelAt(639, 359), (Pixel{0, 255, 0, 255}));
    Engine->GetEventDispatcher().Detach(this, "FocusLost");
}

TEST_F(WindowTest, ClosingWritesThePropertiesToTheSaveFolder)
{
    GameWindow->GetProperties().Title = "Closed";
    GameWindow.reset();
    Engine->Window = nullptr;
    const std::string saved = Folder.ReadFile("home/Documents/Orlmark/Quietmoor/Window.cfg");
    EXPECT_EQ(saved, "Closed\n1280\n720\n1\n0\n0\n0\n0");
}

TEST_F(WindowTest, TakesItsPropertiesBackFromTheSaveFolderOnceItIsOpen)
{
    GameWindow.reset();
    Folder.WriteFile("home/Documents/Orlmark/Quietmoor/Window.cfg", "Read back\n640\n360\n1\n0\n0\n0\n0");
    GameWindow = Window::CreateGameWindow(WindowedProperties());
    Engine->Window = GameWindow.get();
    Engine->GetInput().SetWindow(GameWindow.get());
    EXPECT_EQ(GameWindow->GetProperties().Title, "Read back");
    EXPECT_EQ(GameWindow->GetXResolution(), 640);
    EXPECT_EQ(GameWindow->GetYResolution(), 360);
}

TEST_F(WindowTest, SettingsThatCannotMakeAWindowGiveBackThePreviousOnes)
{
    WindowProperties tooLarge = WindowedProperties();
    tooLarge.Title = "Too large";
    tooLarge.XResolution = 20000;
    Output.Clear();

    GameWindow->SetProperties(tooLarge);

    EXPECT_TRUE(Output.Contains("Keeping the previous window settings"));
    EXPECT_EQ(GameWindow->GetProperties().Title, WindowedProperties().Title);
    EXPECT_EQ(GameWindow->GetXResolution(), 1280);
    ASSERT_NE(GameWindow->GetSDLWindow(), nullptr);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(GameWindow->GetSDLWindow(), &width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
}

TEST_F(WindowTest, AStoredSizeLargerThanTheDisplayGivesTheDefaultSize)
{
    // The display is known while the video system is up: the 1280 by 720
    // screen the tests run on.
    Folder.WriteFile("Window.cfg", "Huge\n4000\n3000\n1\n0\n0\n0\n0");
    WindowProperties read;
    read.Load("Window.cfg");
    EXPECT_EQ(read.Title, "Huge");
    EXPECT_EQ(read.XResolution, 1280);
    EXPECT_EQ(read.YResolution, 720);
}
}
