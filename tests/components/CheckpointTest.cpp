/*
 * Checks checkpoints that the fox lights by touching them, and the restore that the p key brings.
 * A touch lights the brazier, plays its sound and stores the level; p puts the stored level back,
 * or the level as it was read when nothing has been touched. Most tests play a level with two
 * callbacks: the step, which moves the fox or presses keys before a frame does its work, and the
 * check, which looks at the result after that same frame. Lit state, positions and entity IDs all
 * have to come through the restore.
 */
#include "engine/components/Checkpoint.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Health.h"
#include "engine/components/Light.h"
#include "engine/components/ParticleEmitter.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Exception.h"
#include "engine/core/Serializer.h"
#include "tests/components/GameplayLevel.h"
#include "tests/support/JsonText.h"
#include "tests/support/LevelFixture.h"

using VantorEngine::Entity;
using VantorEngine::Components::Checkpoint;
using VantorEngine::Components::Transform;
using Testing::SteppedLevel;
namespace Gameplay = Testing::Gameplay;

namespace
{
constexpr int RestoreKey = 'p';

// The fox at home (x 0), a checkpoint at x 3 and a second one at x 6.
class CheckpointTest : public Testing::LevelFixture<>
{
protected:
    // The checkpoints get the IDs 10 and 11, by which the tests find them again. Both arguments
    // can be replaced, for a level without a working checkpoint level component or for a fox with
    // other settings.
    static std::string MoorLevel(const std::vector<std::string>& levelComponents = {Gameplay::CheckpointLevelComponent},
                                 const std::string& fox = Gameplay::Fox())
    {
        return Gameplay::Level({fox, Gameplay::Checkpoint(10, 3.0f), Gameplay::Checkpoint(11, 6.0f)}, levelComponents);
    }

    // The result is dereferenced at once, so the ID has to exist in the level. Looking the entity
    // up afresh on each call also avoids holding a pointer across a restore.
    static Entity& BrazierOf(SteppedLevel& level, unsigned id) { return *level.GetEntityByID(id, true); }
    static float FoxX(SteppedLevel& level) { return Gameplay::FoxOf(level).GetComponent<Transform>()->Position.x; }
    // Lit means that checkpoint, light and emitter are active together. The brazier must have all
    // three components, and a single inactive one is enough to count as unlit.
    static bool IsLit(Entity& brazier)
    {
        return brazier.GetComponent<Checkpoint>()->Active &&
               brazier.GetComponent<VantorEngine::Components::Light>()->Active &&
               brazier.GetComponent<VantorEngine::Components::ParticleEmitter>()->Active;
    }
};
}

TEST_F(CheckpointTest, TheFoxsTouchLightsItOnceAndPlaysItsSound)
{
    SetFrameTime(0.1);
    Play(MoorLevel(),
         SteppedLevel::Repeat(2, [](SteppedLevel& level) { Gameplay::Place(Gameplay::FoxOf(level), 3.0f); }),
         [this](SteppedLevel& level) {
             EXPECT_TRUE(IsLit(BrazierOf(level, 10)));
             EXPECT_FALSE(IsLit(BrazierOf(level, 11)));
             // The fox is put onto the checkpoint in both frames, so the count after the second
             // shows that staying there does not play the sound again.
             if (level.GetFrame() == 2)
             {
                 EXPECT_EQ(Printed("event:/event_checkpoint_ignite01"), 1);
             }
         });
}

