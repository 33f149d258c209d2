#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace VantorEngine::Components
{
// Spawns particles into the ParticleSystem of its entity, at a steady rate
// while active and in bursts on request. Every starting attribute is drawn
// at random around its base value; each field ending in Random is the
// half-width of that spread. The order of the draws fixes every later
// random number of the game, so it never changes.
class ParticleEmitter : public Component
{
public:
    ParticleEmitter(Entity& owner, bool active, const Vector& emitterSize, const Vector& offset,
                    std::uint32_t emitCount, float emitRate, float emitRandom, float size, float sizeRandom,
                    float life, float lifeRandom, float rotation, float rotationRandom, const Vector& velocity,
                    const Vector& velocityRandom, float rotationalVelocity, float rotationalVelocityRandom);

    void Serialize(Serializer& serializer) override;
    // Leaves EmitTimer alone.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // At most one emission per update; the first active update emits at once.
    void Update() override;

    // Spawns count particles, drawing eight random numbers for each even
    // when the pool is full.
    void Emit(unsigned count);

    bool Active;
    // Half extents of the rectangle particles appear in.
    Vector EmitterSize;
    // Centre of that rectangle from the Transform's position.
    Vector Offset;
    std::uint32_t EmitCount;
    // Emissions per second.
    float EmitRate;
    float EmitRandom;
    float Size;
    float SizeRandom;
    float Life;
    float LifeRandom;
    float Rotation;
    float RotationRandom;
    Vector Velocity;
    Vector VelocityRandom;
    float RotationalVelocity;
    float RotationalVelocityRandom;
    // Seconds until the next emission; not saved.
    float EmitTimer = 0.0f;
};
}
