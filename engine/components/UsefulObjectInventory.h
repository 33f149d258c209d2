#pragma once

#include <string>

#include "engine/components/UsefulObject.h"
#include "engine/core/Component.h"
#include "engine/math/Point.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
class Event;
class State;

namespace Components
{
// What the player carries: at most one useful object, known only by its
// category. Touching an item while empty picks it up (the item is deleted at
// the end of the frame); the throw key spawns the carried object afresh from
// the State's blueprint for it, clear of the carrier's box on the side it
// faces. Every frame it applies the carried category: a balloon makes the
// carrier lighter and switches its controller to the balloon jump speed, and
// the follower named FollowName shows the carried object's mesh, with its
// light and particles on for a fire jar.
class UsefulObjectInventory : public Component
{
public:
    explicit UsefulObjectInventory(Entity& owner);
    ~UsefulObjectInventory() override;

    UsefulObjectInventory(const UsefulObjectInventory&) = delete;
    UsefulObjectInventory& operator=(const UsefulObjectInventory&) = delete;

    void Serialize(Serializer& serializer) override;
    // Jump speeds read as 0 become 50; the masses are taken as read.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Listens to the carrier's "Collision" events and to every "KeyDown".
    void Initialize() override;
    void Update() override;

    // The pick-up.
    void OnCollision(const Event* event);
    // The throw.
    void OnKeyDown(const Event* event);

    UsefulObjectCategory Category;
    // Name of the entity that shows the carried object.
    std::string FollowName;
    // SDL key code.
    int ThrowKey;
    // Velocity of a thrown object when the carrier faces right; facing left
    // its x is negated.
    Vector ThrowVector;
    float BalloonMass;
    float NormalMass;
    float BalloonJumpSpeed;
    float NormalJumpSpeed;

private:
    void ApplyToCarrier() const;
    void ShowOnFollower() const;
    // The entity a throw of the carried category makes, placed and moving;
    // null when nothing can be thrown.
    Entity* SpawnThrownObject(State& state) const;
    // A thrown object needs a Transform, a box and a body. A blueprint that
    // cannot be read, or that lacks them, leaves nothing behind.
    Entity* SpawnFromBlueprint(State& state, const std::string& path) const;
    void Launch(Entity& thrown) const;
};
}
}
