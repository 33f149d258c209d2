#pragma once

#include <string>

#include "engine/core/EntityID.h"
#include "engine/core/Exception.h"

namespace VantorEngine
{
// A lookup by ID, name or position found no entity.
class EntityNotFoundException : public Exception
{
public:
    explicit EntityNotFoundException(EntityID id = 0);
    EntityNotFoundException(EntityID id, const std::string& info);

    EntityID GetID() const;

private:
    EntityID ID;
};
}
