/*
 * Keeps the ID of the entity concerned beside the base class's text; the shorter constructor
 * supplies a general text.
 */
#include "engine/core/EntityException.h"

namespace VantorEngine
{
EntityException::EntityException(EntityID id)
    : EntityException(id, "Error with an entity.")
{
}

EntityException::EntityException(EntityID id, const std::string& info)
    : Exception(info)
    , ID(id)
{
}

EntityID EntityException::GetID() const
{
    return ID;
}
}
