#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace VantorEngine::Components
{
// A point mass on an entity: mass, velocity, acceleration and force. It does
// nothing by itself; the physics and collision level components move it, and
// gameplay steers it by writing the fields.
class Physics : public Component
{
public:
    Physics(Entity& owner, float mass = 1.0f, const Vector& velocity = Vector(), const Vector& acceleration = Vector(),
            const Vector& force = Vector(), bool unaffectedByTimeScaling = false, bool unaffectedByGravity = false);

    void Serialize(Serializer& serializer) override;
    // Missing keys read as zero: an element without "Mass" gives mass 0.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update() override;

    // Velocity times this frame's time step, unscaled when the body ignores
    // slow motion.
    Vector GetScaledVelocity() const;
    // The time step the body's velocity advances by: a quarter second at
    // most, however long the frame ran.
    float GetVelocityDt() const;
    // Velocity += Acceleration over that time step.
    void IntegrateVelocity();
    // Acceleration and Force back to zero, once integrated.
    void ClearForces();

    // Multiplies the level's gravity; 0 gives none, below 0 reverses it.
    float Mass;
    Vector Velocity;
    // Gathered during a frame and cleared by the step that integrates it.
    Vector Acceleration;
    // Kept and stored, but no step moves a body by it.
    Vector Force;
    bool UnaffectedByTimeScaling;
    bool UnaffectedByGravity;
};
}
