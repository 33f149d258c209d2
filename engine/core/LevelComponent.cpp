/*
 * Gives level components their defaults: nothing stored, type 0 and no snapshot. Owner is a plain
 * pointer, so the State has to outlive them.
 */
#include "engine/core/LevelComponent.h"

#include "engine/core/Entity.h"

namespace VantorEngine
{
LevelComponent::LevelComponent(State& owner, ComponentType mask) : Owner(&owner), Mask(mask)
{
}

void LevelComponent::Serialize(Serializer&)
{
}

void LevelComponent::Deserialize(Serializer&)
{
}

ComponentType LevelComponent::GetType() const
{
    return 0;
}

const Serializer* LevelComponent::GetSnapshot() const
{
    return nullptr;
}

bool LevelComponent::CheckEntityCompatibility(const Entity* entity) const
{
    // One shared bit is enough: mask 6 accepts an entity holding only 4. Mask 0 accepts none.
    return (entity->GetComponentMask() & Mask) != 0;
}

State* LevelComponent::GetOwner() const
{
    return Owner;
}

ComponentType LevelComponent::GetMask() const
{
    return Mask;
}
}
