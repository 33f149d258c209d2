/*
 * Checks the particle system's pool: how many records it holds, how an update ages and moves them,
 * and which one a new particle gets. A record stays where it is when its particle dies, and the
 * tests rely on that by keeping references across updates.
 */
#include "engine/components/ParticleSystem.h"

#include <gtest/gtest.h>

#include "tests/components/ParticleTesting.h"

using VantorEngine::Particle;
using VantorEngine::Point;
using VantorEngine::Serializer;
using VantorEngine::Vector;

namespace
{
class ParticleSystemTest : public Testing::ParticleFixture
{
};

TEST_F(ParticleSystemTest, FactoryPoolHoldsAHundredWhateverTheFileSays)
{
    VantorEngine::Entity entity("big", true);
    entity.AddComponent(std::make_unique<VantorEngine::Components::Transform>(entity));
    Serializer stored = Testing::ParseJson(R"({"Type": 2097152, "ParticleSystem": {"MaxParticles": 500}})");
    entity.AddComponent(VantorEngine::Entity::CreateComponent(stored, entity));
    auto* system = entity.GetComponent<VantorEngine::Components::ParticleSystem>();
    ASSERT_NE(system, nullptr);

    for (int i = 0; i < 150; ++i)
        system->SpawnParticle(Particle());
    Serializer saved;
    system->Serialize(saved);

    EXPECT_EQ(system->GetParticles().size(), 100u);
    // The file's 500 is kept for saving although the pool stops at 100, so the 50 spawns beyond it
    // add nothing.
    EXPECT_EQ(saved.GetChild("ParticleSystem").Root["MaxParticles"].asUInt(), 500u);
}

// A frame of half a second ages the particles by all of it but moves them a
// quarter second's way, as bodies move.
TEST_F(ParticleSystemTest, UpdateMovesTheLivingAndDropsTheDeadWhereTheyAre)
{
    struct Case
    {
        float Life;
        bool Survives;
        Point Expected;
    };
    // A life of 0.5 less the frame's 0.5 is exactly 0, which counts as dead. The survivor moves 1
    // * 0.25 to x 1.25 and turns 2 * 0.25 = 0.5.
    const Case cases[] = {
        {1.0f, true, Point(1.25f, 0.0f)},
        {0.5f, false, Point(1.0f, 0.0f)},
        {0.0f, false, Point(1.0f, 0.0f)},
    };
    SetFrameTime(0.5);
    for (const Case& c : cases)
    {
        Particle& particle = Spawn(c.Life, c.Life);
        particle.Position = Point(1.0f, 0.0f);
        particle.Velocity = Vector(1.0f, 0.0f);
        particle.RotationalVelocity = 2.0f;

        System->Update();

        EXPECT_EQ(System->GetParticles().size(), c.Survives ? 1u : 0u) << c.Life;
        EXPECT_FLOAT_EQ(particle.Position.x, c.Expected.x) << c.Life;
        EXPECT_FLOAT_EQ(particle.Rotation, c.Survives ? 0.5f : 0.0f) << c.Life;
        // Comes after the checks, since they still read the record; it removes the survivor before
        // the next case counts.
        KillAll();
    }
}

TEST_F(ParticleSystemTest, RecordFreedLastIsReusedFirst)
{
    Particle& first = Spawn(1.0f, 1.0f);
    Particle& second = Spawn(0.0f, 0.0f);
    System->Update();

    // Compares addresses: the new particle must sit in the very record that the update freed.
    EXPECT_EQ(&Spawn(1.0f, 1.0f), &second);
    EXPECT_EQ(System->GetParticles().front(), &first);
}
}
