/*
 * Tests automatic play by listening to the key events it broadcasts. The fixture builds a fox from
 * level elements and steps the State in quarter-second frames, while KeyLog notes each key with
 * the frame it came in. With times of 2.0 seconds the timers fire every 8 frames, and the expected
 * frame numbers follow from that. Further tests cover the random restart, entities added while the
 * State is updating, and what gets saved.
 */
#include "engine/components/Autoplay.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/CharacterController.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyboardEvent.h"
#include "engine/core/Serializer.h"
#include "engine/math/Random.h"
#include "tests/levelcomponents/CollisionTesting.h"
#include "tests/support/JsonText.h"

using VantorEngine::Entity;
using VantorEngine::Event;
using VantorEngine::Vector;
using VantorEngine::Components::Autoplay;
using Lines = std::vector<std::string>;

namespace
{
// Hears every broadcast key as "<frame> <event> <key>"; when asked, adds an
// entity to the State on each key, as a throw would.
class KeyLog
{
public:
    // Holds the frame counter by reference, so each entry shows the frame running when the key
    // arrives. The counter and the State must outlive the log.
    KeyLog(VantorEngine::State& state, int& frame, bool spawn) : Scene(state), Frame(frame), Spawn(spawn)
    {
        auto& dispatcher = VantorEngine::GlobalEngine->GetEventDispatcher();
        dispatcher.Attach("KeyDown", VantorEngine::EventListener::Bind(this, &KeyLog::OnKey));
        dispatcher.Attach("KeyUp", VantorEngine::EventListener::Bind(this, &KeyLog::OnKey));
    }
    // The dispatcher is global and its listeners are bound to this object, so they have to go
    // before it does; a later key would otherwise call into a dead log.
    ~KeyLog() { VantorEngine::GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this); }

    Lines Keys;

private:
    void OnKey(const Event* event)
    {
        // The cast is unchecked and relies on the constructor attaching this method to the two
        // keyboard events alone.
        const auto* key = static_cast<const VantorEngine::KeyboardEvent*>(event);
        Keys.push_back(std::to_string(Frame) + " " + key->EventName + " " + std::to_string(key->Key));
        if (!Spawn)
            return;
        Entity* thrown = Scene.AddEntity("Jar");
        thrown->AddComponent(std::make_unique<VantorEngine::Components::Transform>(*thrown, 1.0f, 1.0f));
        thrown->AddComponent(std::make_unique<VantorEngine::Components::Physics>(*thrown, 1.0f, Vector(1.0f, 0.0f)));
    }

    VantorEngine::State& Scene;
    int& Frame;
    bool Spawn;
};

// A fox with a controller and automatic play read from its level elements,
// in frames of a quarter second.
class AutoplayTest : public Testing::CollisionFixture
{
protected:
    AutoplayTest()
    {
        // The frame length is a power of two, so adding it up gives exactly 2.0 after 8 frames,
        // with no rounding that could move a key by a frame.
        UseFrames(0.25);
        VantorEngine::ResetRandom();
        Fox = AddBody("Fox", 0.0f, 1.0f, 1.0f, 1.0f, Vector());
        Add(R"({"Type": 2, "CharacterController": {"RightKey": 100, "LeftKey": 97, "JumpKey": 32}})");
        Add(R"({"Type": 274877906944, "Autoplay": {"Active": true, "LeftToggleTime": 2.0,
            "RightToggleTime": 2.0, "JumpTime": 2.0, "RandomTime": 0.0}})");
        Play = Fox->GetComponent<Autoplay>();
    }

    // A method of its own because GoogleTest's ASSERT macros return from the function they stand
    // in and cannot be used in a constructor.
    void Add(const std::string& text)
    {
        VantorEngine::Serializer element = Testing::ParseJson(text);
        ASSERT_TRUE(Fox->AddComponent(Entity::CreateComponent(element, *Fox)));
    }

    // Frames of the State: entities, then the level components it holds.
    void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // Counted before the update, so keys sent in the first update belong to frame 1.
            ++FrameNumber;
            State.UpdateAll();
        }
    }

    Entity* Fox;
    Autoplay* Play;
    int FrameNumber = 0;
};
}

