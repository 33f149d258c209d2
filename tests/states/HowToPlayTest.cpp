/*
 * Runs the how-to-play screen under a scripted player and checks its level components, the fox's
 * movement between the walls, the picking up and throwing of the balloon, and how the drawn panels
 * look. Each test first queues its steps on Script and then calls Play, which runs the screen and
 * the steps with it. A local that a step captures by reference must therefore live until Play
 * returns. The steps look the fox up afresh in the current screen through the fixture's static
 * helpers, so they keep no entity pointers from one step to the next.
 */
#include "game/states/HowToPlay.h"

#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/components/Collision.h"
#include "engine/components/Model.h"
#include "engine/components/Transform.h"
#include "engine/components/UsefulObjectInventory.h"
#include "engine/core/Entity.h"
#include "engine/core/LevelComponent.h"
#include "engine/levelcomponents/UsefulObject.h"
#include "tests/support/Legibility.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/Stage.h"

namespace
{
using namespace VantorEngine;

class HowToPlayTest : public Testing::ScreenFixture
{
protected:
    // Set in the constructor, which GoogleTest runs before SetUp and the test body, so the choice
    // is made before either of them starts.
    HowToPlayTest() { WithSound = true; }

    // The fox keeps the name it was spawned with: the fourth entity.
    static Entity& Fox() { return *Testing::ScreenScript::Current().GetEntities()[3]; }
    static Components::UsefulObjectInventory& Inventory()
    {
        return *Fox().GetComponent<Components::UsefulObjectInventory>(true);
    }
    // The fox's box: left, right and bottom edges.
    static float Edge(float side, float vertical)
    {
        // Box sizes are unscaled, so half the scaled size is taken from the centre. With vertical
        // 0, side picks the edge: at x 10 with width 4 and scale 2, side -1 gives 6 and side 1
        // gives 14. With any other vertical the result is the bottom edge and side is ignored.
        const auto* transform = Fox().GetComponent<Components::Transform>(true);
        const auto* box = Fox().GetComponent<Components::Collision>(true);
        return vertical == 0.0f ? transform->Position.x + side * box->Width * transform->ScaleX / 2.0f
                                : transform->Position.y - box->Height * transform->ScaleY / 2.0f;
    }
    static int Count(const std::string& prefix)
    {
        // rfind with start 0 can match only at the beginning of a name, so this counts names that
        // start with prefix. The carried item's mesh does not count as a balloon, because its
        // entity is named FollowMesh.
        int count = 0;
        for (Entity* entity : Testing::ScreenScript::Current().GetEntities())
            count += entity->GetName().rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

    HowToPlay Screen;
};

TEST_F(HowToPlayTest, BuildsThePlaygroundWithTheGameplayLevelComponentsInOrder)
{
    Script.Then([] {
        const auto& levelComponents = Testing::ScreenScript::Current().GetLevelComponents();
        const std::vector<ComponentType> expected = {ComponentTypes::Renderer, ComponentTypes::Light,
                                                     ComponentTypes::Physics, ComponentTypes::Collision,
                                                     ComponentTypes::UsefulObject};
        // An ASSERT leaves the step at once when the sizes differ, which keeps the indexing below,
        // up to levelComponents[4], within the list.
        ASSERT_EQ(levelComponents.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(levelComponents[i]->GetType(), expected[i]) << i;
        const auto* objects = static_cast<const LevelComponents::UsefulObject*>(levelComponents[4].get());
        EXPECT_EQ(objects->BalloonArchetypeName, "Balloon");
        EXPECT_EQ(objects->DistractionArchetypeName, "FireJar");
        EXPECT_EQ(Fox().GetName(), "[Entity " + std::to_string(Fox().GetID()) + "]");
        EXPECT_EQ(Testing::ScreenScript::Current().GetEntityByName("Player", false), nullptr);
        // 101 is the value of SDLK_e, the key that the throwing test presses.
        EXPECT_EQ(Inventory().ThrowKey, 101);
        EXPECT_EQ(Inventory().FollowName, "FollowMesh");
        EXPECT_FALSE(Named("FollowMesh").HasComponent(ComponentTypes::Physics));
    });
    Play({&Screen});
}

TEST_F(HowToPlayTest, TheFoxLandsOnTheFloorAndTheWallsHoldIt)
{
    // Without the items, which would stand in the way once one is carried.
    Script.Then([] {
        // The loop walks a copy of the entity list, so it does not depend on what DeleteEntity
        // does to the screen's own list meanwhile.
        State& screen = Testing::ScreenScript::Current();
        for (Entity* entity : std::vector<Entity*>(screen.GetEntities()))
            if (entity->HasComponent(ComponentTypes::UsefulObject))
                screen.DeleteEntity(entity);
    });
    Script.Wait(40).Then([] { EXPECT_NEAR(Edge(0.0f, 1.0f), -9.0f, 0.01f); });
    // The limit is checked inside the condition too, so passing through the wall on the way fails
    // the test even if the fox is pushed back later. An edge at -38.95 has arrived and is within
    // the limit. The key stays down for the further wait, which shows that the wall holds against
    // steady pushing.
    Script.Hold(SDLK_a).WaitUntil([] {
        EXPECT_GE(Edge(-1.0f, 0.0f), -39.001f);
        return Edge(-1.0f, 0.0f) < -38.9f;
    }, "the left wall").Wait(30).Then([] { EXPECT_GE(Edge(-1.0f, 0.0f), -39.001f); }).Release(SDLK_a);
    Script.Hold(SDLK_d).WaitUntil([] {
        EXPECT_LE(Edge(1.0f, 0.0f), 39.001f);
        return Edge(1.0f, 0.0f) > 38.9f;
    }, "the right wall").Wait(30).Then([] { EXPECT_LE(Edge(1.0f, 0.0f), 39.001f); }).Release(SDLK_d);
    Play({&Screen});
}

TEST_F(HowToPlayTest, TheFoxPicksUpTheBalloonAndThrowsItWithE)
{
    float followerHeight = 0.0f;
    // The height is noted after the items have settled and before the pick-up, as the base for the
    // comparison once the balloon is carried.
    Script.Wait(60).Then([&] { followerHeight = Named("FollowMesh").GetComponent<Components::Transform>(true)->Position.y; });
    // The balloon lies to the left, the fire jar to the right.
    Script.Hold(SDLK_a).WaitUntil([] { return Inventory().Category != 0; }, "the balloon picked up").Then([this] {
        EXPECT_TRUE(Output.Contains("Picked up event:/item_balloon_pickup01"));
        EXPECT_EQ(Inventory().Category, 1);
    });
    // The balloon's entity is still due for deletion in the step that sees the pick-up, so its
    // count is checked one step later.
    Script.Release(SDLK_a).Then([&] {
        EXPECT_EQ(Count("Balloon"), 0) << "deleted at the end of the frame of the pick-up";
        EXPECT_GT(Named("FollowMesh").GetComponent<Components::Transform>(true)->Position.y, followerHeight - 5.0f);
        EXPECT_EQ(Named("FollowMesh").GetComponent<Components::Model>(true)->Mesh, "Balloon.json");
    });
    Script.Press(SDLK_COMMA).Wait(2).Then([] { EXPECT_EQ(Inventory().Category, 1) << "the comma throws nothing here"; });
    // Throwing empties the inventory and puts a balloon entity back into the level, so the count
    // goes from 0 to 1 again.
    Script.Press(SDLK_e).Wait(2).Then([this] {
        EXPECT_EQ(Inventory().Category, 0);
        EXPECT_EQ(Count("Balloon"), 1);
        EXPECT_TRUE(Output.Contains("event:/character_fox_throw_item01"));
    });
    Play({&Screen});
}

TEST_F(HowToPlayTest, EveryLineStandsTallAndClearOfWhatLiesBehindIt)
{
    // Once the fox and the items have come to rest on the floor.
    Script.Wait(60).Then([this] {
        // The picture spans 864 of the window's 1280 columns from 208; the
        // menu's words reach into its left edge.
        Testing::ExpectLegibleWords([this](int x, int row) { return Script.PixelAtRow(x, row); }, 260, 1072, 0, 720);
    });
    Play({&Screen});
}

// The panels' dark boxes, the heading's included, keep clear of the
// window's top and bottom edges: along the rows next to either edge no pixel
// of the picture's width is as dark as a box makes what lies behind it.
TEST_F(HowToPlayTest, ThePanelsKeepClearOfTheWindowsEdges)
{
    constexpr int EdgeRows = 16;
    Script.Wait(60).Then([this] {
        // Visits rows 0 to 15, then jumps to 704 and goes on to 719, so only the two edge strips
        // are sampled.
        for (int row = 0; row < 720; row = row == EdgeRows - 1 ? 720 - EdgeRows : row + 1)
        {
            int boxed = 0;
            for (int x = 300; x <= 980; x += 10)
            {
                const Testing::ScreenScript::Pixel pixel = Script.PixelAtRow(x, row);
                // The three channels are summed: 2, 2 and 1 make 5 and count as boxed, while 2, 2
                // and 2 make 6 and do not.
                boxed += pixel[0] + pixel[1] + pixel[2] <= 5 ? 1 : 0;
            }
            EXPECT_EQ(boxed, 0) << "row " << row;
        }
    });
    Play({&Screen});
}

TEST_F(HowToPlayTest, MainMenuReturnsToTheTitle)
{
    Testing::Stage title("MainMenu");
    // The stage standing in for the title ends the game in its first frame, so the long wait only
    // keeps the script from running out before the change of screen.
    Script.Click(Point(-30.0f, -13.0f)).Wait(100);
    Play({&Screen, &title});
    EXPECT_EQ(Engine->GetGameStateManager().GetCurrentState(), &title);
}
}
