/*
 * Steps SimpleParticleDynamics components over particles of the fixture's effect and compares
 * velocity, turn and size with values worked out by hand. A test sets the frame time, spawns
 * particles and then calls Update, which does the stepping. Where random draws matter, the
 * generator is reset just before that call so that the draws can be counted after it.
 */
#include "engine/components/SimpleParticleDynamics.h"

#include <gtest/gtest.h>

#include "tests/components/ParticleTesting.h"

using VantorEngine::Vector;
using VantorEngine::Components::SimpleParticleDynamics;

namespace
{
class SimpleParticleDynamicsTest : public Testing::ParticleFixture
{
protected:
    SimpleParticleDynamicsTest()
    {
        SetFrameTime(0.5);
    }
};

// The last frame, a stall of 5 seconds, steps a quarter second like the
// others: the drag stays stable.
TEST_F(SimpleParticleDynamicsTest, DragHalvesTheGapToTheBalanceEachQuarterSecondAStallIncluded)
{
    // The balance is force over drag: 8 / 2 = 4 across and -4 / 2 = -2 up. From 3.5, a quarter
    // second adds (8 - 2 * 3.5) * 0.25 and gives 3.75; a full step of 5 seconds would give 8.5.
    SimpleParticleDynamics dynamics(Effect, true, Vector(8.0f, -4.0f), Vector(), 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f);
    VantorEngine::Particle& particle = Spawn(10.0f, 10.0f);
    particle.Velocity = Vector(0.0f, 6.0f);
    particle.RotationalVelocity = 8.0f;

    const double frameTimes[] = {0.25, 0.25, 0.25, 5.0};
    const float expectedX[] = {2.0f, 3.0f, 3.5f, 3.75f};
    const float expectedY[] = {2.0f, 0.0f, -1.0f, -1.5f};
    const float expectedTurn[] = {4.0f, 2.0f, 1.0f, 0.5f};
    for (int update = 0; update < 4; ++update)
    {
        SetFrameTime(frameTimes[update]);
        dynamics.Update();
        EXPECT_FLOAT_EQ(particle.Velocity.x, expectedX[update]) << update;
        EXPECT_FLOAT_EQ(particle.Velocity.y, expectedY[update]) << update;
        EXPECT_FLOAT_EQ(particle.RotationalVelocity, expectedTurn[update]) << update;
    }
}

// Sizes change by the whole frame of half a second.
TEST_F(SimpleParticleDynamicsTest, ShrinkingStopsAtZero)
{
    // A growth of -2 over half a second takes 1 off: 1.5 becomes 0.5, and the next update would
    // give -0.5 but stops at 0.
    SimpleParticleDynamics dynamics(Effect, true, Vector(), Vector(), 0.0f, 0.0f, -2.0f, 0.0f, 0.0f, 0.0f);
    VantorEngine::Particle& particle = Spawn(10.0f, 10.0f);
    particle.Size = 1.5f;

    const float expected[] = {0.5f, 0.0f, 0.0f};
    for (const float size : expected)
    {
        dynamics.Update();
        EXPECT_FLOAT_EQ(particle.Size, size);
    }
}

TEST_F(SimpleParticleDynamicsTest, DrawsSixNumbersPerLiveParticleOnlyWhileActive)
{
    struct Case
    {
        bool Active;
        int Particles;
        int Draws;
    };
    // The spreads are all zero here, yet the numbers are still drawn: 3 particles take 18.
    const Case cases[] = {{false, 2, 0}, {true, 0, 0}, {true, 1, 6}, {true, 3, 18}};
    for (const Case& c : cases)
    {
        KillAll();
        for (int i = 0; i < c.Particles; ++i)
            Spawn(10.0f, 10.0f);
        SimpleParticleDynamics dynamics(Effect, c.Active, Vector(), Vector(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        // The reset follows spawning and construction, so only draws made by Update count.
        VantorEngine::ResetRandom();

        dynamics.Update();

        EXPECT_TRUE(DrawnSinceReset(c.Draws)) << c.Active << " " << c.Particles;
    }
}

TEST_F(SimpleParticleDynamicsTest, FileKeepsTheSpreadsItWasBuiltWith)
{
    SimpleParticleDynamics original(Effect, true, Vector(1.0f, 2.0f), Vector(), 3.0f, 0.0f, 4.0f, 0.0f, 5.0f, 0.0f);
    VantorEngine::Serializer stored;
    original.Serialize(stored);

    // The spreads of 7 differ from the zeros in the original, so a spread taken from the file
    // would show as 0.
    SimpleParticleDynamics copy(Effect, false, Vector(), Vector(7.0f, 7.0f), 0.0f, 0.0f, 0.0f, 7.0f, 0.0f, 7.0f);
    copy.Deserialize(stored);

    EXPECT_TRUE(copy.Active);
    EXPECT_EQ(copy.Force.y, 2.0f);
    EXPECT_EQ(copy.Torque, 3.0f);
    EXPECT_EQ(copy.Growth, 4.0f);
    EXPECT_EQ(copy.Drag, 5.0f);
    EXPECT_EQ(copy.ForceRandom.x, 7.0f);
    EXPECT_EQ(copy.GrowthRandom, 7.0f);
    EXPECT_EQ(copy.DragRandom, 7.0f);
}

TEST_F(SimpleParticleDynamicsTest, RunsOnAfterItsParticleSystemIsDeleted)
{
    SimpleParticleDynamics dynamics(Effect, true, Vector(1.0f, 0.0f), Vector(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    // The component was built while the particle system existed, so Update itself has to notice
    // that it is gone.
    Effect.DeleteComponent(VantorEngine::ComponentTypes::ParticleSystem);
    VantorEngine::ResetRandom();

    dynamics.Update();

    EXPECT_TRUE(DrawnSinceReset(0));
}
}
