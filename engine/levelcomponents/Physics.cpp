/*
 * Steps the physics bodies of a level once per Update. Gravity is first added to each compatible
 * entity's acceleration; an entity without a collision box then has its velocity and position
 * advanced and its forces cleared, in that order. A body with a box leaves here unmoved, with
 * gravity still in its acceleration.
 */
#include "engine/levelcomponents/Physics.h"

#include "engine/components/Physics.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"

namespace VantorEngine::LevelComponents
{
Physics::Physics(State& owner, const Vector& gravity)
    : LevelComponent(owner, ComponentTypes::Physics), Gravity(gravity)
{
}

void Physics::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("Physics");
    fields.WriteVec("Gravity", Gravity);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "Physics");
}

void Physics::Deserialize(Serializer& serializer)
{
    serializer.ViewChild("Physics").ReadVec("Gravity", Gravity);
}

ComponentType Physics::GetType() const
{
    return ComponentTypes::Physics;
}

void Physics::Update(std::vector<Entity*>& entities)
{
    Log::Line("Physics Update");
    // The count is fixed at the start, so entities appended during the pass wait for the next one;
    // the second test ends the loop if the list shrinks.
    for (std::size_t i = 0, count = entities.size(); i < count && i < entities.size(); ++i)
    {
        Entity* entity = entities[i];
        if (!CheckEntityCompatibility(entity))
            continue;
        ApplyGravity(entity);
        // Bodies with a box are moved by the collision pass.
        if (!entity->HasComponent(ComponentTypes::Collision))
        {
            Integrate(entity);
            ClearForces(entity);
        }
    }
}

void Physics::ApplyGravity(Entity* entity)
{
    auto* body = entity->GetComponentByType<Components::Physics>(ComponentTypes::Physics, true);
    // With Gravity (0, -10) and mass 2, (0, -20) is added to what the acceleration already holds.
    if (!body->UnaffectedByGravity)
        body->Acceleration += Gravity * body->Mass;
}

void Physics::Integrate(Entity* entity)
{
    auto* body = entity->GetComponentByType<Components::Physics>(ComponentTypes::Physics, true);
    auto* transform = entity->GetComponentByType<Components::Transform>(ComponentTypes::Transform, true);
    // Velocity is stepped first, so the position moves by the new velocity rather than the old.
    body->IntegrateVelocity();
    transform->Position += body->Velocity * body->GetVelocityDt();
}

void Physics::ClearForces(Entity* entity)
{
    entity->GetComponentByType<Components::Physics>(ComponentTypes::Physics, true)->ClearForces();
}

void Physics::SetGravity(const Vector& gravity)
{
    Gravity = gravity;
}

Vector Physics::GetGravity() const
{
    return Gravity;
}
}
