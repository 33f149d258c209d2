/*
 * Checks how many particles an emitter spawns, where, how often and at what cost in random
 * numbers. The emitters are mostly built directly and not added to the entity, so they run only
 * when a test calls Emit or Update; what they spawn lands in the fixture's System, where it is
 * counted. Only the first test goes through the component factory.
 */
#include "engine/components/ParticleEmitter.h"

#include <gtest/gtest.h>

#include "tests/components/ParticleTesting.h"

using VantorEngine::Vector;
using VantorEngine::Components::ParticleEmitter;

namespace
{
class ParticleEmitterTest : public Testing::ParticleFixture
{
protected:
    // Long-lived particles of size 2 from a point, rate emissions a second.
    ParticleEmitter Emitter(float rate, const Vector& offset = Vector(), const Vector& velocity = Vector())
    {
        // Nothing here varies at random, which lets the tests compare exact positions, speeds and
        // sizes.
        return ParticleEmitter(Effect, true, Vector(), offset, 1, rate, 0.0f, 2.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f,
                               velocity, Vector(), 0.0f, 0.0f);
    }
};

TEST_F(ParticleEmitterTest, FactoryEmitterReadsItsFile)
{
    Add(R"({"Type": 4194304, "ParticleEmitter": {"Active": true, "EmitCount": 4, "EmitRate": 2,
            "VelocityRandom": {"X": 1, "Y": 0.5}}})");
    const auto* emitter = Effect.GetComponent<ParticleEmitter>();

    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->EmitCount, 4u);
    EXPECT_EQ(emitter->EmitRate, 2.0f);
    EXPECT_EQ(emitter->VelocityRandom.y, 0.5f);
    // EmitterSize is not in the element and reads as zero.
    EXPECT_EQ(emitter->EmitterSize.x, 0.0f);
}

TEST_F(ParticleEmitterTest, EmitDrawsEightNumbersPerRequestedParticle)
{
    struct Case
    {
        unsigned Count;
        std::size_t Live;
    };
    // The factory's pool holds 100 records.
    const Case cases[] = {{0, 0}, {3, 3}, {200, 100}};
    ParticleEmitter emitter(Effect, true, Vector(5.0f, 5.0f), Vector(), 1, 0.0f, 0.0f, 1.0f, 0.5f, 1.0f, 0.5f, 0.0f,
                            0.5f, Vector(), Vector(1.0f, 1.0f), 0.0f, 0.5f);
    for (const Case& c : cases)
    {
        KillAll();
        // Has to come right before Emit in each case: DrawnSinceReset counts from the start of the
        // sequence and leaves it moved on when it returns.
        VantorEngine::ResetRandom();

        emitter.Emit(c.Count);

        EXPECT_EQ(System->GetParticles().size(), c.Live) << c.Count;
        // The draws follow the requested count, not the live one: a request for 200 leaves 100
        // alive but uses 8 * 200 = 1600 numbers. A full pool therefore doesn't shift the random
        // values that come after.
        EXPECT_TRUE(DrawnSinceReset(8 * static_cast<int>(c.Count))) << c.Count;
    }
}

TEST_F(ParticleEmitterTest, SpawnsAroundTheTransformWithTheSystemsColour)
{
    ParticleEmitter emitter = Emitter(1.0f, Vector(1.0f, -1.0f), Vector(2.0f, 3.0f));
    emitter.Emit(1);

    const VantorEngine::Particle& particle = *System->GetParticles().front();
    // The fixture's Transform stands at (3, 4); the offset (1, -1) makes that (4, 3).
    EXPECT_FLOAT_EQ(particle.Position.x, 4.0f);
    EXPECT_FLOAT_EQ(particle.Position.y, 3.0f);
    EXPECT_FLOAT_EQ(particle.Velocity.y, 3.0f);
    EXPECT_FLOAT_EQ(particle.Size, 2.0f);
    EXPECT_FLOAT_EQ(particle.MaxLife, 10.0f);
    EXPECT_FLOAT_EQ(particle.Color.GetG(), 1.0f);
    EXPECT_FLOAT_EQ(particle.Color.GetR(), 0.0f);
}

TEST_F(ParticleEmitterTest, EmitsAtMostOncePerUpdate)
{
    struct Case
    {
        float Rate;
        std::size_t LiveAfterThreeUpdates;
    };
    // A rate of 0 emits at the first update and never again; a rate far
    // above the frame rate still emits once per update.
    const Case cases[] = {{0.0f, 1}, {1000.0f, 3}};
    for (const Case& c : cases)
    {
        KillAll();
        // A new emitter for each case, so that no timer carries over from the rate before.
        ParticleEmitter emitter = Emitter(c.Rate);
        for (int i = 0; i < 3; ++i)
            emitter.Update();
        EXPECT_EQ(System->GetParticles().size(), c.LiveAfterThreeUpdates) << c.Rate;
    }
}

TEST_F(ParticleEmitterTest, SwitchedOffItKeepsItsTimerAndDrawsNothing)
{
    ParticleEmitter emitter = Emitter(2.0f);
    emitter.Update();
    const float timer = emitter.EmitTimer;
    emitter.Active = false;
    VantorEngine::ResetRandom();

    emitter.Update();

    EXPECT_EQ(emitter.EmitTimer, timer);
    EXPECT_TRUE(DrawnSinceReset(0));
    // This is the particle of the first update. The system itself is not updated here, so it can't
    // have aged away.
    EXPECT_EQ(System->GetParticles().size(), 1u);
}
}
