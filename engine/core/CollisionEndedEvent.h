#pragma once

#include "engine/core/Event.h"

namespace VantorEngine
{
class Entity;

// "CollisionEnded": two entities that touched no longer do.
class CollisionEndedEvent : public Event
{
public:
    explicit CollisionEndedEvent(Entity* other);

    Entity* Other;
};
}
