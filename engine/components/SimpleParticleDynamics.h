#pragma once

#include "engine/components/Particle.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace VantorEngine::Components
{
// Accelerates every live particle of its entity's ParticleSystem by a
// constant force and torque against a linear drag, and grows or shrinks it.
// It changes velocities and sizes only; the system moves the particles.
class SimpleParticleDynamics : public Component
{
public:
    SimpleParticleDynamics(Entity& owner, bool active, const Vector& force, const Vector& forceRandom, float torque,
                           float torqueRandom, float growth, float growthRandom, float drag, float dragRandom);

    // The spreads are not saved: a loaded dynamics keeps those it was built
    // with.
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Six random numbers per live particle, whatever the spreads.
    void Update() override;

    bool Active;
    // Added to every Velocity, world units per second squared.
    Vector Force;
    Vector ForceRandom;
    // Radians per second squared.
    float Torque;
    // Stored only: the torque has no random term.
    float TorqueRandom;
    // Change of Size per second.
    float Growth;
    float GrowthRandom;
    // Per second, on Velocity and RotationalVelocity alike.
    float Drag;
    float DragRandom;

private:
    // Velocities change by the motion step, as the system moves particles
    // (a long frame stays stable against the drag); sizes by the frame time.
    void Accelerate(Particle& particle, float motionDt, float dt) const;
};
}
