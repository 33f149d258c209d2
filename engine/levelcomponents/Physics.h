#pragma once

#include <vector>

#include "engine/core/LevelComponent.h"
#include "engine/math/Vector.h"

namespace VantorEngine::LevelComponents
{
// Gravity for every body of its State, and the motion of the bodies that
// have no collision box (the collision level component moves the others).
class Physics : public LevelComponent
{
public:
    Physics(State& owner, const Vector& gravity);

    void Serialize(Serializer& serializer) override;
    // An element without "Gravity" gives no gravity.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update(std::vector<Entity*>& entities) override;

    // Adds Gravity times the body's mass to its acceleration.
    void ApplyGravity(Entity* entity);
    // Velocity, then position, by the body's time step.
    void Integrate(Entity* entity);
    void ClearForces(Entity* entity);

    void SetGravity(const Vector& gravity);
    Vector GetGravity() const;

private:
    Vector Gravity;
};
}
