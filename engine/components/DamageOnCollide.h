#pragma once

#include "engine/core/Component.h"

namespace VantorEngine
{
class Entity;
class Event;
}

namespace VantorEngine::Components
{
// A hazard: hurts whatever touches its entity, once when a contact starts or
// for every second of contact. The hurt entity's health decides what the
// damage does. Holds its two collision subscriptions for as long as it lives.
class DamageOnCollide : public Component
{
public:
    DamageOnCollide(Entity& owner, float damage, bool continuous, bool kill);
    ~DamageOnCollide() override;

    DamageOnCollide(const DamageOnCollide&) = delete;
    DamageOnCollide& operator=(const DamageOnCollide&) = delete;

    void Serialize(Serializer& serializer) override;
    // Missing keys read as 0 and false.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Subscribes to "CollisionStarted" and then "Collision" for its entity.
    void Initialize() override;
    void Update() override;

    // A one-shot hazard hurts when a contact starts.
    void OnCollisionStarted(const Event* event);
    // A continuous one hurts on every collision event, Damage times the
    // frame's motion step (a quarter second at most).
    void OnCollision(const Event* event);

    // Per contact, or per second of contact when Continuous.
    float Damage;
    bool Continuous;
    // The damage kills outright.
    bool Kill;

private:
    void Hurt(const Entity* other, float damage) const;
};
}
