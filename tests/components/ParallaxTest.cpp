/*
 * Checks how far a Parallax layer moves along with the camera, first as a bare factor and then as
 * pixels in a real window. The factor depends on the distance in depth between layer and camera: 1
 * keeps the layer fixed on the screen, 0 leaves it in the world, and values between give it that
 * share of the camera's way. The drawing tests set depths on the shared scene, run the Renderer
 * once and sample the picture.
 */
#include "engine/components/Parallax.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/components/Camera.h"
#include "engine/components/Sprite.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/levelcomponents/Renderer.h"
#include "tests/graphics/WindowTesting.h"
#include "tests/support/EmptyState.h"
#include "tests/support/JsonText.h"
#include "tests/support/WindowFixture.h"

using VantorEngine::Entity;
using VantorEngine::Serializer;
using VantorEngine::Components::Parallax;
using VantorEngine::Components::Transform;

TEST(ParallaxTest, LayersFollowTheCameraByTheirDepth)
{
    struct Case
    {
        bool Active;
        int ZOrder;
        int CameraDepth;
        float Factor;
    };
    // The active rows fit 1 - 1/d, where d is the depth distance without its sign: 2 gives 0.5, 4
    // gives 0.75 and 1 gives 0. At distance 0 the factor is 1, which is also what an inactive
    // layer gets at any depth.
    const Case cases[] = {
        {true, 2, 0, 0.5f}, {true, -2, 0, 0.5f}, {true, 1, 0, 0.0f}, {true, -1, 0, 0.0f},
        {true, 3, 3, 1.0f}, {true, 4, 0, 0.75f}, {false, 2, 0, 1.0f},
    };
    Entity entity("layer", true);
    entity.AddComponent(std::make_unique<VantorEngine::Components::Transform>(entity, 0.0f, 0.0f));
    for (const Case& c : cases)
    {
        const Parallax parallax(entity, c.Active, false);
        EXPECT_FLOAT_EQ(parallax.GetFactor(c.ZOrder, c.CameraDepth), c.Factor) << c.ZOrder << " " << c.CameraDepth;
    }
}

TEST(ParallaxTest, SavesBothFlagsBesideItsTypeAndReadsThemBack)
{
    Entity owner("layer", true);
    Parallax original(owner, true, false);
    Serializer saved;
    original.Serialize(saved);
    // The type is written twice, once beside the Parallax object and once inside it.
    EXPECT_EQ(Testing::JsonText(saved), Testing::JsonText(Testing::ParseJson(
                                            R"({"Type": 33554432, "Parallax": {"Type": 33554432, "Active": true,
                                                "Repeating": false}})")));
    Parallax read(owner, false, true);
    read.Deserialize(saved);
    EXPECT_TRUE(read.Active);
    EXPECT_FALSE(read.Repeating);
}

namespace
{
// A camera 20 units right of the origin showing 50 units high, 14.4 pixels
// per unit, and a bright 4 by 4 layer at the origin on a black screen.
class ParallaxDrawingTest : public Testing::WindowFixture
{
protected:
    ParallaxDrawingTest()
    {
        Testing::WriteImage("./layer.png", 4, 4);
        auto renderer = std::make_unique<VantorEngine::LevelComponents::Renderer>(Scene);
        Entity& camera = *Scene.AddEntity("Camera");
        camera.AddComponent(std::make_unique<Transform>(camera, 20.0f, 0.0f));
        camera.AddComponent(std::make_unique<VantorEngine::Components::Camera>(camera, 0.0f, 1.0f, 50.0f, 1.0f));
        // The camera has to be set before the move below, which leaves this pointer empty.
        renderer->SetCamera(&camera);
        Scene.AddLevelComponent(std::move(renderer));
        Entity& layer = *Scene.AddEntity("Layer");
        layer.AddComponent(std::make_unique<Transform>(layer, 0.0f, 0.0f, 2.0f, 2.0f));
        layer.AddComponent(std::make_unique<VantorEngine::Components::Sprite>(
            layer, "layer.png", true, VantorEngine::Color(), 1, false, false, false, 24.0f, 1.0f, 0));
        layer.AddComponent(std::make_unique<Parallax>(layer, true, false));
        // These point at components the scene's entities own, so the tests can change them between
        // draws without looking them up again.
        CameraPlace = camera.GetComponent<Transform>();
        LayerPlace = layer.GetComponent<Transform>();
        Layer = layer.GetComponent<Parallax>();
    }

    ~ParallaxDrawingTest() override
    {
        // OpenGL objects go while the window's context still exists.
        Scene.DeleteAllLevelComponents();
    }

    // Whether the layer shows at world x on the screen, in the middle row.
    bool ShowsAt(float screenX) const
    {
        // Pixel 640, 360 is the screen's centre. A screenX of -10 gives 640 - 144 = 496, and a red
        // value above 127 tells the bright layer from the black background.
        return PixelAt(640 + static_cast<int>(screenX * 14.4f), 360)[0] > 127;
    }

    Testing::EmptyState Scene;
    Transform* CameraPlace = nullptr;
    Transform* LayerPlace = nullptr;
    Parallax* Layer = nullptr;
};
}

TEST_F(ParallaxDrawingTest, ALayerMovesWithAShareOfTheCameraByItsDepth)
{
    struct Case
    {
        const char* Name;
        bool Active;
        int ZOrder;
        int CameraDepth;
        // Where the layer shows, relative to the screen's centre.
        float ScreenX;
    };
    // The camera stands at x 20 and the layer at 0, so the layer shows at 20 * factor - 20: a
    // factor of 0.5 gives -10, 0 gives -20 and 1 gives 0.
    const Case cases[] = {
        {"two layers behind the camera: half the camera's way", true, 2, 0, -10.0f},
        {"two layers before a camera at depth 3", true, 1, 3, -10.0f},
        {"one layer behind: stays in the world", true, 1, 0, -20.0f},
        {"at the camera's depth: stays on the screen", true, 3, 3, 0.0f},
        {"inactive: stays on the screen", false, 2, 0, 0.0f},
    };
    // Nothing puts the layer back between rows, so a shift that built up from draw to draw would
    // spoil the later ones.
    for (const Case& c : cases)
    {
        Layer->Active = c.Active;
        LayerPlace->ZOrder = c.ZOrder;
        CameraPlace->ZOrder = c.CameraDepth;
        // The depths must be set before this call, because it draws the picture that the pixel
        // checks read.
        Scene.GetLevelComponent(VantorEngine::ComponentTypes::Renderer)->Update(Scene.GetEntities());
        Present();
        // All three places are sampled, so the layer must be missing from the other two. They lie
        // 144 pixels apart and the layer is about 58 wide, so it can't cover two at once.
        for (const float x : {-20.0f, -10.0f, 0.0f})
            EXPECT_EQ(ShowsAt(x), x == c.ScreenX) << c.Name << ", at " << x;
    }
}
