/*
 * Checks a component that turns key events into walking and jumping, using a fox on a floor. Key
 * events take effect in the controller at once: a jump changes its state before the next frame,
 * while a held direction works through the entity step of the following frames. Contact events
 * from the collision pass tell the controller what it stands on, and that decides whether it may
 * jump. The tests read the results from the body's velocity, the model's animation and the
 * controller's own Grounded and GroundEntities.
 */
#include "engine/components/CharacterController.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Autoplay.h"
#include "engine/components/Health.h"
#include "engine/components/Model.h"
#include "engine/core/KeyboardEvent.h"
#include "engine/core/Serializer.h"
#include "engine/levelcomponents/Physics.h"
#include "engine/modules/GameStateManager.h"
#include "tests/levelcomponents/CollisionTesting.h"
#include "tests/support/JsonText.h"

using VantorEngine::Entity;
using VantorEngine::Vector;
using VantorEngine::Components::CharacterController;

namespace
{
// The fox, made by the component factory from its level element, standing
// on a floor it has just landed on; frames of 0.1 seconds run the entity
// step, then gravity when a test asks for it, then the collision pass.
class CharacterControllerTest : public Testing::CollisionFixture
{
protected:
    // The floor's top is at 0.5 and the fox's underside at 1.0. Falling at 10 units a second, the
    // fox would cover 1.0 in a 0.1 second frame, twice the gap, so a single pass is enough to land
    // it.
    CharacterControllerTest() : Gravity(State, Vector())
    {
        Floor = AddBox("Floor", 0.0f, 0.0f, 100.0f, 1.0f);
        Fox = AddBody("Fox", 0.0f, 1.5f, 1.0f, 1.0f, Vector(0.0f, -10.0f));
        // The key codes are the characters d (100), a (97) and space (32), so the tests can pass
        // character literals to Key.
        VantorEngine::Serializer element = Testing::ParseJson(R"({"Type": 2, "CharacterController": {
            "RightKey": 100, "LeftKey": 97, "JumpKey": 32, "Acceleration": 20.0, "JumpSpeed": 5.0, "Drag": 5.0,
            "WalkAnimation": "FoxWalk", "JumpAnimation": "FoxJump"}})");
        Fox->AddComponent(Entity::CreateComponent(element, *Fox));
        Controller = Fox->GetComponent<CharacterController>();
        // This pass has to come after the controller is added, because the contact it reports is
        // what sets Grounded.
        Pass.Update(State.GetEntities());
    }

    void Frame()
    {
        for (Entity* entity : State.GetEntities())
            entity->Update();
        // Gravity comes before the pass so that the pass, as the last step, settles the velocity
        // and position a test reads after the frame.
        Gravity.Update(State.GetEntities());
        Pass.Update(State.GetEntities());
    }

    // Any name other than "KeyDown" is sent with state 0, as a release. The event lives on the
    // stack, so it is valid for the length of the dispatch.
    static void Key(const std::string& name, int key)
    {
        const VantorEngine::KeyboardEvent event(name, key, name == "KeyDown" ? 1 : 0);
        VantorEngine::GlobalEngine->GetEventDispatcher().Dispatch(&event, nullptr);
    }

    VantorEngine::Components::Model& AddModel()
    {
        Fox->AddComponent(new VantorEngine::Components::Model(*Fox, true, false, false, "Fox.json", "",
                                                              VantorEngine::Color(), 1, false, false, false, false,
                                                              24.0f, 0, ""));
        return *Fox->GetComponent<VantorEngine::Components::Model>();
    }

    VantorEngine::LevelComponents::Physics Gravity;
    Entity* Floor;
    Entity* Fox;
    CharacterController* Controller;
};
}

TEST_F(CharacterControllerTest, HeldDirectionAcceleratesAgainstDrag)
{
    ASSERT_TRUE(Controller->Grounded);
    Key("KeyDown", 'd');

    std::vector<float> speeds;
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame();
        speeds.push_back(BodyOf(Fox).Velocity.x);
    }
    // Each frame adds (20 - 5 * speed) * 0.1: from 0 comes 2.0, then 2.0 + 1.0 = 3.0, then 3.0 +
    // 0.5 = 3.5.
    EXPECT_NEAR(speeds[0], 2.0f, 1e-5f);
    EXPECT_NEAR(speeds[1], 3.0f, 1e-5f);
    EXPECT_NEAR(speeds[2], 3.5f, 1e-5f);

    Key("KeyUp", 'd');
    Frame();
    // With no key held drag works alone and takes away half the speed in a frame: 3.5 - 1.75 =
    // 1.75.
    EXPECT_NEAR(BodyOf(Fox).Velocity.x, 3.5f - 3.5f * 5.0f * 0.1f, 1e-5f);
}

