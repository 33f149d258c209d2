#include "engine/levelcomponents/Collision.h"

#include "engine/components/Collision.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"

namespace VantorEngine::LevelComponents
{
Collision::Collision(State& owner, float step) : LevelComponent(owner, ComponentTypes::Collision), Step(step)
{
}

void Collision::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("Collision");
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "Collision");
}

void Collision::Deserialize(Serializer&)
{
}

ComponentType Collision::GetType() const
{
    return ComponentTypes::Collision;
}

void Collision::Update(std::vector<Entity*>&)
{
    Log::Line("Collision Update");
}

Entity* Collision::GetEntityAtPoint(const std::vector<Entity*>& entities, const Point& p)
{
    for (Entity* entity : entities)
    {
        if (!entity->HasComponent(ComponentTypes::Transform | ComponentTypes::Collision))
            continue;
        if (entity->GetComponent<Components::Collision>()->GetBoxAtTransform().StrictlyContains(p))
            return entity;
    }
    return nullptr;
}
}
