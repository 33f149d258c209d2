/*
 * Checks that a physics body reads from its saved element with defaults for what is missing, and
 * that saving and reading it back changes nothing. The first test takes the path of a level file,
 * through the component factory and onto an entity; the second calls Serialize and Deserialize
 * directly on two bodies.
 */
#include "engine/components/Physics.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "tests/support/JsonText.h"

using VantorEngine::Entity;
using VantorEngine::Serializer;
using VantorEngine::Components::Physics;

namespace
{
// The body the component factory makes from element, on an entity with a
// Transform.
Physics* BodyFrom(Entity& entity, const std::string& element)
{
    entity.AddComponent(std::make_unique<VantorEngine::Components::Transform>(entity));
    Serializer stored = Testing::ParseJson(element);
    entity.AddComponent(Entity::CreateComponent(stored, entity));
    // The entity owns the body, so the pointer is good only as long as the entity lives.
    return entity.GetComponent<Physics>();
}
}

TEST(PhysicsBodyTest, MissingKeysReadAsZero)
{
    Entity entity("body", true);
    Physics* body = BodyFrom(entity, R"({"Type": 4, "Physics": {"Velocity": {"X": 2.0}}})");

    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Mass, 0.0f);
    EXPECT_EQ(body->Velocity.x, 2.0f);
    EXPECT_EQ(body->Velocity.y, 0.0f);
    EXPECT_FALSE(body->UnaffectedByGravity);
}

TEST(PhysicsBodyTest, SavedBodyReadsBackTheSame)
{
    Entity entity("body", true);
    // No tested value is zero or false, because a key lost in saving would read as just that and
    // go unnoticed.
    Physics original(entity, 2.5f, VantorEngine::Vector(1.0f, -3.0f), VantorEngine::Vector(0.5f, 0.0f),
                     VantorEngine::Vector(0.0f, 4.0f), true, true);
    Serializer stored;
    original.Serialize(stored);

    Physics copy(entity);
    copy.Deserialize(stored);

    EXPECT_EQ(copy.Mass, 2.5f);
    EXPECT_EQ(copy.Velocity.y, -3.0f);
    EXPECT_EQ(copy.Acceleration.x, 0.5f);
    EXPECT_EQ(copy.Force.y, 4.0f);
    EXPECT_TRUE(copy.UnaffectedByTimeScaling);
    EXPECT_TRUE(copy.UnaffectedByGravity);
    EXPECT_EQ(copy.Velocity.w, 0.0f);
}
