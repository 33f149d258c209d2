/*
 * Runs the collision test screen and checks it from three sides: the values it sets in its level,
 * the pixels it draws and the sounds it leaves playing. The checks are queued on Script and take
 * place while Play runs the screen.
 */
#include "game/states/TovinState.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/components/UsefulObjectInventory.h"
#include "engine/core/Entity.h"
#include "engine/levelcomponents/UsefulObject.h"
#include "tests/support/Doorway.h"
#include "tests/support/ScreenFixture.h"

namespace
{
using namespace VantorEngine;

// The collision test screen runs on the fixture's copy of the assets, whose
// blueprint "balloon" it rewrites.
class TovinStateTest : public Testing::ScreenFixture
{
protected:
    // Applies to all tests here, though only the last one counts sound instances.
    TovinStateTest() { WithSound = true; }

    TovinState Screen;
};

TEST_F(TovinStateTest, LoadsTheTestLevelTunesItsFoxAndSavesTheBalloonBlueprint)
{
    Script.Then([this] {
        EXPECT_EQ(Screen.GetName(), "Collision Test");
        const auto* objects = Screen.GetLevelComponent<LevelComponents::UsefulObject>(ComponentTypes::UsefulObject);
        // On null, ASSERT_NE leaves just this lambda, before the pointer is used.
        ASSERT_NE(objects, nullptr);
        EXPECT_EQ(objects->BalloonMesh, "Balloon.json");
        EXPECT_EQ(objects->DistractionMesh, "Color.json");
        const auto* inventory =
            Screen.GetEntityByID(5716, true)->GetComponent<Components::UsefulObjectInventory>(true);
        EXPECT_EQ(inventory->BalloonJumpSpeed, 100.0f);
        EXPECT_EQ(inventory->NormalJumpSpeed, 50.0f);
        const std::string saved = Folder.ReadFile("blueprints/balloon");
        EXPECT_NE(saved.find("\"Name\" : \"Object\""), std::string::npos) << saved;
        // Comparing with the live entity's ID ties the saved text to the object in this level.
        EXPECT_NE(saved.find("\"ID\" : " + std::to_string(Named("Object").GetID())), std::string::npos);
    });
    Play({&Screen});
}

TEST_F(TovinStateTest, DrawsItsRayAsARedArrowWithARedSquareAtEveryHit)
{
    // The ray runs from (-5, 0) to about (9.14, -14.14); the test level's
    // crate, floor and the right wall lie across it.
    Script.Then([this] {
        // The arrow's shaft, before and between the squares.
        for (const Point& onShaft : {Point(-3.0f, -2.0f), Point(1.5f, -6.5f), Point(8.0f, -13.0f)})
        {
            // These points satisfy x + y = -5, the line of the ray: -3 - 2, 1.5 - 6.5 and 8 - 13.
            const Testing::ScreenScript::Pixel pixel = Script.PixelAt(onShaft);
            EXPECT_GT(pixel[0], 200) << onShaft.x;
            EXPECT_LT(pixel[1], 60) << onShaft.x;
        }
        for (const Point& hit : {Point(-1.0f, -4.0f), Point(4.0f, -9.0f), Point(9.0f, -14.0f)})
        {
            // The shift of 0.3 on both axes leaves the line, as -0.7 - 3.7 = -4.4, so the red
            // found there belongs to the square and not to the shaft.
            const Testing::ScreenScript::Pixel pixel = Script.PixelAt(Point(hit.x + 0.3f, hit.y + 0.3f));
            EXPECT_GT(pixel[0], 200) << hit.x;
            EXPECT_LT(pixel[1], 60) << hit.x;
        }
        // Off the ray, beside the first square.
        EXPECT_LT(Script.PixelAt(Point(-3.0f, -5.5f))[0], 200);
    });
    Play({&Screen});
}

TEST_F(TovinStateTest, EnteringAgainLeavesOneAmbience)
{
    Testing::Doorway elsewhere("Elsewhere", "Collision Test");
    Script.Then([] {}).Then([] { GlobalEngine->GetGameStateManager().SetState("Elsewhere"); });
    Script.WaitForScreen("Collision Test").Then([] { GlobalEngine->GetGameStateManager().SetState("Elsewhere"); });
    // This is the third visit, so an ambience left behind by each earlier one would make the count
    // 3.
    Script.WaitForScreen("Collision Test").Then([this] { EXPECT_EQ(Instances("ambience_forest_night01"), 1); });
    Play({&Screen, &elsewhere});
}
}
