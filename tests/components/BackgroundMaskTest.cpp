/*
 * Tests a component that acts once, in its constructor, by changing the Model already on its
 * entity, and that stores no settings of its own. The cases cover an entity with a Model, one
 * without, and saving and reading.
 */
#include "engine/components/BackgroundMask.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/components/Model.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "tests/support/JsonText.h"

using VantorEngine::Color;
using VantorEngine::Entity;
using VantorEngine::Components::BackgroundMask;
using VantorEngine::Components::Model;

TEST(BackgroundMaskTest, TurnsTheModelIntoAGreyMultiplyingMask)
{
    Entity entity("mask", true);
    entity.AddComponent(std::make_unique<VantorEngine::Components::Transform>(entity, 0.0f, 0.0f));
    entity.AddComponent(std::make_unique<Model>(entity, true, false, false, "hill.json", "", Color(0.1f, 0.9f, 0.3f, 0.5f),
                                                1, false, false, false, false, 24.0f, 0u, ""));
    // The Model has to be added before the mask, which looks for it on construction. The colour
    // given above is replaced outright: 0.1, 0.9 and 0.3 all become 0.75, and alpha goes from 0.5
    // to 1.
    entity.AddComponent(std::make_unique<BackgroundMask>(entity, true));
    const Model& model = *entity.GetComponent<Model>();
    EXPECT_EQ(model.BlendingMode, 3);
    for (const float channel : {model.Color.GetR(), model.Color.GetG(), model.Color.GetB()})
        EXPECT_FLOAT_EQ(channel, 0.75f);
    EXPECT_FLOAT_EQ(model.Color.GetA(), 1.0f);
}

TEST(BackgroundMaskTest, DoesNothingWithoutAModel)
{
    Entity entity("bare", true);
    // The mask is a temporary that is never added, so the entity must not list it afterwards.
    EXPECT_NO_THROW(BackgroundMask(entity, false));
    EXPECT_FALSE(entity.HasComponent(VantorEngine::ComponentTypes::BackgroundMask));
}

TEST(BackgroundMaskTest, SavesOnlyItsSixtyFourBitTypeAndReadsNothingBack)
{
    Entity entity("bare", true);
    BackgroundMask mask(entity, true);
    VantorEngine::Serializer saved;
    mask.Serialize(saved);
    EXPECT_EQ(Testing::JsonText(saved), Testing::JsonText(Testing::ParseJson(
                                            R"({"Type": 34359738368, "BackgroundMask": {"Type": 34359738368}})")));
    // The type is 2 to the power of 35, too large for 32 bits, so it is read as a 64-bit number.
    EXPECT_EQ(saved.Root["Type"].asUInt64(), 34359738368u);

    VantorEngine::Serializer other = Testing::ParseJson(R"({"BackgroundMask": {"Flag": false}})");
    mask.Deserialize(other);
    EXPECT_TRUE(mask.Flag);
}