// Holding d, then letting go, for 3 seconds each: at every frame time the
// velocity rises to Acceleration / Drag (4) without passing it, then falls
// to 0 without turning back.
TEST_F(CharacterControllerTest, DragSettlesTheVelocityWithoutSwingingAtEveryFrameTime)
{
    // The long frames are the hard ones. From rest, a plain step of 20 * 0.5 = 10 would shoot past
    // 4 in the first frame, and so would 20 * 0.25 = 5; the short frames stay below it.
    for (const double frameTime : {1.0 / 240, 1.0 / 60, 1.0 / 20, 1.0 / 10, 1.0 / 4, 1.0 / 2})
    {
        SCOPED_TRACE("frames of " + std::to_string(frameTime) + " s");
        UseFrames(frameTime);
        // A reference to the body's own velocity, so it shows the new value after each Frame. It
        // is set back to 0 because the previous frame time ends close to 0, not exactly on it.
        float& speed = BodyOf(Fox).Velocity.x;
        speed = 0.0f;
        const int frames = static_cast<int>(3.0 / frameTime);
        std::string firstSwing;
        for (const bool held : {true, false})
        {
            Key(held ? "KeyDown" : "KeyUp", 'd');
            for (int frame = 1; frame <= frames; ++frame)
            {
                const float before = speed;
                Frame();
                // While held, the speed may not drop and may pass 4 by rounding alone; after
                // release, it may not rise or go below 0.
                const bool settling =
                    held ? before <= speed && speed <= 4.0f + 1e-4f : 0.0f <= speed && speed <= before;
                // Keeping the first swing gives one readable failure per frame time instead of one
                // for each of hundreds of frames.
                if (!settling && firstSwing.empty())
                    firstSwing = std::to_string(before) + " to " + std::to_string(speed) + " in frame " +
                                 std::to_string(frame) + (held ? " held" : " released");
            }
            EXPECT_NEAR(speed, held ? 4.0f : 0.0f, 0.01f);
        }
        EXPECT_EQ(firstSwing, "");
    }
}

TEST_F(CharacterControllerTest, JumpsOnlyFromTheGround)
{
    Gravity.SetGravity(Vector(0.0f, -10.0f));
    VantorEngine::Components::Model& model = AddModel();

    Key("KeyDown", ' ');
    EXPECT_FALSE(Controller->Grounded);
    // The jump clears Grounded at once, but the floor stays in GroundEntities, since no pass has
    // ended the contact yet.
    EXPECT_EQ(Controller->GroundEntities.count(Floor), 1u);
    EXPECT_EQ(model.GetAnimation(), "FoxJump");
    EXPECT_FALSE(model.Looping);
    Frame();
    // The jump speed less one frame of gravity: 5 - 10 * 0.1 = 4.0.
    EXPECT_NEAR(BodyOf(Fox).Velocity.y, 4.0f, 1e-5f);

    Key("KeyDown", ' ');
    // A second press in the air must leave the speed alone; a new jump would put it back to 5.
    EXPECT_NEAR(BodyOf(Fox).Velocity.y, 4.0f, 1e-5f);
}

// Gravity strong enough to undo a jump within one frame: the fox, walking
// into a stone beside it, never leaves the floor, so no new landing comes;
// it stands on the floor all the same and can jump again, every time.
TEST_F(CharacterControllerTest, AJumpUndoneWithinAFrameLeavesItStandingBesideAStone)
{
    // After one frame the jump speed is 5 - 100 * 0.1 = -5, so the fox is pressed onto the floor
    // again before the contact can end. Grounded then has to come back without a new contact
    // event.
    Gravity.SetGravity(Vector(0.0f, -100.0f));
    // The stone's left side is at 0.5, exactly where the fox's right side is, so walking right
    // adds a sideways contact that must not be mistaken for ground.
    AddBox("Stone", 1.0f, 1.0f, 1.0f, 1.0f);
    Key("KeyDown", 'd');
    for (int jump = 1; jump <= 3; ++jump)
    {
        Key("KeyDown", ' ');
        EXPECT_FALSE(Controller->Grounded) << "jump " << jump;
        Frame();
        Frame();
        EXPECT_TRUE(Controller->Grounded) << "jump " << jump;
        // The fox rests with its centre at 1.0: the floor's top at 0.5 plus half its own height.
        EXPECT_NEAR(PositionOf(Fox).y, 1.0f, 0.01f) << "jump " << jump;
    }
}

