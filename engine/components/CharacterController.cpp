#include "engine/components/CharacterController.h"

#include <algorithm>

#include "engine/components/Autoplay.h"
#include "engine/components/Collision.h"
#include "engine/components/Health.h"
#include "engine/components/Model.h"
#include "engine/components/Physics.h"
#include "engine/core/CollisionEndedEvent.h"
#include "engine/core/CollisionStartedEvent.h"
#include "engine/core/Entity.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyboardEvent.h"
#include "engine/core/Serializer.h"
#include "engine/modules/Engine.h"
#include "engine/modules/EventDispatcher.h"
#include "engine/modules/Input.h"
#include "engine/modules/SoundManager.h"

namespace VantorEngine::Components
{
namespace
{
// Developer keys, live wherever a controller is.
constexpr int AutoplayKey = 'b';
constexpr int NextStateKey = 'n';
constexpr int IgnoreDamageKey = 'm';

// Empty names go to the sound manager too, which reports them.
void PlaySound(const std::string& name)
{
    if (Modules::SoundManager* sound = GlobalEngine->GetSoundManager())
        sound->PlayEvent(name);
}
}

CharacterController::CharacterController(Entity& owner)
    : Component(owner, ComponentTypes::Physics | ComponentTypes::Collision)
{
}

CharacterController::~CharacterController()
{
    if (GlobalEngine)
        GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this);
}

std::unique_ptr<CharacterController> CharacterController::Create(Entity& owner)
{
    auto controller = std::make_unique<CharacterController>(owner);
    controller->Initialize();
    return controller;
}

void CharacterController::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("CharacterController");
    fields.WriteInt("RightKey", RightKey);
    fields.WriteInt("LeftKey", LeftKey);
    fields.WriteInt("JumpKey", JumpKey);
    fields.WriteFloat("Acceleration", Acceleration);
    fields.WriteFloat("JumpSpeed", JumpSpeed);
    fields.WriteFloat("Drag", Drag);
    fields.WriteString("WalkSound", WalkSound);
    fields.WriteString("JumpSound", JumpSound);
    fields.WriteString("LandSound", LandSound);
    fields.WriteString("WalkAnimation", WalkAnimation);
    fields.WriteString("JumpAnimation", JumpAnimation);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "CharacterController");
}

void CharacterController::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("CharacterController");
    fields.ReadInt("RightKey", RightKey);
    fields.ReadInt("LeftKey", LeftKey);
    fields.ReadInt("JumpKey", JumpKey);
    fields.ReadFloat("Acceleration", Acceleration);
    fields.ReadFloat("JumpSpeed", JumpSpeed);
    fields.ReadFloat("Drag", Drag);
    fields.ReadString("WalkSound", WalkSound);
    fields.ReadString("JumpSound", JumpSound);
    fields.ReadString("LandSound", LandSound);
    fields.ReadString("WalkAnimation", WalkAnimation);
    fields.ReadString("JumpAnimation", JumpAnimation);
    // A controller that comes with its level, or back with it after a death,
    // walks at once when its keys are already held: no new press will come.
    const Modules::Input& input = GlobalEngine->GetInput();
    RightHeld = input.IsKeyHeld(RightKey);
    LeftHeld = input.IsKeyHeld(LeftKey);
}

ComponentType CharacterController::GetType() const
{
    return ComponentTypes::CharacterController;
}

void CharacterController::Initialize()
{
    Modules::EventDispatcher& dispatcher = GlobalEngine->GetEventDispatcher();
    dispatcher.Attach("KeyDown", EventListener::Bind(this, &CharacterController::OnKeyDown));
    dispatcher.Attach("KeyUp", EventListener::Bind(this, &CharacterController::OnKeyUp));
    dispatcher.Attach("CollisionStarted", EventListener::Bind(this, &CharacterController::OnCollisionStarted, Parent));
    dispatcher.Attach("CollisionEnded", EventListener::Bind(this, &CharacterController::OnCollisionEnded, Parent));
}

