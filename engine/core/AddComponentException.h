#pragma once

#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/EntityException.h"

namespace VantorEngine
{
// A component of the given type could not be added to an entity.
class AddComponentException : public EntityException
{
public:
    explicit AddComponentException(ComponentType type = 0);
    AddComponentException(ComponentType type, EntityID id);
    AddComponentException(ComponentType type, EntityID id, const std::string& info);

    ComponentType GetComponentType() const;

private:
    ComponentType Type;
};
}
