/*
 * Keeps a health value that damage events lower and time restores, shows it as the brightness of
 * the entity's model, and plays out the death once it runs out. Damage arrives through the
 * listener that Initialize attaches, between one Update and the next; Update then regenerates,
 * tints and, after Die has set Dying, advances the fade. When the fade ends, the level goes back
 * to its checkpoint or restarts.
 */
#include "engine/components/Health.h"

#include <algorithm>

#include "engine/components/Autoplay.h"
#include "engine/components/Model.h"
#include "engine/components/ParticleEmitter.h"
#include "engine/components/Physics.h"
#include "engine/components/SimpleParticleDynamics.h"
#include "engine/components/SoundEmitter.h"
#include "engine/core/DamageEvent.h"
#include "engine/core/Entity.h"
#include "engine/core/EventListener.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/levelcomponents/Checkpoint.h"
#include "engine/math/Interpolation.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
namespace
{
const std::string Key = "Health";
const std::string WispName = "Wisp";
const std::string SeatedMesh = "FoxSit.json";
const std::string DeathSound = "character_fox_death01";
constexpr float DeathFadeSeconds = 2.0f;
// The wisp's burst: particles asked for, their life and their speed spread.
constexpr unsigned BurstParticles = 200;
// As long as DeathFadeSeconds, so the particles live about as long as the fade; a change to one
// calls for a look at the other.
constexpr float BurstLife = 2.0f;
constexpr float BurstSpeed = 5.0f;
// Model blending mode that lets the fade show.
constexpr int AlphaBlending = 1;

float FrameTime()
{
    return static_cast<float>(GlobalEngine->GetFrameRateController().GetDt());
}
}

Health::Health(Entity& owner, float maxHealth)
    : Component(owner, 0), MaxHealth(maxHealth), CurrentHealth(maxHealth)
{
}

// The dispatcher holds a listener bound to this object, which must be gone before the object is,
// or a later DamageEvent would call into freed memory.
Health::~Health()
{
    // An entity can outlive the engine when a failure ended the run.
    if (GlobalEngine)
        GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this);
}

void Health::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild(Key);
    fields.WriteFloat("MaxHealth", MaxHealth);
    fields.WriteFloat("CurrentHealth", CurrentHealth);
    fields.WriteFloat("DamageScale", DamageScale);
    fields.WriteFloat("RegenScale", RegenScale);
    serializer.Append(fields, Key);
}

void Health::Deserialize(Serializer& serializer)
{
    // CurrentHealth is taken as stored, even above MaxHealth: 120 of 100 stays until the next
    // Update without damage cuts it to 100. The state of a death under way is not stored.
    const Serializer fields = serializer.ViewChild(Key);
    fields.ReadFloat("MaxHealth", MaxHealth);
    fields.ReadFloat("CurrentHealth", CurrentHealth);
    fields.ReadFloat("DamageScale", DamageScale);
    fields.ReadFloat("RegenScale", RegenScale);
}

ComponentType Health::GetType() const
{
    return ComponentTypes::Health;
}

void Health::Initialize()
{
    GlobalEngine->GetEventDispatcher().Attach("DamageEvent", EventListener::Bind(this, &Health::OnDamage, Parent));
}

void Health::Update()
{
    const float dt = FrameTime();
    // A hit since the last Update costs this frame's regeneration. Otherwise a RegenScale of 5
    // gives back 0.1 in a frame of 0.02 seconds, up to MaxHealth.
    if (!DamagedThisFrame)
        CurrentHealth = std::min(CurrentHealth + dt * RegenScale, MaxHealth);
    Model* model = Parent->GetComponent<Model>();
    if (model)
        Tint(*model);
    // Cleared after the regeneration has read it, so that one hit holds back one frame.
    DamagedThisFrame = false;
    // Comes after Tint because both write the model's colour, and the fade has to win.
    if (Dying)
        UpdateDeath(model, dt);
}

void Health::OnDamage(const Event* event)
{
    // The cast relies on this handler being attached to "DamageEvent" alone.
    const auto* damage = static_cast<const DamageEvent*>(event);
    if (CurrentHealth > 0.0f && damage->Damage > 0.0f)
    {
        // With 100 health, a Damage of 30 at a DamageScale of 0.5 leaves 85. Amounts of 0 or less
        // are ignored, so negative damage does not heal.
        CurrentHealth -= damage->Damage * DamageScale;
        DamagedThisFrame = true;
    }
    // Kill works whatever the amount. Further events at 0 health call Die again, but DeathTime
    // runs on, so they do not prolong the fade.
    if (damage->Kill || CurrentHealth <= 0.0f)
        Die();
}

void Health::Die()
{
    CurrentHealth = 0.0f;
    if (auto* autoplay = Parent->GetComponent<Autoplay>())
        autoplay->Active = false;
    Parent->DeleteComponent(ComponentTypes::CharacterController);
    // Gravity goes on pulling the fox down; only its walk stops.
    if (auto* physics = Parent->GetComponent<Physics>())
        physics->Velocity.x = 0.0f;
    Dying = true;
    BurstWisp();
}

void Health::BurstWisp()
{
    // Without a wisp that has an emitter nothing here happens, the change of the fox's mesh and
    // blending included. WispBurstDone keeps repeated calls of Die from bursting twice.
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    Entity* wisp = state ? state->GetEntityByName(WispName, false) : nullptr;
    auto* emitter = wisp ? wisp->GetComponent<ParticleEmitter>() : nullptr;
    if (!emitter || WispBurstDone)
        return;

    if (auto* model = Parent->GetComponent<Model>())
    {
        model->SetAnimation("");
        model->Mesh = SeatedMesh;
        model->BlendingMode = AlphaBlending;
    }
    if (auto* dynamics = wisp->GetComponent<SimpleParticleDynamics>())
        dynamics->Force.y = 0.0f;
    // One burst in every direction, and nothing after it.
    emitter->Active = false;
    emitter->EmitRandom = 0.0f;
    emitter->LifeRandom = 0.0f;
    emitter->Life = BurstLife;
    emitter->Velocity = Vector(0.0f, 0.0f);
    emitter->VelocityRandom = Vector(BurstSpeed, BurstSpeed);
    emitter->Emit(BurstParticles);
    WispBurstDone = true;
}

void Health::Tint(Model& model) const
{
    // Health of 60 out of 80 gives a grey of 0.75. A MaxHealth of 0 or less counts as black and
    // avoids the division.
    const float share = MaxHealth > 0.0f ? CurrentHealth / MaxHealth : 0.0f;
    model.Color = Color(share, share, share, 1.0f);
}

void Health::UpdateDeath(Model* model, float dt)
{
    DeathTime += dt;
    if (model)
        model->Color = Color(0.0f, 0.0f, 0.0f, 1.0f - Interpolation::Progress(DeathTime, DeathFadeSeconds));
    if (DeathTime < DeathFadeSeconds)
        return;
    // Both are reset before the restore is asked for, so that a later death starts with a full
    // fade and a burst of its own.
    DeathTime = 0.0f;
    WispBurstDone = false;
    SoundEmitter::Play(DeathSound);
    RequestRestore();
}

void Health::RequestRestore()
{
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    auto* checkpoint =
        state ? state->GetLevelComponent<LevelComponents::Checkpoint>(ComponentTypes::Checkpoint) : nullptr;
    if (checkpoint)
        checkpoint->LoadCheckpoint();
    else
        GlobalEngine->GetGameStateManager().SetAction(Modules::Restart);
}
}
