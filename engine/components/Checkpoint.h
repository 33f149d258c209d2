#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace VantorEngine
{
class Event;
}

namespace VantorEngine::Components
{
// A checkpoint of a level: the first time the level's trigger entity (the
// fox) touches it, it lights its light and emitter, plays its sound and
// announces "CheckpointActivated", on which the level's checkpoint stores the
// level. Holds its "Collision" subscription for as long as it lives.
class Checkpoint : public Component
{
public:
    explicit Checkpoint(Entity& owner);
    ~Checkpoint() override;

    Checkpoint(const Checkpoint&) = delete;
    Checkpoint& operator=(const Checkpoint&) = delete;

    // A new checkpoint that has subscribed already.
    static std::unique_ptr<Checkpoint> Create(Entity& owner);

    void Serialize(Serializer& serializer) override;
    // An empty or missing sound becomes "event_checkpoint_ignite01".
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Subscribes to the "Collision" events sent to its entity.
    void Initialize() override;
    void Update() override;

    // Lights up when the trigger entity touches it for the first time.
    // Throws Exception when the level has no checkpoint level component,
    // naming the level's file and this entity.
    void OnCollision(const Event* event);

    // The sound event started on activation.
    std::string ActivateSound;
    bool Active = false;

private:
    // False while the entity's health runs its death: a level stored with a
    // dead fox would bring back a fox that can never move again.
    static bool IsLiving(const Entity& entity);
};
}
