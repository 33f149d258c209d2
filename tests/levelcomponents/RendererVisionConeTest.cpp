/*
 * Draws whole frames through the real Renderer and reads pixels back to check where a vision cone
 * shows. The fixture builds one scene of camera, white backdrop and watcher, and each test may
 * alter the watcher, calls RunFrame, and then samples world points with At. Red at a point means
 * the fan was drawn there, and white means that the backdrop or the watcher's own sprite shows
 * instead. Pixels must be read after RunFrame, since they belong to the last frame drawn.
 */
#include "engine/levelcomponents/Renderer.h"

#include <memory>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/components/Camera.h"
#include "engine/components/Sprite.h"
#include "engine/components/Transform.h"
#include "engine/components/VisionCone.h"
#include "engine/core/Entity.h"
#include "tests/graphics/WindowTesting.h"
#include "tests/support/EmptyState.h"
#include "tests/support/WindowFixture.h"

using VantorEngine::Color;
using VantorEngine::Entity;
using VantorEngine::Vector;
using VantorEngine::Components::Transform;
using VantorEngine::Components::VisionCone;

namespace
{
// A camera 10 units high at the origin (72 pixels a unit), a white sprite
// over the whole view, and a watcher at (1, 0), turned and scaled, whose
// opaque red cone looks along +x, 4 units far and a quarter turn wide.
class RendererVisionConeTest : public Testing::WindowFixture
{
protected:
    RendererVisionConeTest()
    {
        // The picture has to be on disk before a frame draws the sprites that name it.
        SDL_Surface* white = Testing::MakeSurface(SDL_PIXELFORMAT_RGBA32, 4, 4,
                                                  std::vector<SDL_Color>(16, SDL_Color{255, 255, 255, 255}));
        IMG_SavePNG(white, "white.png");
        SDL_FreeSurface(white);

        auto renderer = std::make_unique<VantorEngine::LevelComponents::Renderer>(Scene);
        // The plain pointer is taken before the move below, which leaves renderer null; Scene owns
        // the component from then on.
        Draw = renderer.get();
        Scene.AddLevelComponent(std::move(renderer));

        Entity& camera = *Scene.AddEntity("Camera");
        camera.AddComponent(std::make_unique<Transform>(camera, 0.0f, 0.0f));
        camera.AddComponent(std::make_unique<VantorEngine::Components::Camera>(camera, 0.0f, 1.0f, 10.0f, 1.0f));
        Draw->SetCamera(&camera);

        Entity& backdrop = *Scene.AddEntity("Backdrop");
        backdrop.AddComponent(std::make_unique<Transform>(backdrop, 0.0f, 0.0f, 10.0f, 10.0f));
        backdrop.AddComponent(std::make_unique<VantorEngine::Components::Sprite>(
            backdrop, "white.png", true, Color(1, 1, 1, 1), 1, false, false, false, 24.0f, 1.0f, 0));

        Entity& watcher = *Scene.AddEntity("Watcher");
        watcher.AddComponent(std::make_unique<Transform>(watcher, 1.0f, 0.0f, 2.0f, 2.0f, 1.0f));
        watcher.AddComponent(std::make_unique<VisionCone>(watcher, true, true, false, Vector(), 4.0f, Vector(1, 0),
                                                          1.5707964f, Color(1, 0, 0, 1)));
        Cone = watcher.GetComponent<VisionCone>();
    }

    // This body runs before the members and the WindowFixture base are destroyed, so the Renderer
    // is deleted here and not left to Scene's own destructor.
    ~RendererVisionConeTest() override
    {
        // OpenGL objects go while the window's context still exists.
        Scene.DeleteAllLevelComponents();
    }

    void RunFrame()
    {
        // Entities update before the Renderer, so what a test changed on them is in place when the
        // frame is drawn.
        for (Entity* entity : Scene.GetEntities())
            entity->Update();
        Draw->Update(Scene.GetEntities());
        Present();
    }

