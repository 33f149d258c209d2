/*
 * Pairs the ID a lookup failed on with a text. It derives from Exception directly, so a handler
 * for EntityException does not catch it.
 */
#include "engine/core/EntityNotFoundException.h"

namespace VantorEngine
{
EntityNotFoundException::EntityNotFoundException(EntityID id)
    : EntityNotFoundException(id, "Entity not found.")
{
}

EntityNotFoundException::EntityNotFoundException(EntityID id, const std::string& info)
    : Exception(info)
    , ID(id)
{
}

EntityID EntityNotFoundException::GetID() const
{
    return ID;
}
}
