/*
 * Drives the Health component through hits, regeneration, tinting, death and the return to life.
 * One group of tests works on a lone entity, sending it damage events and calling Update by hand,
 * so that single numbers can be checked exactly. The other plays a small level frame by frame: a
 * hazard kills the fox, the wisp bursts, the fox fades for two seconds, and the level goes back to
 * its checkpoint or its file. Tests that depend on elapsed time set a fixed frame time first,
 * because regeneration and fade advance by it.
 */
#include "engine/components/Health.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Autoplay.h"
#include "engine/components/Model.h"
#include "engine/components/ParticleEmitter.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Physics.h"
#include "engine/components/SimpleParticleDynamics.h"
#include "engine/core/DamageEvent.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "tests/components/GameplayLevel.h"
#include "tests/support/JsonText.h"
#include "tests/support/LevelFixture.h"

using VantorEngine::Entity;
using VantorEngine::Components::Health;
using VantorEngine::Components::Model;
using Testing::SteppedLevel;
namespace Gameplay = Testing::Gameplay;
namespace Types = VantorEngine::ComponentTypes;

namespace
{
// A health and a model on an entity of no State, built as a level file builds
// them.
class HealthTest : public Testing::LevelFixture<>
{
protected:
    HealthTest() : Fox("Fox", true)
    {
        Add(R"({"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}})");
        // The model starts red, so a grey tint can only come from Health writing all three
        // channels.
        Add(R"({"Type": 64, "Model": {"Mesh": "Fox.json", "Color": {"R": 1, "G": 0, "B": 0, "A": 1}}})");
    }

    // The reference points to a component that the fox owns and ends with DeleteComponent. Tests
    // that call this in a loop delete the previous Health first, so that GetComponent finds the
    // new one.
    Health& AddHealth(float max, float current, float damageScale = 1.0f, float regen = 1.0f)
    {
        Add(R"({"Type": 268435456, "Health": {"MaxHealth": )" + std::to_string(max) + R"(, "CurrentHealth": )" +
            std::to_string(current) + R"(, "DamageScale": )" + std::to_string(damageScale) + R"(, "RegenScale": )" +
            std::to_string(regen) + "}}");
        return *Fox.GetComponent<Health>();
    }

    void Add(const std::string& element)
    {
        VantorEngine::Serializer stored = Testing::ParseJson(element);
        Fox.AddComponent(Entity::CreateComponent(stored, Fox));
    }

    // The event lives on the stack for this call only. The dispatch handles it before returning,
    // which is why tests can read the health right after a hit.
    void Hit(float damage, bool kill = false)
    {
        const VantorEngine::DamageEvent event(damage, kill);
        Engine->GetEventDispatcher().DispatchToParent(&event, &Fox);
    }

    // Starts and ends one frame, so that the fixed time is already in force when Update is first
    // called by hand.
    void SetFrameTime(double seconds)
    {
        auto& frames = Engine->GetFrameRateController();
        frames.UseFixedFrameTime(seconds);
        frames.StartFrame();
        frames.EndFrame();
    }

    const VantorEngine::Color& Tint() const { return Fox.GetComponent<Model>()->Color; }

    Entity Fox;
};

// The first three fields are the input, the last three the expected state after one hit on a
// health of 5 out of 10.
struct DamageCase
{
    float DamageScale;
    float Damage;
    bool Kill;
    float Health;
    bool Damaged;
    bool Dying;
};
}

