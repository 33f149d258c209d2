#pragma once

#include "engine/core/ComponentType.h"
#include "engine/core/Serializable.h"

namespace VantorEngine
{
class Entity;

// Base of every piece of behaviour or data on an entity. A component belongs
// to one entity for its whole life and is identified by the single type bit
// its class returns from GetType.
class Component : public Serializable
{
public:
    // required: the type bits that must already be on owner when this
    // component is added to it.
    Component(Entity& owner, ComponentType required);

    // The base stores nothing and reads nothing.
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ~Component() override = default;

    // The class's own bit; 0 for the base, which matches no class.
    virtual ComponentType GetType() const;

    // Components that listen to events subscribe here; the component factory
    // runs it right after construction and before Deserialize.
    virtual void Initialize();

    // Called once per frame by the owning entity.
    virtual void Update() = 0;

    ComponentType GetRequired() const;

protected:
    // The owning entity; not owned.
    Entity* Parent;

private:
    ComponentType Required;
};
}
