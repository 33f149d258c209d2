#pragma once

#include <string>

#include "engine/core/EntityID.h"
#include "engine/core/Exception.h"

namespace VantorEngine
{
// A failure that concerns one entity, such as a component it lacks.
class EntityException : public Exception
{
public:
    explicit EntityException(EntityID id = 0);
    EntityException(EntityID id, const std::string& info);

    EntityID GetID() const;

private:
    EntityID ID;
};
}
