/*
 * Checks a component that carries a category number, ends its entity's sideways motion after a
 * collision and keeps the entity's "Collision" events from later listeners. The fixture builds one
 * entity from a JSON blueprint, and the tests drive it through Update, Serialize or the engine's
 * event dispatcher. Each test gets a fresh fixture object, so a velocity or collision flag changed
 * in one does not reach the next.
 */
#include "engine/components/UsefulObject.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/components/Collision.h"
#include "engine/components/Physics.h"
#include "engine/components/Transform.h"
#include "engine/core/CollisionEvent.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/JsonText.h"

using VantorEngine::Entity;
using VantorEngine::Serializer;
using VantorEngine::Components::Collision;
using VantorEngine::Components::Physics;
using VantorEngine::Components::UsefulObject;

namespace
{
class UsefulObjectTest : public Testing::EngineFixture
{
protected:
    // A thrown jar: flying right and falling.
    UsefulObjectTest() : Jar("Jar", true)
    {
        // The last Type, 4294967296, is 2 to the power of 32: cut to 32 bits it would become 0, so
        // it needs a wider integer all the way from the JSON text.
        Serializer components = Testing::ParseJson(R"({"Entity": {"Components": [
            {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
            {"Type": 4, "Physics": {"Mass": 1, "Velocity": {"X": 20, "Y": -3}}},
            {"Type": 8, "Collision": {"Width": 1, "Height": 1, "ResolveCollisions": true}},
            {"Type": 4294967296, "UsefulObject": {"Category": 2}}]}})");
        Jar.DeserializeBlueprint(components);
    }

    Entity Jar;
};
}

TEST_F(UsefulObjectTest, FactoryReadsTheCategoryFromItsLowByte)
{
    // 258 is 256 + 2, so its low byte holds 2. An absent Category gives 0.
    const std::pair<const char*, int> cases[] = {
        {R"({"Type": 4294967296, "UsefulObject": {"Category": 1}})", 1},
        {R"({"Type": 4294967296, "UsefulObject": {"Category": 258}})", 2},
        {R"({"Type": 4294967296, "UsefulObject": {}})", 0},
    };
    for (const auto& [text, category] : cases)
    {
        Serializer element = Testing::ParseJson(text);
        std::unique_ptr<VantorEngine::Component> component = Entity::CreateComponent(element, Jar);
        auto* item = dynamic_cast<UsefulObject*>(component.get());
        ASSERT_NE(item, nullptr) << text;
        EXPECT_EQ(item->Category, category) << text;
    }
}

TEST_F(UsefulObjectTest, StoresItsCategoryAndTypeTwice)
{
    Serializer stored;
    Jar.GetComponent<UsefulObject>()->Serialize(stored);
    EXPECT_EQ(Testing::JsonText(stored), R"({
	"Type" : 4294967296,
	"UsefulObject" : 
	{
		"Category" : 2,
		"Type" : 4294967296
	}
})");
}

TEST_F(UsefulObjectTest, StopsSlidingOnceStoppedAndKeepsFalling)
{
    Physics& body = *Jar.GetComponent<Physics>();
    Jar.Update();
    EXPECT_EQ(body.Velocity.x, 20.0f);

    // The flag is set by hand, so no second box is needed. The next Update clears x only; y stays
    // at -3.
    Jar.GetComponent<Collision>()->CollidedThisFrame = true;
    Jar.Update();
    EXPECT_EQ(body.Velocity.x, 0.0f);
    EXPECT_EQ(body.Velocity.y, -3.0f);
}

TEST_F(UsefulObjectTest, HoldsItsOwnCollisionEvents)
{
    // A later component of the item never hears its "Collision" events.
    int heard = 0;
    Engine->GetEventDispatcher().Attach(
        "Collision", VantorEngine::EventListener(nullptr, &heard, [&heard](const VantorEngine::Event*) { ++heard; },
                                                 &Jar));
    const VantorEngine::CollisionEvent touch(nullptr, 4);
    Engine->GetEventDispatcher().DispatchToParent(&touch, &Jar);
    EXPECT_EQ(heard, 0);
    // The listener holds a reference to a local counter, so it must be detached before the test
    // returns.
    Engine->GetEventDispatcher().Detach(&heard, "Collision");
}
