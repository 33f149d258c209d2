/*
 * Lights a checkpoint once and announces it. Each "Collision" event delivered to the owner is
 * checked against the trigger entity named by the current level's checkpoint component; the first
 * one that passes sets Active, switches on the optional light and emitter, plays the sound and
 * dispatches "CheckpointActivated". Active is serialized, so a checkpoint loaded as lit stays lit
 * and announces nothing again.
 */
#include "engine/components/Checkpoint.h"

#include "engine/components/Health.h"
#include "engine/components/Light.h"
#include "engine/components/ParticleEmitter.h"
#include "engine/components/SoundEmitter.h"
#include "engine/core/CollisionEvent.h"
#include "engine/core/Entity.h"
#include "engine/core/EventListener.h"
#include "engine/core/Exception.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/levelcomponents/Checkpoint.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
namespace
{
const std::string Key = "Checkpoint";
const std::string DefaultSound = "event_checkpoint_ignite01";
}

Checkpoint::Checkpoint(Entity& owner) : Component(owner, ComponentTypes::Transform | ComponentTypes::Collision)
{
}

Checkpoint::~Checkpoint()
{
    // An entity can outlive the engine when a failure ended the run.
    if (GlobalEngine)
        GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this);
}

std::unique_ptr<Checkpoint> Checkpoint::Create(Entity& owner)
{
    // The constructor does not subscribe; a checkpoint built without this function hears no
    // collisions until Initialize is called.
    auto checkpoint = std::make_unique<Checkpoint>(owner);
    checkpoint->Initialize();
    return checkpoint;
}

void Checkpoint::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild(Key);
    fields.WriteBool("Active", Active);
    fields.WriteString("ActivateSound", ActivateSound);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, Key);
}

void Checkpoint::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild(Key);
    fields.ReadBool("Active", Active);
    fields.ReadString("ActivateSound", ActivateSound);
    // Only loading fills in the default: a checkpoint that was never deserialized keeps an empty
    // ActivateSound.
    if (ActivateSound.empty())
        ActivateSound = DefaultSound;
}

ComponentType Checkpoint::GetType() const
{
    return ComponentTypes::Checkpoint;
}

void Checkpoint::Initialize()
{
    GlobalEngine->GetEventDispatcher().Attach("Collision", EventListener::Bind(this, &Checkpoint::OnCollision, Parent));
}

void Checkpoint::Update()
{
}

void Checkpoint::OnCollision(const Event* event)
{
    // Looked up on every collision, before Active is tested, so a level without the component
    // throws even for a lit checkpoint or a partner that is not the trigger. Having no current
    // State ends in the same exception.
    const State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    const auto* level =
        state ? state->GetLevelComponent<LevelComponents::Checkpoint>(ComponentTypes::Checkpoint) : nullptr;
    if (!level)
        throw Exception(GlobalEngine->GetGameStateManager().WithCurrentSource(
            "checkpoint " + Parent->GetName() + " (ID " + std::to_string(Parent->GetID()) +
            "): No checkpoint level component found!"));
    const Entity& other = *static_cast<const CollisionEvent*>(event)->Other;
    // A dying trigger entity leaves Active false, so a later touch by the living one can still
    // light the checkpoint.
    if (Active || other.GetID() != level->TriggerEntityID || !IsLiving(other))
        return;

    // Lit before the level is stored, so a restore brings it back lit.
    Active = true;
    if (auto* light = Parent->GetComponent<Light>())
        light->Active = true;
    if (auto* emitter = Parent->GetComponent<ParticleEmitter>())
        emitter->Active = true;
    SoundEmitter::Play(ActivateSound);
    // The event lives on the stack and is gone when this function returns, so a listener must not
    // keep the pointer.
    const Event activated("CheckpointActivated");
    GlobalEngine->GetEventDispatcher().Dispatch(&activated, this);
}

bool Checkpoint::IsLiving(const Entity& entity)
{
    // An entity without Health cannot be dying and counts as living.
    const auto* health = entity.GetComponent<Health>();
    return !health || !health->Dying;
}
}