TEST_F(CheckpointTest, OtherEntitiesLightNothing)
{
    // The owl has a body and a box and starts on the checkpoint, so it differs from the fox in who
    // it is rather than in how it touches.
    const std::string owl = R"({"Entity": {"ID": 12, "Name": "Owl", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": 3, "Y": 0}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 4, "Physics": {"UnaffectedByGravity": true}},
        {"Type": 8, "Collision": {"Width": 1, "Height": 1}}]}})";
    SetFrameTime(0.1);
    Play(Gameplay::Level({Gameplay::Fox(), owl, Gameplay::Checkpoint(10, 3.0f)}, {Gameplay::CheckpointLevelComponent}),
         SteppedLevel::Repeat(1, nullptr), [](SteppedLevel& level) { EXPECT_FALSE(IsLit(BrazierOf(level, 10))); });
    // Proves that the contact did reach the brazier. Without this line the test would also pass if
    // the owl had missed the box.
    EXPECT_TRUE(Output.Contains("Sending Collision to parent Brazier"));
    EXPECT_FALSE(Output.Contains("event:/event_checkpoint_ignite01"));
}

TEST_F(CheckpointTest, PBringsTheFoxBackToWhereItStoodAtTheTouchWithTheCheckpointStillLit)
{
    constexpr int PressFrame = 12;
    std::vector<float> before;
    // 0 means not lit yet, which works because frames count from 1.
    int litFrame = 0;
    SetFrameTime(0.1);
    Play(MoorLevel({Gameplay::CheckpointLevelComponent}, Gameplay::Fox(10.0f, 1.0f, 10.0f, 3.0f)),
         SteppedLevel::Repeat(PressFrame,
                              [&before](SteppedLevel& level) {
                                  const int frame = level.GetFrame();
                                  // Taken in the step, so before[i] is where the fox stood at the
                                  // start of frame i + 1.
                                  before.push_back(FoxX(level));
                                  if (frame == PressFrame)
                                      PushKey(SDL_KEYDOWN, RestoreKey);
                              }),
         [&](SteppedLevel& level) {
             const int frame = level.GetFrame();
             if (litFrame == 0 && IsLit(BrazierOf(level, 10)))
                 litFrame = frame;
             if (frame < PressFrame)
                 return;
             // The pass stored the level with the fox where its box met the
             // checkpoint's, part of the way through that frame's move.
             ASSERT_GT(litFrame, 0);
             // The fox stops counting as apart from the checkpoint 1.0 before its centre: 3.0 -
             // 1.0 = 2.0.
             EXPECT_NEAR(FoxX(level), 2.0f, 1e-5f);
             // If frame 7 lit the checkpoint, before[6] is the position at its start and before[7]
             // the one at the start of frame 8. The restored position has to lie strictly between
             // the two, so neither end of the move was stored.
             EXPECT_GT(FoxX(level), before[litFrame - 1]);
             EXPECT_LT(FoxX(level), before[litFrame]);
             EXPECT_TRUE(IsLit(BrazierOf(level, 10)));
             EXPECT_FALSE(IsLit(BrazierOf(level, 11)));
         });
    // The checkpoint comes back lit from the restore, and that must not sound like a new touch.
    EXPECT_EQ(Printed("event:/event_checkpoint_ignite01"), 1);
}

TEST_F(CheckpointTest, PBeforeAnyCheckpointBringsBackTheLevelAsItWasRead)
{
    // Where the fox stood and the health it had after each frame.
    std::vector<std::pair<float, float>> after;
    SetFrameTime(0.1);
    Play(MoorLevel(),
         SteppedLevel::Repeat(
             2,
             [](SteppedLevel& level) {
                 // 4.5 is 1.5 away from both checkpoints, at 3 and 6, while contact begins at a
                 // distance of 1.0, so nothing gets stored.
                 Gameplay::Place(Gameplay::FoxOf(level), 4.5f);
                 Gameplay::FoxOf(level).GetComponent<VantorEngine::Components::Health>()->CurrentHealth = 1.0f;
                 if (level.GetFrame() == 2)
                     PushKey(SDL_KEYDOWN, RestoreKey);
             }),
         [&after](SteppedLevel& level) {
             after.emplace_back(FoxX(level),
                                Gameplay::FoxOf(level).GetComponent<VantorEngine::Components::Health>()->CurrentHealth);
         });
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].first, 4.5f) << "the fox stays where it was put until the press";
    // The bound just has to tell the health of 1 set in the step from the 10 in the file.
    EXPECT_LT(after[0].second, 2.0f);
    // The step of this frame also put the fox at 4.5, so the restore has to act after the step and
    // within the frame of the key press.
    EXPECT_EQ(after[1].first, 0.0f) << "the fox is back where the file puts it";
    EXPECT_EQ(after[1].second, 10.0f) << "with the health the file gives it";
}

