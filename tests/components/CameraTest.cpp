/*
 * Tests the camera's mapping between world and window, and what it saves. The size is the world
 * height that fills the window, so the scale is 720 divided by the size, and the expected pixels
 * follow from it. The tests need just an entity with a Transform and a Camera.
 */
#include "engine/components/Camera.h"

#include <gtest/gtest.h>

#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"

using VantorEngine::Entity;
using VantorEngine::Point;
using VantorEngine::Components::Camera;
using VantorEngine::Components::Transform;

namespace
{
// A 1280 by 720 window is assumed: no engine runs in these tests.
class CameraTest : public testing::Test
{
protected:
    // The returned camera belongs to Subject, so call this once per test and use the reference no
    // longer than the fixture lives.
    Camera& MakeCamera(float x, float y, float rotation, float size)
    {
        Subject.AddComponent(std::make_unique<Transform>(Subject, x, y, 1.0f, 1.0f, rotation, 0, false));
        Subject.AddComponent(std::make_unique<Camera>(Subject, 0.0f, 1.0f, size, 1.0f));
        return *Subject.GetComponent<Camera>();
    }

    Entity Subject{"Camera", true};
};

void ExpectNear(const Point& actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, 0.001f);
    EXPECT_NEAR(actual.y, y, 0.001f);
}
}

TEST_F(CameraTest, MapsItsCentreToTheMiddleOfTheWindow)
{
    const Camera& camera = MakeCamera(10.0f, 5.0f, 0.0f, 50.0f);
    // Size 50 gives 14.4 pixels a unit. A point 25 units above the centre lands at 360 + 360 =
    // 720, so window y grows upwards, and 640 pixels to the left are 44.4444 units.
    ExpectNear(camera.WorldToScreen(Point(10, 5)), 640.0f, 360.0f);
    ExpectNear(camera.WorldToScreen(Point(10, 30)), 640.0f, 720.0f);
    ExpectNear(camera.ScreenToWorld(Point(0, 0)), 10.0f - 44.4444f, -20.0f);
}

TEST_F(CameraTest, ConversionsAreInversesUnderRotation)
{
    // Size 20 gives 36 pixels a unit, the offset in the last check.
    const Camera& camera = MakeCamera(-3.0f, 7.0f, 1.5707964f, 20.0f);
    for (const Point& world : {Point(0, 0), Point(-3, 7), Point(12.5f, -4.0f)})
    {
        const Point back = camera.ScreenToWorld(camera.WorldToScreen(world));
        ExpectNear(back, world.x, world.y);
    }
    // A quarter turn of the camera turns the picture the other way: world
    // up from the centre lands to the right of the window's middle.
    ExpectNear(camera.WorldToScreen(Point(-3, 8)), 640.0f + 36.0f, 360.0f);
}

TEST_F(CameraTest, CodeIgnoresNearAndFarButFilesKeepThem)
{
    Camera& camera = MakeCamera(0.0f, 0.0f, 0.0f, 50.0f);
    EXPECT_EQ(camera.Near, 0.0f);
    EXPECT_EQ(camera.Far, 0.0f);

    camera.Near = 0.5f;
    camera.Far = 9.0f;
    VantorEngine::Serializer saved;
    camera.Serialize(saved);
    Entity other("Other", true);
    // Starts with size 0, so the 50 found below must come from the saved data.
    Camera copy(other, 0.0f, 0.0f, 0.0f, 1.0f);
    copy.Deserialize(saved);
    EXPECT_EQ(copy.Near, 0.5f);
    EXPECT_EQ(copy.Far, 9.0f);
    EXPECT_EQ(copy.Size, 50.0f);
}

TEST_F(CameraTest, AViewOfNoHeightPutsTheWholeWorldInTheMiddleOfTheWindow)
{
    // Size 0 would make the scale a division by zero; the expected answer is the window's middle
    // for every point.
    const Camera& camera = MakeCamera(10.0f, 5.0f, 0.0f, 0.0f);
    for (const Point& world : {Point(10, 5), Point(12.5f, -4.0f)})
        ExpectNear(camera.WorldToScreen(world), 640.0f, 360.0f);
}