TEST_F(AutoplayTest, TogglesBothDirectionsAndJumpsOnItsTimers)
{
    KeyLog log(State, FrameNumber, false);

    RunFrames(16);

    // A direction key toggles, down in frame 8 and up in frame 16, whereas the jump key goes down
    // and up within one frame.
    EXPECT_EQ(log.Keys, (Lines{"8 KeyDown 97", "8 KeyDown 100", "8 KeyDown 32", "8 KeyUp 32", "16 KeyUp 97",
                               "16 KeyUp 100", "16 KeyDown 32", "16 KeyUp 32"}));
    const auto* controller = Fox->GetComponent<VantorEngine::Components::CharacterController>();
    EXPECT_FALSE(controller->LeftHeld);
    EXPECT_FALSE(controller->RightHeld);
}

TEST_F(AutoplayTest, InactiveItWaitsAndTheTimersStandStill)
{
    KeyLog log(State, FrameNumber, false);
    Play->Active = false;
    RunFrames(10);
    EXPECT_TRUE(log.Keys.empty());
    EXPECT_EQ(Play->LeftTimer, 0.0f);

    Play->Active = true;
    RunFrames(8);
    // Ten idle frames and 8 active ones make 18. Had the timers run on while inactive, the first
    // key would have come sooner.
    EXPECT_EQ(log.Keys.front(), "18 KeyDown 97");
}

TEST_F(AutoplayTest, TimersRestartWithinTheRandomSpread)
{
    Play->RandomTime = 1.0f;
    RunFrames(8);

    // Each timer fired once and restarted at the engine's next draw within
    // the spread, in the order left, right, jump.
    VantorEngine::ResetRandom();
    // The fixture reset the generator as well, so repeating its first three draws gives the values
    // the timers must hold, provided nothing else draws in those 8 frames.
    for (const float timer : {Play->LeftTimer, Play->RightTimer, Play->JumpTimer})
    {
        EXPECT_GE(timer, -1.0f);
        EXPECT_LE(timer, 1.0f);
        const float draw = VantorEngine::RandomFloat(-1.0f, 1.0f);
        // A draw of zero would make a timer that simply restarts at zero look right.
        EXPECT_NE(draw, 0.0f);
        EXPECT_EQ(timer, draw);
    }
    EXPECT_TRUE(Play->LeftPressed);
}

TEST_F(AutoplayTest, KeyListenerThatSpawnsDuringTheEntityPass)
{
    // The jars are added from inside the fox's own update, so the State's walk over its entities
    // has to bear the list growing under it.
    KeyLog log(State, FrameNumber, true);
    State.AddDefaultLevelComponents(VantorEngine::ComponentTypes::Physics | VantorEngine::ComponentTypes::Collision);

    RunFrames(20);

    // The fox plus one jar per key: four keys in frame 8 and four in frame 16 make 9 entities.
    EXPECT_EQ(State.GetEntities().size(), 1u + log.Keys.size());
    // The first jar, added in frame 8, moves from that frame's physics on.
    const Entity* first = State.GetEntities()[1];
    // Frames 8 to 20 are 13 steps of 0.25 at speed 1, from x 1 to 4.25. Starting a frame late
    // would give 4.0.
    EXPECT_NEAR(first->GetComponent<VantorEngine::Components::Transform>()->Position.x, 1.0f + 13 * 0.25f, 1e-4f);
}

TEST_F(AutoplayTest, StoresItsSettingsOnly)
{
    // The frames run first so that a key is held when saving, and the stored text can show that
    // such running state is left out.
    RunFrames(8);
    VantorEngine::Serializer stored;
    Play->Serialize(stored);

    EXPECT_EQ(Testing::JsonText(stored), Testing::JsonText(Testing::ParseJson(R"({"Type": 274877906944,
        "Autoplay": {"Active": true, "JumpTime": 2.0, "LeftToggleTime": 2.0, "RandomTime": 0.0,
        "RightToggleTime": 2.0}})")));
}
