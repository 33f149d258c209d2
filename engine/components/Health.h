#pragma once

#include "engine/core/Component.h"

namespace VantorEngine
{
class Event;
}

namespace VantorEngine::Components
{
class Model;

// The fox's health: lowered by the damage events its entity receives, grown
// back over time and shown as the grey of its model. When it runs out the
// death sequence runs: the controls go, the wisp bursts, the fox sits and
// fades out over two seconds, and then the level goes back to its last
// checkpoint, or starts again when it has none. Holds its "DamageEvent"
// subscription for as long as it lives.
class Health : public Component
{
public:
    Health(Entity& owner, float maxHealth);
    ~Health() override;

    Health(const Health&) = delete;
    Health& operator=(const Health&) = delete;

    // Stores the four numbers only: a stored health is never dying.
    void Serialize(Serializer& serializer) override;
    // Missing keys read as 0.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Subscribes to the damage events sent to its entity.
    void Initialize() override;
    // Regenerates, tints the model and runs the death fade.
    void Update() override;

    // Takes the damage times DamageScale, and dies when nothing is left or
    // the event kills outright.
    void OnDamage(const Event* event);

    // Upper bound of the health, and the full-health mark of the tint.
    float MaxHealth;
    float CurrentHealth;
    // Multiplies every damage amount; 0 ignores them (kills still kill).
    float DamageScale = 1.0f;
    // Health regained per second.
    float RegenScale = 1.0f;
    // A damage event lowered the health since the last update, which then
    // regenerates nothing.
    bool DamagedThisFrame = false;
    bool Dying = false;
    // Seconds of the death fade so far.
    float DeathTime = 0.0f;
    // This death has burst the wisp and seated the fox.
    bool WispBurstDone = false;

    // The checkpoint restores the current level at the end of the frame;
    // without one the level starts again.
    static void RequestRestore();

private:
    // Takes away the controls and starts the fade; runs again on every
    // later lethal hit, which only the burst ignores.
    void Die();
    // The wisp scatters its particles and the fox sits down, once per death.
    void BurstWisp();
    // Grey by the share of health left; black when MaxHealth is not above 0.
    void Tint(Model& model) const;
    // Fades the fox out, then brings the level back.
    void UpdateDeath(Model* model, float dt);
};
}