TEST_F(HealthTest, DamageIsScaledAndDeathComesAtZeroOrWithTheKillFlag)
{
    // Damaged goes by the amount before scaling: 10 at scale 0 counts as damage although the
    // health stays at 5, while 0 with the kill flag kills without counting as damage. Half of 10
    // takes exactly 5, which shows that reaching zero is enough to die. A negative amount does not
    // heal.
    const DamageCase cases[] = {
        {1.0f, 3.0f, false, 2.0f, true, false},
        // Below zero, and then set to zero by the death.
        {1.0f, 10.0f, false, 0.0f, true, true},
        {0.5f, 10.0f, false, 0.0f, true, true},
        // The developer key's scale ignores the amount, not the kill.
        {0.0f, 10.0f, false, 5.0f, true, false},
        {0.0f, 10.0f, true, 0.0f, true, true},
        {1.0f, 0.0f, false, 5.0f, false, false},
        {1.0f, -3.0f, false, 5.0f, false, false},
        {1.0f, 0.0f, true, 0.0f, false, true},
    };
    for (const DamageCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.DamageScale) + " " + std::to_string(c.Damage) + " " + std::to_string(c.Kill));
        // Gives every case a new Health with its flags cleared; on the first pass there is none to
        // delete yet.
        Fox.DeleteComponent(Types::Health);
        Health& health = AddHealth(10.0f, 5.0f, c.DamageScale);
        Hit(c.Damage, c.Kill);
        EXPECT_EQ(health.CurrentHealth, c.Health);
        EXPECT_EQ(health.DamagedThisFrame, c.Damaged);
        EXPECT_EQ(health.Dying, c.Dying);
    }
}

TEST_F(HealthTest, RegeneratesUpToTheMaximumExceptInTheFrameOfAHit)
{
    // Half a second at a RegenScale of 2 gives back 1 per Update.
    SetFrameTime(0.5);
    Health& health = AddHealth(10.0f, 12.0f, 1.0f, 2.0f);
    // The stored 12 lies above the maximum, and Update brings it down to 10.
    health.Update();
    EXPECT_EQ(health.CurrentHealth, 10.0f);

    Hit(4.0f);
    // The first Update after the hit adds nothing and ends the hit's frame, so 10 - 4 stays 6;
    // only the second one regenerates, to 7.
    health.Update();
    EXPECT_EQ(health.CurrentHealth, 6.0f);
    health.Update();
    EXPECT_EQ(health.CurrentHealth, 7.0f);
}

TEST_F(HealthTest, TintsTheModelGreyByTheShareOfHealthLeft)
{
    struct TintCase
    {
        float Max;
        float Current;
        float Grey;
    };
    // The grey is current over maximum, kept from going below 0: 2.5 / 10 gives 0.25. The last
    // case needs more than that limit, since -1 / -5 would be a plausible 0.2; a maximum of zero
    // or less has to give black by itself.
    const TintCase cases[] = {{10.0f, 10.0f, 1.0f},
                              {10.0f, 2.5f, 0.25f},
                              {10.0f, -4.0f, 0.0f},
                              // No maximum to measure against: black, never NaN.
                              {0.0f, 0.0f, 0.0f},
                              {0.0f, 3.0f, 0.0f},
                              {-5.0f, -1.0f, 0.0f}};
    for (const TintCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.Max) + " " + std::to_string(c.Current));
        Fox.DeleteComponent(Types::Health);
        // With a RegenScale of 0, Update tints by exactly the health given here, whatever the
        // frame time.
        AddHealth(c.Max, c.Current, 1.0f, 0.0f).Update();
        EXPECT_EQ(Tint().GetR(), c.Grey);
        EXPECT_EQ(Tint().GetG(), c.Grey);
        EXPECT_EQ(Tint().GetB(), c.Grey);
        // Health at or below zero does not start the fade by itself; no hit was dispatched, so
        // alpha stays at 1.
        EXPECT_EQ(Tint().GetA(), 1.0f);
    }
}

TEST_F(HealthTest, WithoutAWispTheFoxKeepsItsMeshAndStillFades)
{
    SetFrameTime(0.5);
    Health& health = AddHealth(10.0f, 10.0f);
    // This fox belongs to no State, so there is no wisp to be found. The death still counts, but
    // the burst and the change of mesh are left out.
    Hit(1.0f, true);
    health.Update();
    EXPECT_EQ(Fox.GetComponent<Model>()->Mesh, "Fox.json");
    EXPECT_FALSE(health.WispBurstDone);
    EXPECT_EQ(Tint().GetR(), 0.0f);
    // The fade lasts two seconds, so one Update of 0.5 s takes a quarter off the alpha.
    EXPECT_EQ(Tint().GetA(), 0.75f);
}

