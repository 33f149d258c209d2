#include "game/states/OrlmarkLogo.h"

#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/components/Sprite.h"
#include "engine/core/Entity.h"
#include "engine/levelcomponents/Light.h"
#include "tests/support/WindowFixture.h"

namespace
{
using namespace VantorEngine;

class OrlmarkLogoTest : public Testing::WindowFixture
{
protected:
    OrlmarkLogoTest()
    {
        // The logos themselves, so the sprite shows which one is in place.
        Folder.CopyGameAssets();
        MakeEngine({});
        Modules::FrameRateController& frames = Engine->GetFrameRateController();
        frames.UseFixedFrameTime(0.25);
        frames.StartFrame();
        frames.EndFrame();
        Logo.Initialize();
    }

    ~OrlmarkLogoTest() override { Logo.Deinitialize(); }

    // Runs one frame and returns the ambient alpha it drew with.
    float Frame()
    {
        Logo.Update();
        return Logo.GetLevelComponent<LevelComponents::Light>(ComponentTypes::Light)->AmbientLight.GetA();
    }

    std::string ShownLogo()
    {
        const auto* sprite = Logo.GetEntityByName("Logo", true)->GetComponent<Components::Sprite>(true);
        return sprite->GetTextureRegion().GetTextureName();
    }

    Modules::StateAction Action() const { return Engine->GetGameStateManager().GetAction(); }

    OrlmarkLogo Logo;
};
}

TEST_F(OrlmarkLogoTest, TwoLogosFadeInHoldAndFadeOutThenTheNextScreen)
{
    // At 0.25 s a frame: 4 frames in, 8 held, 4 out, for each logo.
    const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0.25f, 0.5f, 0.75f, 1.0f,
                              0.75f, 0.5f, 0.25f, 0.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0.25f, 0.5f, 0.75f};
    // The second logo takes the place of the first once the screen is black.
    constexpr size_t SecondLogoFrame = 16;
    EXPECT_EQ(ShownLogo(), "Orlmark_White_1024.png");
    for (size_t frame = 0; frame < std::size(expected); ++frame)
    {
        EXPECT_FLOAT_EQ(Frame(), expected[frame]) << "frame " << frame + 1;
        EXPECT_NE(Action(), Modules::NextState) << "frame " << frame + 1;
        EXPECT_EQ(ShownLogo(), frame + 1 < SecondLogoFrame ? "Orlmark_White_1024.png" : "QRB_Logo.png")
            << "frame " << frame + 1;
    }
    EXPECT_FLOAT_EQ(Frame(), 1.0f);
    EXPECT_EQ(Action(), Modules::NextState);
}

TEST_F(OrlmarkLogoTest, AFrameLongerThanAFadeEndsItExactlyAndAdvancesOnePhase)
{
    Engine->GetFrameRateController().UseFixedFrameTime(5.0);
    Engine->GetFrameRateController().StartFrame();
    Engine->GetFrameRateController().EndFrame();
    EXPECT_FLOAT_EQ(Frame(), 0.0f);  // first fade in
    EXPECT_FLOAT_EQ(Frame(), 0.0f);  // the hold ends, still drawn dark-free
    EXPECT_FLOAT_EQ(Frame(), 1.0f);  // to black
    EXPECT_NE(Action(), Modules::NextState);
}

TEST_F(OrlmarkLogoTest, AnyKeyOrButtonSkipsAtOnce)
{
    PushKey(SDL_KEYDOWN, SDLK_x);
    Frame();
    EXPECT_EQ(Action(), Modules::NextState);

    Engine->GetGameStateManager().SetAction(Modules::Continue);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&click);
    Frame();
    EXPECT_EQ(Action(), Modules::NextState);
}
