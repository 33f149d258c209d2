#pragma once

#include <string>

#include "engine/components/Particle.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/math/Random.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/JsonText.h"

namespace Testing
{
// An entity with a Transform and the particle system the component factory
// makes, in a headless engine whose frames last as long as a test says.
class ParticleFixture : public EngineFixture
{
protected:
    ParticleFixture() : Effect("effect", true)
    {
        Effect.AddComponent(std::make_unique<VantorEngine::Components::Transform>(Effect, 3.0f, 4.0f));
        Add(R"({"Type": 2097152, "ParticleSystem": {"Color": {"R": 0, "G": 1, "B": 0, "A": 1}}})");
        System = Effect.GetComponent<VantorEngine::Components::ParticleSystem>();
        SetFrameTime(FrameTime);
        VantorEngine::ResetRandom();
    }

    // Adds what the component factory makes of a component element.
    void Add(const std::string& element)
    {
        VantorEngine::Serializer stored = ParseJson(element);
        Effect.AddComponent(VantorEngine::Entity::CreateComponent(stored, Effect));
    }

    void SetFrameTime(double seconds)
    {
        auto& frames = Engine->GetFrameRateController();
        frames.UseFixedFrameTime(seconds);
        frames.StartFrame();
        frames.EndFrame();
    }

    VantorEngine::Particle& Spawn(float life, float maxLife)
    {
        VantorEngine::Particle particle;
        particle.Life = life;
        particle.MaxLife = maxLife;
        System->SpawnParticle(particle);
        return *System->GetParticles().back();
    }

    // Every live particle dies in one update of no time.
    void KillAll()
    {
        for (VantorEngine::Particle* particle : System->GetParticles())
            particle->Life = 0.0f;
        System->Update();
    }

    // Whether the shared random sequence stands exactly count draws after
    // its start: the next few values must match.
    static bool DrawnSinceReset(int count)
    {
        int next[3];
        for (int& value : next)
            value = VantorEngine::NextRandom();
        VantorEngine::ResetRandom();
        for (int i = 0; i < count; ++i)
            VantorEngine::NextRandom();
        for (const int value : next)
            if (VantorEngine::NextRandom() != value)
                return false;
        return true;
    }

    VantorEngine::Entity Effect;
    VantorEngine::Components::ParticleSystem* System = nullptr;
};
}