TEST_F(HealthTest, StoredFormHoldsTheFourNumbersOnly)
{
    Health& health = AddHealth(10.0f, 4.0f, 0.5f, 2.0f);
    // Sets the dying and damaged flags before storing, so the comparison shows that neither is
    // written. The stored health is 0 because of the kill; the damage alone would have left 4 -
    // 0.5 * 1 = 3.5.
    Hit(1.0f, true);
    VantorEngine::Serializer stored;
    health.Serialize(stored);
    EXPECT_EQ(Testing::JsonText(stored), Testing::JsonText(Testing::ParseJson(R"({"Type": 268435456, "Health":
        {"CurrentHealth": 0.0, "DamageScale": 0.5, "MaxHealth": 10.0, "RegenScale": 2.0}})")));

    // Missing keys read as 0.
    Fox.DeleteComponent(Types::Health);
    Add(R"({"Type": 268435456, "Health": {}})");
    const Health& empty = *Fox.GetComponent<Health>();
    EXPECT_EQ(empty.MaxHealth, 0.0f);
    EXPECT_EQ(empty.CurrentHealth, 0.0f);
    EXPECT_EQ(empty.DamageScale, 0.0f);
    EXPECT_EQ(empty.RegenScale, 0.0f);
}

namespace
{
// The fox walking right into a one-shot hazard of 10 that lies against it,
// and the wisp above it, at a frame time of 0.25 s: the thorns kill the fox
// in the collision pass of the first frame.
class DeathTest : public Testing::LevelFixture<>
{
protected:
    static constexpr double Dt = 0.25;

    // The fox's speed of 3 is there to be lost and regained: the tests expect 0 after the death
    // and 3 once the checkpoint is restored.
    static std::string MoorLevel(bool withCheckpoint)
    {
        return Gameplay::Level(
            {Gameplay::Fox(10.0f, 1.0f, 10.0f, 3.0f), Gameplay::Hazard(8, 1.0f, 10.0f), Gameplay::Wisp},
            withCheckpoint ? std::vector<std::string>{Gameplay::CheckpointLevelComponent} : std::vector<std::string>{});
    }

    static Entity& WispOf(SteppedLevel& level) { return *level.GetEntityByName("Wisp", true); }
    // Counts the particles alive now, not the number the burst asked for.
    static std::size_t Particles(SteppedLevel& level)
    {
        return WispOf(level).GetComponent<VantorEngine::Components::ParticleSystem>()->GetParticles().size();
    }
};
}

TEST_F(DeathTest, ALethalHitTakesTheControlsBurstsTheWispAndSeatsTheFox)
{
    SetFrameTime(Dt);
    Play(MoorLevel(true), SteppedLevel::Repeat(1, nullptr), [](SteppedLevel& level) {
        Entity& fox = Gameplay::FoxOf(level);
        const Health& health = *fox.GetComponent<Health>();
        EXPECT_EQ(health.CurrentHealth, 0.0f);
        EXPECT_TRUE(health.Dying);
        EXPECT_TRUE(health.WispBurstDone);
        EXPECT_FALSE(fox.HasComponent(Types::CharacterController));
        // Unlike the character controller, which is removed, Autoplay stays on the fox and is only
        // switched off.
        EXPECT_FALSE(fox.GetComponent<VantorEngine::Components::Autoplay>()->Active);
        EXPECT_EQ(fox.GetComponent<VantorEngine::Components::Physics>()->Velocity.x, 0.0f);

        const Model& model = *fox.GetComponent<Model>();
        // The level gives the fox the mesh Fox.json and blending mode 0, so both values show a
        // change made by the death.
        EXPECT_EQ(model.Mesh, "FoxSit.json");
        EXPECT_EQ(model.BlendingMode, 1);
        EXPECT_EQ(model.GetAnimation(), "");

        // 200 asked for; the system holds 100 records.
        EXPECT_GT(Particles(level), 0u);
        EXPECT_LE(Particles(level), 100u);
        // The wisp is built with an active emitter, a Life of 1 and an upward Force of 1, so these
        // checks see what the burst wrote, not what the level held.
        const auto& emitter = *WispOf(level).GetComponent<VantorEngine::Components::ParticleEmitter>();
        EXPECT_FALSE(emitter.Active);
        EXPECT_EQ(emitter.Life, 2.0f);
        EXPECT_EQ(emitter.VelocityRandom.x, 5.0f);
        EXPECT_EQ(WispOf(level).GetComponent<VantorEngine::Components::SimpleParticleDynamics>()->Force.y, 0.0f);
    });
}

TEST_F(DeathTest, FoxFadesForTwoSecondsAndTheLevelGoesBackToItsCheckpoint)
{
    std::vector<float> alphas;
    int soundFrame = 0;
    bool restoredAlive = false;
    SetFrameTime(Dt);
    Play(MoorLevel(true), SteppedLevel::Repeat(9, nullptr), [&](SteppedLevel& level) {
        // The death falls in frame 1 and the first fading Update in frame 2. At 0.25 s each Update
        // takes 0.125 off the alpha, so frame 8 shows 0.125 and the eighth Update, in frame 9,
        // ends the two seconds.
        const int frame = level.GetFrame();
        // Keeps the first frame in which the sound shows up; frames count from 1, so 0 can stand
        // for not heard yet.
        if (soundFrame == 0 && Output.Contains("event:/character_fox_death01"))
            soundFrame = frame;
        const Entity& fox = Gameplay::FoxOf(level);
        if (frame >= 2 && frame <= 8)
            alphas.push_back(fox.GetComponent<Model>()->Color.GetA());
        if (frame == 9)
        {
            // Dying alone would not prove a restore, so this also asks for what the death had
            // changed: health, mesh, controls, automatic play and speed.
            const Health& health = *fox.GetComponent<Health>();
            restoredAlive = !health.Dying && health.CurrentHealth == 10.0f &&
                            fox.GetComponent<Model>()->Mesh == "Fox.json" &&
                            fox.HasComponent(Types::CharacterController) &&
                            fox.GetComponent<VantorEngine::Components::Autoplay>()->Active &&
                            fox.GetComponent<VantorEngine::Components::Physics>()->Velocity.x == 3.0f;
        }
    });
    // Steps of 0.125 are exact in binary, which lets the floats be compared without a tolerance.
    EXPECT_EQ(alphas, (std::vector<float>{0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0.25f, 0.125f}));
    // The eighth update of the fade.
    EXPECT_EQ(soundFrame, 9);
    EXPECT_TRUE(restoredAlive);
}

TEST_F(DeathTest, WithoutACheckpointTheLevelStartsAgainFromItsFile)
{
    bool reread = false;
    SetFrameTime(Dt);
    Play(MoorLevel(false), SteppedLevel::Repeat(10, [&](SteppedLevel& level) {
             // The file is replaced while the fox is still fading. A health of 3 afterwards can
             // only come from reading it again, since the level first played had 10. The
             // comparison is exact and so tied to frame 10: with a RegenScale of 1, a single
             // regenerating Update would already make it 3.25.
             const int frame = level.GetFrame();
             if (frame == 2)
                 Folder.WriteFile("Level.json", Gameplay::Level({Gameplay::Fox(3.0f)}, {}));
             if (frame == 10)
                 reread = Gameplay::FoxOf(level).GetComponent<Health>()->CurrentHealth == 3.0f;
         }));
    EXPECT_TRUE(reread);
}

// The right key held through a death walks the fox again as soon as it is
// back, at its checkpoint or at the level's start, with no new press; a key
// let go during the fade leaves it standing.
TEST_F(DeathTest, AKeyHeldThroughADeathWalksTheFoxOnceItIsBack)
{
    struct Case
    {
        bool Checkpoint;
        bool LetGoDuringTheFade;
    };
    const Case cases[] = {{true, false}, {false, false}, {true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.Checkpoint ? "at the checkpoint" : "at the start") +
                     (c.LetGoDuringTheFade ? ", the key let go" : ""));
        bool died = false;
        float furthestBack = 0.0f;
        // At 0.1 s the fade takes 20 frames, so a run of 35 leaves room for the walk to the
        // hazard, the fade and some frames after the return.
        SetFrameTime(0.1);
        Play(Gameplay::Level({Gameplay::Fox(10.0f, 0.0f, 10.0f, 0.0f, true), Gameplay::Hazard(8, 2.0f, 10.0f, false, true)},
                             c.Checkpoint ? std::vector<std::string>{Gameplay::CheckpointLevelComponent}
                                          : std::vector<std::string>{}),
             SteppedLevel::Repeat(35,
                                  [&c](SteppedLevel& level) {
                                      // The key is pressed once and never repeated, so walking
                                      // after the return has to come from the key still being
                                      // held.
                                      if (level.GetFrame() == 1)
                                          PushKey(SDL_KEYDOWN, SDLK_d);
                                      if (level.GetFrame() == 15 && c.LetGoDuringTheFade)
                                          PushKey(SDL_KEYUP, SDLK_d);
                                  }),
             [&](SteppedLevel& level) {
                 Entity& fox = Gameplay::FoxOf(level);
                 const bool dying = fox.GetComponent<Health>()->Dying;
                 // Only positions after the death and outside the fade count, which leaves out the
                 // first walk to the hazard.
                 if (died && !dying)
                     furthestBack = std::max(furthestBack, fox.GetComponent<VantorEngine::Components::Transform>()->Position.x);
                 died = died || dying;
             });
        EXPECT_TRUE(died);
        // The fox comes back at x 0, so going beyond 0.2 means that it walked; with the key let go
        // it has to stay within that.
        EXPECT_EQ(furthestBack > 0.2f, !c.LetGoDuringTheFade) << furthestBack;
    }
}

