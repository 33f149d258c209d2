/*
 * Checks an Occluder on its own, without a level. One test saves the flags to JSON and reads them
 * back, and the other tries to attach the component to entities with different parts. AddComponent
 * reports by its result whether the entity took the component, so a refusal is an ordinary outcome
 * here.
 */
#include "engine/components/Occluder.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/components/Collision.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "tests/support/JsonText.h"

using VantorEngine::Entity;
using VantorEngine::Serializer;
using VantorEngine::Components::Occluder;

TEST(OccluderTest, SavesBothFlagsWithoutAnInnerTypeAndReadsThemBack)
{
    Entity owner("wall", true);
    Occluder original(owner, false, true);
    Serializer saved;
    original.Serialize(saved);
    EXPECT_EQ(Testing::JsonText(saved), Testing::JsonText(Testing::ParseJson(
                                            R"({"Type": 67108864, "Occluder": {"BlocksVision": false,
                                                "BlocksLight": true}})")));
    // Both flags start opposite to the saved ones, so a Deserialize that left either untouched
    // would fail.
    Occluder read(owner, true, false);
    read.Deserialize(saved);
    EXPECT_FALSE(read.BlocksVision);
    EXPECT_TRUE(read.BlocksLight);

    // BlocksLight is still true from the read above, which shows that a missing key overwrites the
    // old value instead of keeping it.
    Serializer empty = Testing::ParseJson(R"({"Occluder": {}})");
    read.Deserialize(empty);
    EXPECT_FALSE(read.BlocksLight) << "a missing key reads as false";
}

TEST(OccluderTest, NeedsATransformAndACollisionBox)
{
    struct Case
    {
        bool Transform;
        bool Collision;
    };
    const Case cases[] = {{false, false}, {true, false}, {true, true}};
    for (const Case& c : cases)
    {
        Entity entity("wall", true);
        if (c.Transform)
            entity.AddComponent(std::make_unique<VantorEngine::Components::Transform>(entity, 0.0f, 0.0f));
        if (c.Collision)
            entity.AddComponent(std::make_unique<VantorEngine::Components::Collision>(entity));
        const bool added = entity.AddComponent(std::make_unique<Occluder>(entity, true, true));
        EXPECT_EQ(added, c.Transform && c.Collision) << c.Transform << " " << c.Collision;
        // A refused component must not stay behind on the entity either.
        EXPECT_EQ(entity.HasComponent(VantorEngine::ComponentTypes::Occluder), added);
    }
}
