/*
 * Checks a collision box in two respects. Its geometry is worked out from the owner's Transform,
 * so it follows scale and position and fails without one. Its contacts are a set of other
 * entities, which the tests fill by hand through ReplaceContacts instead of running a collision
 * pass. The rule behind most of the tests is that no set may keep an entity that has been deleted
 * or has lost its box.
 */
#include "engine/components/Collision.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/EntityException.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "tests/support/EmptyState.h"
#include "tests/support/JsonText.h"

using VantorEngine::Entity;
using VantorEngine::Point;
using VantorEngine::Serializer;
using VantorEngine::Components::Collision;
using VantorEngine::Components::Transform;

namespace
{
void ExpectPoint(const Point& actual, float x, float y, const std::string& what)
{
    EXPECT_FLOAT_EQ(actual.x, x) << what;
    EXPECT_FLOAT_EQ(actual.y, y) << what;
}

// An entity with a Transform at position and a box on it.
Collision* AddBox(VantorEngine::State& state, const std::string& name, Point position = Point())
{
    Entity* entity = state.AddEntity(name);
    entity->AddComponent(std::make_unique<Transform>(*entity, position));
    entity->AddComponent(std::make_unique<Collision>(*entity));
    // The entity belongs to the state, so the returned pointer is good until the entity or its box
    // is deleted.
    return entity->GetComponent<Collision>();
}
}

TEST(CollisionBoxTest, GeometryScalesTheSizeButNotTheOffsets)
{
    struct Case
    {
        float ScaleX;
        float Rotation;
        Point Centre;
        Point TopLeft;
        Point BottomRight;
    };
    // First row: the centre is (10 + 1, 5 - 1) = (11, 4), half the width is 2 * 3 / 2 = 3 and half
    // the height 1 * 2 / 2 = 1, which gives x from 8 to 14 and y from 5 down to 3. Doubling ScaleX
    // widens the box but leaves the centre at 11, as offsets are not scaled. The last row repeats
    // the first with a rotation, which must change nothing.
    const std::vector<Case> cases = {
        {3.0f, 0.0f, Point(11.0f, 4.0f), Point(8.0f, 5.0f), Point(14.0f, 3.0f)},
        {6.0f, 0.0f, Point(11.0f, 4.0f), Point(5.0f, 5.0f), Point(17.0f, 3.0f)},
        {3.0f, 0.5f, Point(11.0f, 4.0f), Point(8.0f, 5.0f), Point(14.0f, 3.0f)},
    };
    for (const Case& c : cases)
    {
        Entity entity("box", true);
        entity.AddComponent(std::make_unique<Transform>(entity, 10.0f, 5.0f, c.ScaleX, 2.0f, c.Rotation));
        // The box refers to the entity for its Transform but is not added to it, so it can live on
        // the stack.
        Collision box(entity, 2.0f, 1.0f, true, 1.0f, -1.0f);
        const std::string what = "scale " + std::to_string(c.ScaleX) + " rotation " + std::to_string(c.Rotation);

        ExpectPoint(box.GetPosition(), c.Centre.x, c.Centre.y, what);
        ExpectPoint(box.GetTopLeft(), c.TopLeft.x, c.TopLeft.y, what);
        ExpectPoint(box.GetBottomRight(), c.BottomRight.x, c.BottomRight.y, what);
        EXPECT_FLOAT_EQ(box.GetScaledWidth(), 2.0f * c.ScaleX) << what;
        EXPECT_FLOAT_EQ(box.GetScaledHalfHeight(), 1.0f) << what;
    }
}

TEST(CollisionBoxTest, GeometryWithoutATransformThrows)
{
    Entity entity("bare", true);
    // Creating a box without a Transform is allowed; asking for its position is what throws.
    Collision box(entity);

    try
    {
        box.GetPosition();
        FAIL() << "no throw";
    }
    catch (const VantorEngine::EntityException& e)
    {
        EXPECT_EQ(e.GetInfo(), "Error finding component.");
        EXPECT_EQ(e.GetID(), entity.GetID());
    }
}