TEST_F(DeathTest, ASecondLethalHitDuringTheFadeBurstsNothingMore)
{
    SetFrameTime(Dt);
    Play(MoorLevel(true),
         SteppedLevel::Repeat(4,
                              [](SteppedLevel& level) {
                                  // The thorns hit once per contact, so the fox has to leave them
                                  // for a frame before they can hit it a second time.
                                  const int frame = level.GetFrame();
                                  // Off the thorns, and back onto them.
                                  if (frame == 2)
                                      Gameplay::Place(Gameplay::FoxOf(level), -5.0f);
                                  if (frame == 3)
                                  {
                                      // Boxes 1 wide with centres at 0.5 and 1 overlap by half, so
                                      // the contact is certain. This step runs before the check of
                                      // the same frame, which therefore already sees the marks set
                                      // below.
                                      Gameplay::Place(Gameplay::FoxOf(level), 0.5f);
                                      // A second burst would set these back.
                                      WispOf(level).GetComponent<VantorEngine::Components::ParticleEmitter>()->Life =
                                          7.0f;
                                      // A burst sets Life to 2 and the mesh to FoxSit.json, so
                                      // these two values can last only if no further burst
                                      // happens.
                                      Gameplay::FoxOf(level).GetComponent<Model>()->Mesh = "FoxLying.json";
                                  }
                              }),
         [](SteppedLevel& level) {
             const int frame = level.GetFrame();
             const Health& health = *Gameplay::FoxOf(level).GetComponent<Health>();
             // The regeneration of frame 3 is taken again by the second hit.
             EXPECT_EQ(health.CurrentHealth, 0.0f);
             EXPECT_TRUE(health.Dying);
             // The marks are set in frame 3; before that the values of the first burst still
             // stand.
             if (frame < 3)
                 return;
             EXPECT_EQ(WispOf(level).GetComponent<VantorEngine::Components::ParticleEmitter>()->Life, 7.0f);
             EXPECT_EQ(Gameplay::FoxOf(level).GetComponent<Model>()->Mesh, "FoxLying.json");
         });
}
