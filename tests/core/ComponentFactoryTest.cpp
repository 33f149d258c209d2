/*
 * Checks how a type number becomes a component, once from a JSON element and once from the factory
 * directly. Entity::CreateComponent takes a parsed element and its owner, and for a type without a
 * class it prints one line and gives null. The direct ComponentFactory::Create call reads no JSON,
 * so its Transform keeps the values of construction, whereas the JSON path overwrites them even
 * where the element has no such field.
 */
#include "engine/core/ComponentFactory.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/JsonText.h"

using VantorEngine::Entity;
using VantorEngine::Serializer;
using VantorEngine::Components::Transform;

struct UnknownCase
{
    const char* Element;
    const char* Line;
};

TEST(ComponentFactory, TypesWithoutAClassPrintTheirValueAndMakeNothing)
{
    const UnknownCase cases[] = {
        {R"({})", "Unknown Type: 0"},
        {R"({"Type": 0})", "Unknown Type: 0"},
        {R"({"Type": 256})", "Unknown Type: 256"},
        {R"({"Type": 34359738368})", "Unknown Type: 34359738368"},
        {R"({"Type": 3})", "Unknown Type: 3"},
        // Read whole: cut to 32 bits this would be a Transform.
        {R"({"Type": 4294967297})", "Unknown Type: 4294967297"},
    };
    Entity owner("", true);
    for (const UnknownCase& c : cases)
    {
        SCOPED_TRACE(c.Element);
        Testing::CapturedOutput output;
        Serializer element = Testing::ParseJson(c.Element);
        // The null result goes straight into AddComponent, which must answer false for it and
        // leave the mask at 0.
        EXPECT_FALSE(owner.AddComponent(Entity::CreateComponent(element, owner)));
        EXPECT_EQ(owner.GetComponentMask(), 0u);
        EXPECT_EQ(output.Lines(), std::vector<std::string>{c.Line});
    }
}

TEST(ComponentFactory, TransformWithoutFieldsReadsZeros)
{
    Entity owner("", true);
    // With no Transform object in the element, the missing scales read as 0 instead of keeping the
    // 1 the factory gives.
    Serializer element = Testing::ParseJson(R"({"Type": 1})");
    auto component = Entity::CreateComponent(element, owner);
    auto* transform = dynamic_cast<Transform*>(component.get());
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->Position.x, 0.0f);
    EXPECT_EQ(transform->Position.y, 0.0f);
    EXPECT_EQ(transform->Position.w, 1.0f);
    EXPECT_EQ(transform->ScaleX, 0.0f);
    EXPECT_EQ(transform->ScaleY, 0.0f);
    EXPECT_EQ(transform->Rotation, 0.0f);
    EXPECT_EQ(transform->ZOrder, 0);
    EXPECT_FALSE(transform->UILayer);
}

TEST(ComponentFactory, BuildsWithTheFactoryValues)
{
    Entity owner("", true);
    auto component = VantorEngine::ComponentFactory::Create(VantorEngine::ComponentTypes::Transform, owner);
    auto* transform = dynamic_cast<Transform*>(component.get());
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->ScaleX, 1.0f);
    EXPECT_EQ(transform->ScaleY, 1.0f);
    // A named type bit is not enough: where the factory has no class for it, the result is null.
    EXPECT_EQ(VantorEngine::ComponentFactory::Create(VantorEngine::ComponentTypes::BackgroundMask, owner), nullptr);
}