TEST_F(CheckpointTest, EntitiesKeepTheirIDsThroughARestore)
{
    std::vector<unsigned> before;
    std::vector<unsigned> after;
    SetFrameTime(0.1);
    Play(MoorLevel(),
         SteppedLevel::Repeat(2,
                              [](SteppedLevel& level) {
                                  const int frame = level.GetFrame();
                                  if (frame == 1)
                                  {
                                      // A new entity takes a generated ID, which it keeps too.
                                      level.AddEntity("Jar");
                                      // Position 6.0 is the second checkpoint. The touch happens
                                      // in the frame that adds the jar, so the stored level
                                      // already contains it.
                                      Gameplay::Place(Gameplay::FoxOf(level), 6.0f);
                                  }
                                  else
                                      PushKey(SDL_KEYDOWN, RestoreKey);
                              }),
         [&](SteppedLevel& level) {
             const int frame = level.GetFrame();
             for (const Entity* entity : level.GetEntities())
                 (frame == 1 ? before : after).push_back(entity->GetID());
         });
    // The fox, two checkpoints and the jar. The comparison after it covers the order of the
    // entities as well as their IDs.
    EXPECT_EQ(before.size(), 4u);
    EXPECT_EQ(before, after);
}

TEST_F(CheckpointTest, ADyingFoxLightsNothing)
{
    SetFrameTime(0.1);
    Play(MoorLevel(),
         SteppedLevel::Repeat(1,
                              [](SteppedLevel& level) {
                                  // The fox is already dying when the pass finds it on the
                                  // checkpoint. The position is the one that lights the brazier in
                                  // the first test, so Dying makes the difference.
                                  Gameplay::FoxOf(level).GetComponent<VantorEngine::Components::Health>()->Dying = true;
                                  Gameplay::Place(Gameplay::FoxOf(level), 3.0f);
                              }),
         [](SteppedLevel& level) { EXPECT_FALSE(IsLit(BrazierOf(level, 10))); });
}

