#include "engine/core/AddComponentException.h"

namespace VantorEngine
{
AddComponentException::AddComponentException(ComponentType type)
    : AddComponentException(type, 0, "Error adding component.")
{
}

// The game's text for this form has never had a full stop; logs depend on it.
AddComponentException::AddComponentException(ComponentType type, EntityID id)
    : AddComponentException(type, id, "Error adding component")
{
}

AddComponentException::AddComponentException(ComponentType type, EntityID id, const std::string& info)
    : EntityException(id, info)
    , Type(type)
{
}

ComponentType AddComponentException::GetComponentType() const
{
    return Type;
}
}
