#include "engine/levelcomponents/OpaqueCover.h"

#include <vector>

#include "engine/components/Sprite.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/levelcomponents/Placement.h"
#include "tests/graphics/WindowTesting.h"
#include "tests/support/EmptyState.h"
#include "tests/support/WindowFixture.h"

using VantorEngine::CellGrid;
using VantorEngine::Color;
using VantorEngine::Entity;
using VantorEngine::Matrix;
using VantorEngine::Components::Sprite;
using VantorEngine::Components::Transform;
using VantorEngine::LevelComponents::DepthEntry;
using VantorEngine::LevelComponents::OpaqueCover;
using VantorEngine::LevelComponents::Placement;

namespace
{
// The cover is found from a depth order alone, with no renderer: a window
// of sprites placed straight in device coordinates (no camera).
class OpaqueCoverTest : public Testing::WindowFixture
{
protected:
    OpaqueCoverTest()
    {
        Testing::WriteImage("./opaque.png", 64, 64);
    }

    // A sprite of the opaque picture centred at x, y (device units), scale
    // units wide each way.
    void Add(float x, float y, float scale, float alpha, bool interface = false)
    {
        Entity& entity = *Scene.AddEntity("");
        entity.AddComponent(std::make_unique<Transform>(entity, x, y, scale, scale, 0.0f, 0, interface));
        entity.AddComponent(std::make_unique<Sprite>(entity, "opaque.png", true, Color(1.0f, 1.0f, 1.0f, alpha), 1,
                                                     false, false, false, 24.0f, 1.0f, 0));
        Order.push_back({0, interface, &entity});
    }

    void Find()
    {
        Cover.Find(Order, Matrix(), Placement());
    }

    static bool Holds(const std::vector<CellGrid::Run>& runs, int x, int y)
    {
        for (const CellGrid::Run& run : runs)
            if (x >= run.Left && x < run.Right && y >= run.Bottom && y < run.Top)
                return true;
        return false;
    }

    Testing::EmptyState Scene;
    std::vector<DepthEntry> Order;
    OpaqueCover Cover;
};

TEST_F(OpaqueCoverTest, ASpriteIsKeptOnlyWhereTheOpaqueSpritesAfterItLeaveItSeen)
{
    Add(0.0f, 0.0f, 1.0f, 1.0f);   // under: the whole window
    Add(-0.5f, 0.0f, 0.5f, 1.0f);  // over: the left half
    Find();

    // The last drawn is drawn everywhere; it paints over pixels within its
    // own, pixels 0 to 640 across and 180 to 540 up.
    const OpaqueCover::Entry over = Cover.Of(1);
    EXPECT_EQ(over.Kept, nullptr);
    const CellGrid::Run& painted = over.OpaquePixels;
    EXPECT_TRUE(Holds({painted}, 320, 360));
    EXPECT_TRUE(painted.Left >= 0 && painted.Right <= 640 && painted.Bottom >= 180 && painted.Top <= 540)
        << painted.Left << " " << painted.Bottom << " " << painted.Right << " " << painted.Top;

    const OpaqueCover::Entry under = Cover.Of(0);
    ASSERT_NE(under.Kept, nullptr);
    const std::vector<CellGrid::Run> kept = under.Kept->FindMarkedRuns();
    EXPECT_FALSE(Holds(kept, 320, 360));
    EXPECT_TRUE(Holds(kept, 960, 360));
    // Nothing opaque lies over the window's whole sprite but the half, and
    // the whole sprite itself covers the clear.
    EXPECT_FALSE(Holds(Cover.GetUncovered().FindMarkedRuns(), 960, 360));
}

TEST_F(OpaqueCoverTest, SeeThroughSpritesAndTheInterfaceCoverNothing)
{
    Add(0.0f, 0.0f, 1.0f, 1.0f);
    Add(0.0f, 0.0f, 1.0f, 0.5f);
    Add(0.0f, 0.0f, 1.0f, 1.0f, true);
    Find();

    for (const std::size_t index : {1u, 2u})
    {
        const OpaqueCover::Entry entry = Cover.Of(index);
        EXPECT_EQ(entry.Kept, nullptr) << index;
        EXPECT_TRUE(entry.OpaquePixels.IsEmpty()) << index;
    }
    EXPECT_EQ(Cover.Of(0).Kept, nullptr);
    EXPECT_FALSE(Cover.Of(0).OpaquePixels.IsEmpty());
}
}
