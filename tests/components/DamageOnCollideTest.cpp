#include "engine/components/DamageOnCollide.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Collision.h"
#include "engine/components/Health.h"
#include "engine/core/Entity.h"
#include "engine/core/Level.h"
#include "tests/components/GameplayLevel.h"
#include "tests/support/LevelFixture.h"

using VantorEngine::Components::Health;
using Testing::SteppedLevel;
namespace Gameplay = Testing::Gameplay;

namespace
{
constexpr float Home = 0.0f;
constexpr float OnTheThorns = 5.0f;

class DamageOnCollideTest : public Testing::LevelFixture<>
{
protected:
    // Runs the level with the fox at the given place in each frame, the
    // thorns lying at OnTheThorns, and gives the fox's health after each
    // frame.
    std::vector<float> HealthAfter(const std::string& moor, double dt, const std::vector<float>& places)
    {
        std::vector<float> seen;
        SetFrameTime(dt);
        Play(moor,
             SteppedLevel::Repeat(static_cast<int>(places.size()),
                                  [&places](SteppedLevel& level) {
                                      const int frame = level.GetFrame();
                                      Gameplay::Place(Gameplay::FoxOf(level), places[frame - 1]);
                                  }),
             [&seen](SteppedLevel& level) {
                 seen.push_back(Gameplay::FoxOf(level).GetComponent<Health>()->CurrentHealth);
             });
        return seen;
    }

    static std::string Moor(const std::string& thorns, const std::string& fox = Gameplay::Fox(10.0f, 0.0f))
    {
        return Gameplay::Level({fox, thorns}, {Gameplay::CheckpointLevelComponent});
    }
};
}

TEST_F(DamageOnCollideTest, OneShotHazardHurtsOnceEveryTimeAContactStarts)
{
    const std::vector<float> health =
        HealthAfter(Moor(Gameplay::Hazard(8, OnTheThorns, 1.0f)), 0.1,
                    {OnTheThorns, OnTheThorns, OnTheThorns, Home, OnTheThorns, OnTheThorns});
    EXPECT_EQ(health, (std::vector<float>{9.0f, 9.0f, 9.0f, 9.0f, 8.0f, 8.0f}));
}

// Ten a second of contact, by the step motion takes: a frame of seconds (a
// stall) hurts as a quarter second does.
TEST_F(DamageOnCollideTest, ContinuousHazardHurtsByTheSecondOfContactOnly)
{
    struct Case
    {
        double FrameTime;
        std::vector<float> Health;
    };
    // The contact's first frame hurts through its "Collision" alone.
    const Case cases[] = {
        {0.1, {9.0f, 8.0f, 8.0f, 7.0f}},
        {5.0, {7.5f, 5.0f, 5.0f, 2.5f}},
    };
    for (const Case& c : cases)
    {
        const std::vector<float> health = HealthAfter(Moor(Gameplay::Hazard(8, OnTheThorns, 10.0f, true)),
                                                      c.FrameTime, {OnTheThorns, OnTheThorns, Home, OnTheThorns});
        ASSERT_EQ(health.size(), c.Health.size());
        for (std::size_t frame = 0; frame < health.size(); ++frame)
            EXPECT_FLOAT_EQ(health[frame], c.Health[frame]) << "frames of " << c.FrameTime << " s, frame " << frame;
    }
}

// The fox walks right, the key held, from two units away into thorns that
// kill, at a slow, a middling and a smooth frame rate: it dies where its box
// meets theirs, however far a frame carries it. A stone before the thorns
// stops it, and it lives.
TEST_F(DamageOnCollideTest, AFoxWalkingIntoThornsDiesWhereItTouchesThem)
{
    struct Case
    {
        int FramesPerSecond;
        bool StoneBefore;
    };
    const Case cases[] = {{4, false}, {15, false}, {60, false}, {4, true}, {15, true}, {60, true}};
    constexpr float ThornsX = 3.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.FramesPerSecond) + (c.StoneBefore ? " frames a second, a stone before" : ""));
        std::vector<std::string> entities{Gameplay::Fox(10.0f, 0.0f, 10.0f, 0.0f, true),
                                          Gameplay::Hazard(8, ThornsX, 10.0f, false, true)};
        if (c.StoneBefore)
            entities.push_back(Gameplay::Stone(10, ThornsX - 1.0f));
        bool died = false;
        float gap = 0.0f;
        SetFrameTime(1.0 / c.FramesPerSecond);
        Play(Gameplay::Level(entities, {}), SteppedLevel::Repeat(3 * c.FramesPerSecond, [](SteppedLevel& level) {
                 if (level.GetFrame() == 1)
                     PushKey(SDL_KEYDOWN, SDLK_d);
             }),
             [&](SteppedLevel& level) {
                 if (died)
                     return;
                 const auto& fox = *Gameplay::FoxOf(level).GetComponent<VantorEngine::Components::Collision>();
                 died = Gameplay::FoxOf(level).GetComponent<Health>()->Dying;
                 gap = Named("Thorns").GetComponent<VantorEngine::Components::Collision>()->GetBottomLeft().x -
                       fox.GetBottomRight().x;
             });
        EXPECT_EQ(died, !c.StoneBefore);
        if (died)
        {
            EXPECT_NEAR(gap, 0.0f, 0.05f);
        }
    }
}

TEST_F(DamageOnCollideTest, AFullHealthOfAHundredDropsToNinety)
{
    const std::vector<float> health = HealthAfter(
        Moor(Gameplay::Hazard(8, OnTheThorns, 10.0f), Gameplay::Fox(100.0f, 1.0f, 100.0f)), 0.1, {OnTheThorns});
    EXPECT_EQ(health, std::vector<float>{90.0f});
}

TEST_F(DamageOnCollideTest, HazardOfAnEntityWhoseCollisionsGoElsewhereHurtsNobody)
{
    // The checkpoint subscribed "Collision" first, so the continuous hazard
    // beside it on the same entity never hears of a contact.
    const std::string thorns = R"({"Entity": {"ID": 8, "Name": "Thorns", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": 5, "Y": 0}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 8, "Collision": {"Width": 1, "Height": 1}},
        {"Type": 134217728, "Checkpoint": {"Active": true}},
        {"Type": 17179869184, "DamageOnCollide": {"Damage": 10, "Continuous": true}}]}})";
    EXPECT_EQ(HealthAfter(Moor(thorns), 0.1, {OnTheThorns, OnTheThorns}), (std::vector<float>{10.0f, 10.0f}));
}

TEST_F(DamageOnCollideTest, DamageToAnEntityWithoutHealthChangesNothing)
{
    const std::string rock = R"({"Entity": {"ID": 7, "Name": "Rock", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": 5, "Y": 0}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 4, "Physics": {"UnaffectedByGravity": true}},
        {"Type": 8, "Collision": {"Width": 1, "Height": 1}}]}})";
    bool survived = false;
    SetFrameTime(0.1);
    Play(Gameplay::Level({rock, Gameplay::Hazard(8, OnTheThorns, 10.0f, false, true)}, {}),
         SteppedLevel::Repeat(2, nullptr),
         [&survived](SteppedLevel& level) { survived = level.GetEntityByName("Rock", false) != nullptr; });
    EXPECT_TRUE(survived);
    EXPECT_TRUE(Output.Contains("Sending Collision to parent Thorns"));
    EXPECT_EQ(Engine->GetGameStateManager().GetAction(), VantorEngine::Modules::Quit);
}
