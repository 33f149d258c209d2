#include "engine/levelcomponents/Collision.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Collision.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "tests/support/EmptyState.h"

using VantorEngine::Entity;
using VantorEngine::Point;

namespace
{
// A 2 by 1 box (scaled by 2 in x) at (10, 0) with its offsets far away,
// and a smaller box overlapping its right part.
class EntityAtPointTest : public ::testing::Test
{
protected:
    EntityAtPointTest()
    {
        AddBox("wide", 10.0f, 2.0f, 1.0f, 2.0f);
        AddBox("small", 12.0f, 2.0f, 1.0f, 1.0f);
        State.AddEntity("no box");
    }

    void AddBox(const std::string& name, float x, float width, float height, float scaleX)
    {
        Entity* entity = State.AddEntity(name);
        entity->AddComponent(std::make_unique<VantorEngine::Components::Transform>(*entity, x, 0.0f, scaleX, 1.0f));
        entity->AddComponent(
            std::make_unique<VantorEngine::Components::Collision>(*entity, width, height, true, 50.0f, 50.0f));
    }

    Testing::EmptyState State;
};
}

TEST_F(EntityAtPointTest, FirstBoxHoldingThePointStrictlyIsFound)
{
    struct Case
    {
        Point Where;
        std::string Expected;
    };
    const std::vector<Case> cases = {
        {Point(10.0f, 0.0f), "wide"},
        {Point(11.5f, 0.2f), "wide"},
        {Point(12.5f, 0.0f), "small"},
        {Point(12.0f, 0.0f), "small"},
        {Point(8.0f, 0.0f), ""},
        {Point(10.0f, 0.5f), ""},
        {Point(60.0f, 50.0f), ""},
    };
    for (const Case& c : cases)
    {
        const Entity* found = VantorEngine::LevelComponents::Collision::GetEntityAtPoint(State.GetEntities(), c.Where);
        EXPECT_EQ(found ? found->GetName() : "", c.Expected) << c.Where;
    }
}

TEST_F(EntityAtPointTest, StateAsksItsCollisionLevelComponent)
{
    State.AddDefaultLevelComponents(VantorEngine::ComponentTypes::Collision);

    EXPECT_EQ(State.GetEntityCollidingAtPosition(Point(12.5f, 0.0f), true)->GetName(), "small");
    EXPECT_EQ(State.GetEntityCollidingAtPosition(Point(0.0f, 0.0f), false), nullptr);
}

TEST(CollisionLevelComponentTest, StoresOnlyItsType)
{
    Testing::EmptyState state;
    VantorEngine::LevelComponents::Collision collision(state, 0.25f);
    VantorEngine::Serializer stored;

    collision.Serialize(stored);

    VantorEngine::Serializer element = stored.GetChild("Collision");
    std::uint64_t outer = 0;
    std::uint64_t inner = 0;
    stored.ReadULongLong("Type", outer);
    element.ReadULongLong("Type", inner);
    EXPECT_EQ(outer, 8u);
    EXPECT_EQ(inner, 8u);
    EXPECT_EQ(element.GetMemberNames(), std::vector<std::string>{"Type"});
}
