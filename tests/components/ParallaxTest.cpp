#include "engine/components/Parallax.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/components/Transform.h"
#include "engine/core/Entity.h"

using VantorEngine::Entity;
using VantorEngine::Components::Parallax;

TEST(ParallaxTest, LayersFollowTheCameraByTheirDepth)
{
    struct Case
    {
        bool Active;
        int ZOrder;
        int CameraDepth;
        float Factor;
    };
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
