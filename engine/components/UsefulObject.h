#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace VantorEngine
{
class Event;
// What a useful object is, shared by the items, the inventory that carries
// them and the watchers that see them. Stored in 8 bits: the low byte of the
// number in a file.
using UsefulObjectCategory = std::uint8_t;

namespace UsefulObjectCategories
{
// The inventory's value while it carries nothing.
constexpr UsefulObjectCategory Nothing = 0;
// Makes its carrier lighter and jump with the balloon jump speed.
constexpr UsefulObjectCategory Balloon = 1;
// The fire jar: watchers that see one are distracted.
constexpr UsefulObjectCategory Distraction = 2;
}

namespace Components
{
// An item that a carrier picks up by touching it: a balloon or a fire jar
// lying in the level, or one just thrown. A thrown item flies on with its
// throw velocity until it first hits something solid, then stops sliding
// sideways.
class UsefulObject : public Component
{
public:
    UsefulObject(Entity& owner, UsefulObjectCategory category);
    ~UsefulObject() override;

    UsefulObject(const UsefulObject&) = delete;
    UsefulObject& operator=(const UsefulObject&) = delete;

    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Holds the item's own "Collision" events, so no later component of the
    // item receives them.
    void Initialize() override;
    // Stops the sideways flight once the last collision pass stopped the item.
    void Update() override;

    // Listens so that the item is the one receiver of its "Collision" events;
    // it does nothing with them.
    void OnCollision(const Event* event);

    UsefulObjectCategory Category;
};
}
}
