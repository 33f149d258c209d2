/*
 * Checks that a Transform written to a Serializer comes back field by field in a second instance,
 * and that its matrix applies scale, rotation and translation in that order. Both tests build the
 * component straight on a bare Entity, with no level running.
 */
#include "engine/components/Transform.h"

#include <gtest/gtest.h>

#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/math/Point.h"

using VantorEngine::Entity;
using VantorEngine::Point;
using VantorEngine::Serializer;
using VantorEngine::Components::Transform;

TEST(Transform, SavedAndReadBackKeepsEveryField)
{
    Entity owner("", true);
    Transform original(owner, Point(1.5f, -2.25f), 0.1f, 3.0f, 0.75f, -4, true);
    Serializer element;
    original.Serialize(element);

    EXPECT_EQ(element.Root["Type"].asUInt64(), 1u);
    EXPECT_EQ(element.Root["Transform"]["Type"].asUInt64(), 1u);
    EXPECT_TRUE(element.Root["Transform"]["ZOrder"].isInt());
    EXPECT_TRUE(element.Root["Transform"]["UILayer"].isBool());
    // W is left out of the stored position, yet the copy below must still end up with w at 1, or
    // the matrix would not move it as a point.
    EXPECT_FALSE(element.Root["Transform"]["Position"].isMember("W"));

    Transform copy(owner);
    copy.Deserialize(element);
    EXPECT_EQ(copy.Position.x, 1.5f);
    EXPECT_EQ(copy.Position.y, -2.25f);
    EXPECT_EQ(copy.Position.w, 1.0f);
    // 0.1f has no exact binary form, so exact equality here rules out a round trip that loses
    // digits.
    EXPECT_EQ(copy.ScaleX, 0.1f);
    EXPECT_EQ(copy.ScaleY, 3.0f);
    EXPECT_EQ(copy.Rotation, 0.75f);
    EXPECT_EQ(copy.ZOrder, -4);
    EXPECT_TRUE(copy.UILayer);
}

TEST(Transform, MatrixScalesThenTurnsThenMoves)
{
    Entity owner("", true);
    const Transform transform(owner, 5.0f, 7.0f, 2.0f, 3.0f, 1.5707964f, 0, false);
    // (1, 1) scaled to (2, 3), turned a quarter to (-3, 2), moved to (2, 9).
    const VantorEngine::Vec3 moved = transform.GetMatrix() * Point(1.0f, 1.0f);
    EXPECT_NEAR(moved.x, 2.0f, 1e-5f);
    EXPECT_NEAR(moved.y, 9.0f, 1e-5f);
    // A direction is turned and scaled but not moved.
    const VantorEngine::Vec3 turned = transform.GetMatrix() * VantorEngine::Vec3(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 2.0f, 1e-5f);
}