TEST(CollisionBoxTest, ReadingMakesATriggerWithoutResolveCollisionsAndClearsTheHitFlag)
{
    Entity entity("box", true);
    Collision box(entity);
    // Set beforehand, so that finding it false below shows that reading cleared it.
    box.CollidedThisFrame = true;
    Serializer element = Testing::ParseJson(R"({"Type": 8, "Collision": {"Width": 2.5, "Height": 1.0}})");

    box.Deserialize(element);

    EXPECT_FALSE(box.ResolveCollisions);
    EXPECT_FALSE(box.CollidedThisFrame);
    EXPECT_EQ(box.Width, 2.5f);
    EXPECT_EQ(box.OffsetX, 0.0f);
}

TEST(CollisionBoxTest, DeletedEntityLeavesEveryContactSet)
{
    Testing::EmptyState state;
    Collision* walker = AddBox(state, "walker");
    Collision* floor = AddBox(state, "floor");
    AddBox(state, "wall");
    Collision* bystander = AddBox(state, "bystander");
    Entity* floorEntity = state.GetEntityByName("floor", true);
    // The walker touches floor and wall, the floor touches the walker, and the bystander touches
    // the wall. Deleting the floor must therefore change the walker's set and leave the
    // bystander's alone.
    walker->ReplaceContacts({floorEntity, state.GetEntityByName("wall", true)});
    floor->ReplaceContacts({state.GetEntityByName("walker", true)});
    bystander->ReplaceContacts({state.GetEntityByName("wall", true)});

    state.DeleteEntity(floorEntity);

    EXPECT_FALSE(walker->IsCollidingWith("floor"));
    EXPECT_TRUE(walker->IsCollidingWith("wall"));
    EXPECT_EQ(walker->GetContacts().size(), 1u);
    EXPECT_TRUE(bystander->IsCollidingWith("wall"));

    // Frees the walker's box, so the pointer walker must not be used from here on. The walker
    // still lists the wall, and its going must not disturb the bystander's own contact with that
    // wall.
    state.DeleteEntity(std::string("walker"));
    EXPECT_TRUE(bystander->IsCollidingWith("wall"));
}

TEST(CollisionBoxTest, EntitiesThatTouchEachOtherAreDeletedTogether)
{
    Testing::EmptyState state;
    Collision* a = AddBox(state, "a");
    Collision* b = AddBox(state, "b");
    a->ReplaceContacts({state.GetEntityByName("b", true)});
    b->ReplaceContacts({state.GetEntityByName("a", true)});

    // Whichever entity goes first is still in the other's set, so deletion has to cope with
    // partners that vanish along the way.
    state.DeleteAllEntities();

    EXPECT_TRUE(state.GetEntities().empty());
}

TEST(CollisionBoxTest, RemovedComponentLeavesItsPartnersSets)
{
    Testing::EmptyState state;
    Collision* walker = AddBox(state, "walker");
    AddBox(state, "crate");
    Entity* crate = state.GetEntityByName("crate", true);
    walker->ReplaceContacts({crate});

    // The crate itself lives on and was never given contacts of its own, yet the walker has to
    // lose it once its box is gone.
    crate->DeleteComponent(VantorEngine::ComponentTypes::Collision);

    EXPECT_FALSE(walker->IsCollidingWith(crate));
    // With a new box the same entity can be a contact again, this time taken out through
    // RemoveContact.
    crate->AddComponent(std::make_unique<Collision>(*crate));
    walker->ReplaceContacts({crate});
    walker->RemoveContact(crate);
    EXPECT_TRUE(walker->GetContacts().empty());
}

TEST(CollisionBoxTest, ReplacingTheContactsWithThemselvesKeepsThem)
{
    Testing::EmptyState state;
    Collision* walker = AddBox(state, "walker");
    AddBox(state, "floor");
    walker->ReplaceContacts({state.GetEntityByName("floor", true)});

    // The argument comes from the box's own contacts, so a replacement that cleared the set before
    // reading the argument could lose them.
    walker->ReplaceContacts(walker->GetContacts());

    EXPECT_TRUE(walker->IsCollidingWith("floor"));
    EXPECT_EQ(walker->GetContacts().size(), 1u);
}