void CharacterController::Update()
{
    float push = 0.0f;
    if (RightHeld)
        push += Acceleration;
    if (LeftHeld)
        push -= Acceleration;
    Animate(push);
    auto* body = Parent->GetComponent<Physics>();
    if (!body)
        return;
    // A jump that a long frame's gravity undid before it lifted the entity
    // ends on what it jumped from, never parted from it: no new landing will
    // come to ground it, yet it stands there.
    if (!Grounded && body->Velocity.y == 0.0f && StillTouchesGround())
        Grounded = true;
    body->Acceleration = Vector(WalkingAcceleration(push, body->Velocity.x, body->GetVelocityDt()), 0.0f);
}

bool CharacterController::StillTouchesGround() const
{
    const auto* box = Parent->GetComponent<Collision>();
    if (!box)
        return false;
    const auto& contacts = box->GetContacts();
    return std::any_of(contacts.begin(), contacts.end(),
                       [this](const Entity* contact) { return GroundEntities.count(contact) != 0; });
}

float CharacterController::WalkingAcceleration(float push, float velocity, float dt) const
{
    // The drag pulls the velocity towards push / Drag, where the two balance.
    // A frame longer than 1 / Drag would pull it past that, back and forth
    // ever wider: then the frame ends on it instead.
    if (!(Drag * dt > 1.0f))
        return push - velocity * Drag;
    return (push / Drag - velocity) / dt;
}

void CharacterController::OnKeyDown(const Event* event)
{
    // The direction keys come first, so a jump key equal to one of them
    // only walks.
    const int key = static_cast<const KeyboardEvent*>(event)->Key;
    if (key == LeftKey)
        LeftHeld = true;
    else if (key == RightKey)
        RightHeld = true;
    else if (key == JumpKey)
        Jump();
    else if (key == AutoplayKey)
    {
        if (auto* autoplay = Parent->GetComponent<Autoplay>())
            autoplay->Active = !autoplay->Active;
    }
    else if (key == NextStateKey)
        GlobalEngine->GetGameStateManager().SetAction(Modules::NextState);
    else if (key == IgnoreDamageKey)
    {
        if (auto* health = Parent->GetComponent<Health>())
            health->DamageScale = 0.0f;
    }
}

void CharacterController::OnKeyUp(const Event* event)
{
    const int key = static_cast<const KeyboardEvent*>(event)->Key;
    if (key == LeftKey)
        LeftHeld = false;
    else if (key == RightKey)
        RightHeld = false;
}

void CharacterController::OnCollisionStarted(const Event* event)
{
    const auto* start = static_cast<const CollisionStartedEvent*>(event);
    // Only standing on the other's top grounds; walls, ceilings and triggers
    // never do.
    if (start->OppositeSide != 3)
        return;
    if (GroundEntities.empty())
        PlaySound(LandSound);
    GroundEntities.insert(start->Other);
    Grounded = true;
}

void CharacterController::OnCollisionEnded(const Event* event)
{
    GroundEntities.erase(static_cast<const CollisionEndedEvent*>(event)->Other);
    if (GroundEntities.empty())
        Grounded = false;
}

void CharacterController::Jump()
{
    if (!Grounded)
        return;
    if (auto* body = Parent->GetComponent<Physics>())
        body->Velocity.y = JumpSpeed;
    if (auto* model = Parent->GetComponent<Model>())
    {
        model->SetAnimation(JumpAnimation);
        model->Looping = false;
    }
    PlaySound(JumpSound);
    // What it stood on stays listed: only a new landing grounds it again.
    Grounded = false;
}

void CharacterController::Animate(float push)
{
    auto* model = Parent->GetComponent<Model>();
    if (!model)
        return;
    if (RightHeld || LeftHeld)
    {
        if (Grounded && model->GetAnimation() != WalkAnimation)
        {
            model->AnimationActive = true;
            model->Looping = true;
            model->SetAnimation(WalkAnimation);
        }
        // The facing follows the keys alone, in the air too.
        if (push > 0.0001f)
            model->FlipY = false;
        else if (push < -0.0001f)
            model->FlipY = true;
    }
    else if (Grounded && !model->GetAnimation().empty())
    {
        model->AnimationActive = true;
        model->Looping = true;
        model->SetAnimation(std::string());
    }
}
}