    // The colour at world point (x, y).
    std::array<std::uint8_t, 4> At(float x, float y) const
    {
        // World (0, 0) is the middle of a 1280 by 720 window, so (3, 0) reads pixel (856, 360).
        return PixelAt(static_cast<int>(640 + x * 72), static_cast<int>(360 + y * 72));
    }

    Testing::EmptyState Scene;
    VantorEngine::LevelComponents::Renderer* Draw = nullptr;
    VisionCone* Cone = nullptr;
};

using Pixel = std::array<std::uint8_t, 4>;
const Pixel Red = {255, 0, 0, 255};
const Pixel White = {255, 255, 255, 255};

// Alpha is forced to 255 so that comparisons depend on red, green and blue only, whatever alpha
// the window holds.
Pixel Opaque(Pixel pixel)
{
    pixel[3] = 255;
    return pixel;
}
}

TEST_F(RendererVisionConeTest, TheFanShowsItsColourInsideAndNothingOutsideNeitherTurnedNorScaled)
{
    RunFrame();
    struct Case
    {
        const char* Where;
        float X;
        float Y;
        Pixel Expected;
    };
    // Offsets count from the watcher at (1, 0), and the fan opens 45 degrees to each side. (3,
    // 1.5) lies about 37 degrees up and is inside, (3, 2.5) about 51 degrees and is outside. (6.5,
    // 0) is 5.5 units away, past the reach of 4 but within the 8 that a scale of 2 would give.
    // (1.5, 3) is about 80 degrees up and 3 units away, which a fan turned by 1 radian would
    // cover.
    const Case cases[] = {
        {"ahead", 3.0f, 0.0f, Red},
        {"near the rim", 4.5f, 0.0f, Red},
        {"inside an edge", 3.0f, 1.5f, Red},
        {"beyond the reach, inside a scaled fan", 6.5f, 0.0f, White},
        {"outside the opening", 3.0f, 2.5f, White},
        {"behind", 0.0f, 0.0f, White},
        {"where a turned fan would lie", 1.5f, 3.0f, White},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Opaque(At(c.X, c.Y)), c.Expected) << c.Where;
}

TEST_F(RendererVisionConeTest, AnInvisibleOrInactiveConeIsNotDrawn)
{
    Cone->Visible = false;
    RunFrame();
    EXPECT_EQ(Opaque(At(3.0f, 0.0f)), White);

    // Visible is restored first, so that Active alone can keep the cone from being drawn in the
    // second frame.
    Cone->Visible = true;
    Cone->Active = false;
    RunFrame();
    EXPECT_EQ(Opaque(At(3.0f, 0.0f)), White);
}

TEST_F(RendererVisionConeTest, AnInterfaceWatchersSpriteLiesOverItsOwnCone)
{
    // The watcher's sprite, in the interface with its cone, spans world x
    // from 2 to 4 ahead of it: drawn after the cone, it hides the fan there.
    Entity& watcher = *Scene.GetEntities().back();
    // Relies on the fixture adding the watcher last; an entity added after it there would be
    // changed here instead.
    auto& transform = *watcher.GetComponent<Transform>();
    transform.UILayer = true;
    transform.Rotation = 0.0f;
    transform.Position = VantorEngine::Point(3.0f, 0.0f);
    transform.ScaleX = transform.ScaleY = 1.0f;
    watcher.AddComponent(std::make_unique<VantorEngine::Components::Sprite>(
        watcher, "white.png", true, Color(1, 1, 1, 1), 1, false, false, false, 24.0f, 1.0f, 0));
    RunFrame();
    // The point is 0.8 ahead of the watcher and 0.2 up, well inside the fan, so only the sprite
    // can make it white.
    EXPECT_EQ(Opaque(At(3.8f, 0.2f)), White) << "the sprite over the cone";
    EXPECT_EQ(Opaque(At(5.0f, 0.2f)), Red) << "the cone beyond the sprite";
}
