/*
 * Supplies do-nothing defaults, so a derived class overrides just what it needs; Update has none
 * and must be written.
 */
#include "engine/core/Component.h"

namespace VantorEngine
{
Component::Component(Entity& owner, ComponentType required)
    : Parent(&owner), Required(required)
{
}

void Component::Serialize(Serializer&)
{
}

void Component::Deserialize(Serializer&)
{
}

ComponentType Component::GetType() const
{
    return 0;
}

void Component::Initialize()
{
}

ComponentType Component::GetRequired() const
{
    return Required;
}
}