TEST_F(CharacterControllerTest, OnlyStandingOnSomethingGrounds)
{
    // The constructor has already landed the fox, so that ground is taken away before single
    // events are tried.
    Controller->Grounded = false;
    Controller->GroundEntities.clear();
    auto& dispatcher = VantorEngine::GlobalEngine->GetEventDispatcher();
    Entity* ledge = AddBox("Ledge", 5.0f, 0.0f, 1.0f, 1.0f);
    // Of the sides tried in this test, 2 alone means standing on the other entity.
    for (const std::uint8_t side : {0, 1, 3, 4})
    {
        const VantorEngine::CollisionStartedEvent touch(Floor, side);
        dispatcher.DispatchToParent(&touch, Fox);
        EXPECT_FALSE(Controller->Grounded) << int(side);
    }

    const VantorEngine::CollisionStartedEvent onFloor(Floor, 2);
    const VantorEngine::CollisionStartedEvent onLedge(ledge, 2);
    dispatcher.DispatchToParent(&onFloor, Fox);
    dispatcher.DispatchToParent(&onLedge, Fox);
    // The fox now stands on floor and ledge together. Losing one must keep it grounded, and losing
    // the second must not, which a single flag without the set could not tell apart.
    const VantorEngine::CollisionEndedEvent offFloor(Floor);
    dispatcher.DispatchToParent(&offFloor, Fox);
    EXPECT_TRUE(Controller->Grounded);
    const VantorEngine::CollisionEndedEvent offLedge(ledge);
    dispatcher.DispatchToParent(&offLedge, Fox);
    EXPECT_FALSE(Controller->Grounded);
}

TEST_F(CharacterControllerTest, WalksIdlesAndFacesTheWayOfTheKeys)
{
    // The controller alone: the model would stop an animation it cannot load.
    VantorEngine::Components::Model& model = AddModel();
    // Switched off first, so that finding it on below proves the controller started the animation.
    model.AnimationActive = false;

    Key("KeyDown", 'a');
    Controller->Update();
    EXPECT_EQ(model.GetAnimation(), "FoxWalk");
    EXPECT_TRUE(model.AnimationActive);
    EXPECT_TRUE(model.Looping);
    EXPECT_TRUE(model.FlipY);

    // With both keys down the fox keeps facing left; it turns once a is released.
    Key("KeyDown", 'd');
    Controller->Update();
    EXPECT_TRUE(model.FlipY);
    Key("KeyUp", 'a');
    Controller->Update();
    EXPECT_FALSE(model.FlipY);

    Key("KeyUp", 'd');
    Controller->Update();
    EXPECT_EQ(model.GetAnimation(), "");

    // On the ground, an update without a held key takes the animation away, as just seen. In the
    // air it must leave the jump animation in place.
    Controller->Grounded = false;
    model.SetAnimation("FoxJump");
    Controller->Update();
    EXPECT_EQ(model.GetAnimation(), "FoxJump");
}

TEST_F(CharacterControllerTest, DeveloperKeysSwitchAutoplayIgnoreDamageAndMoveOn)
{
    Key("KeyDown", 'b');
    Key("KeyDown", 'm');  // neither autoplay nor health yet: nothing happens
    Fox->AddComponent(new VantorEngine::Components::Autoplay(*Fox, false, 2.0f, 2.0f, 2.0f, 1.0f));
    Fox->AddComponent(new VantorEngine::Components::Health(*Fox, 100.0f));

    Key("KeyDown", 'm');
    EXPECT_EQ(Fox->GetComponent<VantorEngine::Components::Health>()->DamageScale, 0.0f);

    // Autoplay is a toggle on each KeyDown: the first press turns it on and the next one off, with
    // no release in between.
    Key("KeyDown", 'b');
    EXPECT_TRUE(Fox->GetComponent<VantorEngine::Components::Autoplay>()->Active);
    Key("KeyDown", 'b');
    EXPECT_FALSE(Fox->GetComponent<VantorEngine::Components::Autoplay>()->Active);

    Key("KeyDown", 'n');
    EXPECT_EQ(Engine->GetGameStateManager().GetAction(), VantorEngine::Modules::NextState);
}

TEST_F(CharacterControllerTest, StoresItsSettingsAndNotWhatItStandsOn)
{
    Controller->LandSound = "character_fox_land01";
    VantorEngine::Serializer stored;
    Controller->Serialize(stored);

    // The fox is standing on the floor here, yet neither Grounded nor GroundEntities may appear in
    // the stored form.
    EXPECT_EQ(Testing::JsonText(stored), Testing::JsonText(Testing::ParseJson(R"({"Type": 2, "CharacterController": {
        "Acceleration": 20.0, "Drag": 5.0, "JumpAnimation": "FoxJump", "JumpKey": 32, "JumpSound": "",
        "JumpSpeed": 5.0, "LandSound": "character_fox_land01", "LeftKey": 97, "RightKey": 100, "Type": 2,
        "WalkAnimation": "FoxWalk", "WalkSound": ""}})")));

    // Keys that are left out read as zero. The component made here is never added to the fox; read
    // owns it and frees it at the end of the test.
    VantorEngine::Serializer sparse = Testing::ParseJson(R"({"Type": 2, "CharacterController": {"JumpKey": 119}})");
    std::unique_ptr<VantorEngine::Component> read = Entity::CreateComponent(sparse, *Fox);
    const auto* controller = static_cast<CharacterController*>(read.get());
    EXPECT_EQ(controller->JumpKey, 119);
    EXPECT_EQ(controller->RightKey, 0);
    EXPECT_EQ(controller->Acceleration, 0.0f);
    EXPECT_FALSE(controller->Grounded);
}
