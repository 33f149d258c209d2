/*
 * Turns the collision events of one entity into damage events for whatever it touched. Initialize
 * binds both handlers, and Continuous picks which of them acts: the start event for one hit, the
 * repeated event for harm by time. Both pass the other entity and an amount to Hurt, which sends
 * the damage through the dispatcher, so the code here does not touch the other entity's health
 * itself.
 */
#include "engine/components/DamageOnCollide.h"

#include "engine/core/CollisionEvent.h"
#include "engine/core/CollisionStartedEvent.h"
#include "engine/core/DamageEvent.h"
#include "engine/core/EventListener.h"
#include "engine/core/Serializer.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
namespace
{
// Serialize and Deserialize share this key: once it changes, the fields of levels saved under the
// old one read as missing.
const std::string Key = "DamageOnCollide";
}

DamageOnCollide::DamageOnCollide(Entity& owner, float damage, bool continuous, bool kill)
    : Component(owner, ComponentTypes::Collision), Damage(damage), Continuous(continuous), Kill(kill)
{
}

DamageOnCollide::~DamageOnCollide()
{
    // An entity can outlive the engine when a failure ended the run.
    if (GlobalEngine)
        GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this);
}

void DamageOnCollide::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild(Key);
    fields.WriteFloat("Damage", Damage);
    fields.WriteBool("Continuous", Continuous);
    fields.WriteBool("Kill", Kill);
    serializer.Append(fields, Key);
}

void DamageOnCollide::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild(Key);
    fields.ReadFloat("Damage", Damage);
    fields.ReadBool("Continuous", Continuous);
    fields.ReadBool("Kill", Kill);
}

ComponentType DamageOnCollide::GetType() const
{
    return ComponentTypes::DamageOnCollide;
}

void DamageOnCollide::Initialize()
{
    Modules::EventDispatcher& dispatcher = GlobalEngine->GetEventDispatcher();
    dispatcher.Attach("CollisionStarted", EventListener::Bind(this, &DamageOnCollide::OnCollisionStarted, Parent));
    dispatcher.Attach("Collision", EventListener::Bind(this, &DamageOnCollide::OnCollision, Parent));
}

void DamageOnCollide::Update()
{
}

void DamageOnCollide::OnCollisionStarted(const Event* event)
{
    if (!Continuous)
        Hurt(static_cast<const CollisionStartedEvent*>(event)->Other, Damage);
}

void DamageOnCollide::OnCollision(const Event* event)
{
    if (Continuous)
    {
        // By the bounded step, as motion: a stalled frame hurts no more than
        // a quarter second of contact.
        const auto dt = static_cast<float>(GlobalEngine->GetFrameRateController().GetMotionDt());
        // Damage 10 with a step of 0.02 gives 0.2 for this event; the longest step, 0.25, gives
        // 2.5.
        Hurt(static_cast<const CollisionEvent*>(event)->Other, Damage * dt);
    }
}

void DamageOnCollide::Hurt(const Entity* other, float damage) const
{
    // The event is a local, so a receiver must not keep its address past the dispatch. Kill goes
    // along with every hit, also with the small ones of a continuous hazard.
    const DamageEvent hurt(damage, Kill);
    GlobalEngine->GetEventDispatcher().DispatchToParent(&hurt, other);
}
}
