#pragma once

#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Serializable.h"

namespace VantorEngine
{
class Entity;
class Serializer;
class State;

// Base of the per-screen systems (physics, collision, rendering, lighting,
// pause handling, checkpoints): each belongs to one State, is stored in its
// level document and is updated once per frame with the State's entities.
class LevelComponent : public Serializable
{
public:
    LevelComponent(State& owner, ComponentType mask);
    ~LevelComponent() override = default;

    // The base stores nothing.
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;

    // The bit of the namesake component; the base has none.
    virtual ComponentType GetType() const;

    // One frame; entities is the owner's live list.
    virtual void Update(std::vector<Entity*>& entities) = 0;

    // The level document a restore rebuilds the owner from; only a level
    // component that keeps one (the checkpoint) answers.
    virtual const Serializer* GetSnapshot() const;

    // True when the entity holds at least one of the types in Mask.
    bool CheckEntityCompatibility(const Entity* entity) const;

    State* GetOwner() const;
    ComponentType GetMask() const;

protected:
    State* Owner;
    ComponentType Mask;
};
}
