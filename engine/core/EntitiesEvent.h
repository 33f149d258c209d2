#pragma once

#include <string>
#include <vector>

#include "engine/core/EntityID.h"
#include "engine/core/Event.h"

namespace VantorEngine
{
// "EntitiesSeen" or "EntitiesLit": a list of entities by ID, since an entity
// may be gone by the time the receiver looks it up in its State.
class EntitiesEvent : public Event
{
public:
    explicit EntitiesEvent(const std::string& name);

    std::vector<EntityID> Entities;
};
}
