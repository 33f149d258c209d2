#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "engine/components/Particle.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace VantorEngine::Components
{
// Owns a fixed pool of particle records, ages the live ones and moves them by
// their velocities. Emitters spawn into it, animators change the live
// particles, the renderer draws them. The pool is built once and never
// grows: a full pool drops further spawns. The lists point into the pool, so
// a system is never copied.
class ParticleSystem : public Component
{
public:
    ParticleSystem(Entity& owner, bool visible, int blendingMode, const VantorEngine::Color& color,
                   std::uint32_t maxParticles, const Vector& systemSize, const std::string& spriteSource);
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    void Serialize(Serializer& serializer) override;
    // Stores "MaxParticles" but keeps the pool it was built with.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Ages the live particles on the scaled frame time and moves them by the
    // scaled motion step; the dead go back to the front of the free list
    // without moving.
    void Update() override;

    // The live particles, oldest first.
    std::list<Particle*>& GetParticles();
    const std::list<Particle*>& GetParticles() const;

    // Copies particle into the free record used last; nothing when the pool
    // is full.
    void SpawnParticle(const Particle& particle);

    // Stored and saved only.
    bool Visible;
    int BlendingMode;
    // The colour every particle starts with.
    VantorEngine::Color Color;
    // The size the pool was built with, unless a file said otherwise.
    std::uint32_t MaxParticles;
    // Stored and saved only.
    Vector SystemSize;
    // Bare file name of the texture drawn on every particle.
    std::string SpriteSource;

private:
    std::unique_ptr<Particle[]> Pool;
    // Records move between the lists by splicing, so nothing is allocated
    // after construction.
    std::list<Particle*> Active;
    std::list<Particle*> Free;
};
}