TEST_F(CheckpointTest, ALevelWithoutItsCheckpointLevelComponentEndsTheRunNamingTheFileAndTheCheckpoint)
{
    struct Case
    {
        const char* Name;
        std::vector<std::string> LevelComponents;
    };
    // The second case lists the component, but with text where an ID belongs. It is dropped on
    // reading, so both cases reach the same state and must give the same message.
    const Case cases[] = {
        {"none listed", {}},
        {"one skipped as unreadable", {R"({"Type": 134217728, "Checkpoint": {"TriggerEntityID": "the fox"}})"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        try
        {
            SetFrameTime(0.1);
            Play(MoorLevel(c.LevelComponents),
                 SteppedLevel::Repeat(2, [](SteppedLevel& level) { Gameplay::Place(Gameplay::FoxOf(level), 3.0f); }));
            // Reached when Play returns without throwing. ADD_FAILURE records the failure and goes
            // on, so the other case still runs, whereas FAIL would leave the test.
            ADD_FAILURE() << "the run went on";
        }
        catch (const VantorEngine::Exception& failure)
        {
            // The ID is part of the message because the level holds two checkpoints and the name
            // alone need not tell which one is meant.
            EXPECT_EQ(failure.GetInfo(),
                      "Level.json: checkpoint Brazier (ID 10): No checkpoint level component found!");
        }
    }
}

TEST_F(CheckpointTest, StoredFormAndDefaultSound)
{
    Entity brazier("Brazier", true);
    brazier.AddComponent(std::make_unique<Transform>(brazier, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0, false));
    VantorEngine::Serializer box = Testing::ParseJson(R"({"Type": 8, "Collision": {}})");
    brazier.AddComponent(Entity::CreateComponent(box, brazier));
    // ActivateSound is left out here, so the sound in the stored form below is the component's
    // default.
    VantorEngine::Serializer element = Testing::ParseJson(R"({"Type": 134217728, "Checkpoint": {"Active": true}})");
    ASSERT_TRUE(brazier.AddComponent(Entity::CreateComponent(element, brazier)));

    VantorEngine::Serializer stored;
    brazier.GetComponent<Checkpoint>()->Serialize(stored);
    EXPECT_EQ(Testing::JsonText(stored), Testing::JsonText(Testing::ParseJson(R"({"Type": 134217728, "Checkpoint":
        {"Active": true, "ActivateSound": "event_checkpoint_ignite01", "Type": 134217728}})")));
}

TEST_F(CheckpointTest, TwoCheckpointsTouchedInOneFrameAreBothStoredLit)
{
    const std::string moor =
        Gameplay::Level({Gameplay::Fox(), Gameplay::Checkpoint(10, 3.0f), Gameplay::Checkpoint(11, 3.8f)},
                        {Gameplay::CheckpointLevelComponent});
    SetFrameTime(0.1);
    Play(moor,
         SteppedLevel::Repeat(3,
                              [](SteppedLevel& level) {
                                  const int frame = level.GetFrame();
                                  if (frame == 1)
                                      Gameplay::Place(Gameplay::FoxOf(level), 3.4f);
                                  // Moving the fox away first means that finding it at 3.4 after
                                  // frame 3 can come from the stored level alone.
                                  if (frame == 2)
                                      Gameplay::Place(Gameplay::FoxOf(level), 0.0f);
                                  if (frame == 3)
                                      PushKey(SDL_KEYDOWN, RestoreKey);
                              }),
         [](SteppedLevel& level) {
             const int frame = level.GetFrame();
             if (frame != 3)
                 return;
             EXPECT_EQ(FoxX(level), 3.4f);
             EXPECT_TRUE(IsLit(BrazierOf(level, 10)));
             // This is the point of the test: a level stored as soon as the first checkpoint was
             // touched would bring the second one back unlit.
             EXPECT_TRUE(IsLit(BrazierOf(level, 11)));
         });
}

TEST_F(CheckpointTest, DeathAmongTheWispTheCheckpointAndTheThornsEndsInARestore)
{
    // The fox, the checkpoint and the hazard share x 0, so they are in contact from the first
    // frame without any step moving the fox.
    const std::string moor = Gameplay::Level({Gameplay::Fox(), Gameplay::Checkpoint(10, 0.0f),
                                              Gameplay::Hazard(8, 0.0f, 10.0f, false, true), Gameplay::Wisp},
                                             {Gameplay::CheckpointLevelComponent});
    bool restored = false;
    SetFrameTime(0.25);
    Play(moor, SteppedLevel::Repeat(12, nullptr), [&restored](SteppedLevel& level) {
        const int frame = level.GetFrame();
        // At 0.25 seconds a frame, frame 9 ends 2.25 seconds into the run. The flag stays false if
        // the run never gets that far or the fox is dying at that moment.
        if (frame == 9)
            restored = !Gameplay::FoxOf(level).GetComponent<VantorEngine::Components::Health>()->Dying;
    });
    EXPECT_TRUE(restored);
    EXPECT_TRUE(Output.Contains("Sending Collision to parent Wisp"));
    // One sound for the whole run: restoring the fox onto a checkpoint that is already lit must
    // not light it again.
    EXPECT_EQ(Printed("event:/event_checkpoint_ignite01"), 1);
}
