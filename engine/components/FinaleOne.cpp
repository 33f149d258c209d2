/*
 * Runs a scripted scene as a small state machine stepped by Update. Until Started is set, Update
 * only tests for contact; after that each frame advances the wisp light's clock and then one
 * phase, WalkOff or WhiteOut. SetUpWalkOff must come first, because it fixes values the later
 * steps rely on: TargetCameraSize for Zoom and CameraRest for Shake. The walk-off in turn leaves
 * StoppedX for the white-out, which fades the renderer's overlay until its alpha ends the scene.
 */
#include "engine/components/FinaleOne.h"

#include <algorithm>

#include "engine/components/Camera.h"
#include "engine/components/CharacterController.h"
#include "engine/components/Collision.h"
#include "engine/components/Follow.h"
#include "engine/components/Light.h"
#include "engine/components/Model.h"
#include "engine/components/ParticleEmitter.h"
#include "engine/components/Physics.h"
#include "engine/components/SoundEmitter.h"
#include "engine/components/Transform.h"
#include "engine/core/CollisionEvent.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/math/LegStep.h"
#include "engine/math/Random.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
namespace
{
const std::string Key = "FinaleOne";
const std::string EyeOpening = "ForestSpirit2AniEyeOpen.json";
const std::string Earthquake = "event_earthquake_cave01";
// The wisp's particles grow to this size during the walk, and its light back
// to this radius during the white-out.
constexpr float WispParticleSize = 5.0f;
constexpr float WispLightRadius = 8.0f;
constexpr float ShakeReach = 2.0f;
// The overlay's alpha at which the game moves on.
constexpr float NearlyWhite = 0.99f;

Entity* FindEntity(const std::string& name)
{
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    return state ? state->GetEntityByName(name, false) : nullptr;
}

// The component T of the named entity, or null when either is missing.
template <typename T>
T* Find(const std::string& name)
{
    Entity* entity = FindEntity(name);
    return entity ? entity->GetComponent<T>() : nullptr;
}

// Sends the named follower after the entity named goal.
void SendFollower(const std::string& follower, const std::string& goal, float speed)
{
    auto* follow = Find<Follow>(follower);
    const Entity* target = FindEntity(goal);
    if (!follow || !target)
        return;
    follow->Active = true;
    follow->Speed = speed;
    follow->Offset = Vector(0.0f, 0.0f);
    follow->FollowEntityID = target->GetID();
}
}

FinaleOne::FinaleOne(Entity& owner) : Component(owner, ComponentTypes::Collision)
{
}

std::unique_ptr<Component> FinaleOne::Create(Entity& owner)
{
    auto component = std::make_unique<FinaleOne>(owner);
    component->Initialize();
    return component;
}

void FinaleOne::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild(Key);
    fields.WriteString("Camera", CameraName);
    fields.WriteString("Wisp", Wisp);
    fields.WriteString("WispDest", WispDest);
    fields.WriteString("CameraDest", CameraDest);
    fields.WriteString("Light", LightName);
    fields.WriteString("Eyes", Eyes);
    fields.WriteString("Trigger", Trigger);
    fields.WriteFloat("CameraSpeed", CameraSpeed);
    fields.WriteFloat("CameraSize", CameraSize);
    fields.WriteFloat("CameraGrowth", CameraGrowth);
    fields.WriteFloat("WispSpeed", WispSpeed);
    fields.WriteFloat("PlayerMoveDistance", PlayerMoveDistance);
    fields.WriteFloat("PlayerMoveSpeed", PlayerMoveSpeed);
    fields.WriteFloat("OverlaySpeed", OverlaySpeed);
    fields.WriteFloat("LightGrowth", LightGrowth);
    fields.WriteFloat("TransitionTimer", TransitionTimer);
    fields.WriteFloat("TransitionTimer2", TransitionTimer2);
    fields.WriteFloat("WispLightTimer", WispLightTimer);
    serializer.Append(fields, Key);
}

void FinaleOne::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild(Key);
    fields.ReadString("Camera", CameraName);
    fields.ReadString("Wisp", Wisp);
    fields.ReadString("WispDest", WispDest);
    fields.ReadString("CameraDest", CameraDest);
    fields.ReadString("Light", LightName);
    fields.ReadString("Eyes", Eyes);
    fields.ReadString("Trigger", Trigger);
    fields.ReadFloat("CameraSpeed", CameraSpeed);
    fields.ReadFloat("CameraSize", CameraSize);
    fields.ReadFloat("CameraGrowth", CameraGrowth);
    fields.ReadFloat("WispSpeed", WispSpeed);
    fields.ReadFloat("PlayerMoveDistance", PlayerMoveDistance);
    fields.ReadFloat("PlayerMoveSpeed", PlayerMoveSpeed);
    fields.ReadFloat("OverlaySpeed", OverlaySpeed);
    fields.ReadFloat("LightGrowth", LightGrowth);
    fields.ReadFloat("TransitionTimer", TransitionTimer);
    fields.ReadFloat("TransitionTimer2", TransitionTimer2);
    fields.ReadFloat("WispLightTimer", WispLightTimer);
}

ComponentType FinaleOne::GetType() const
{
    return ComponentTypes::FinaleOne;
}

void FinaleOne::Update()
{
    if (!Started)
    {
        // The contacts the last collision pass left; the sequence begins with
        // the next frame.
        const auto* box = Parent->GetComponent<Collision>();
        Started = box && box->IsCollidingWith(Trigger);
        return;
    }
    const float dt = static_cast<float>(GlobalEngine->GetFrameRateController().GetDt());
    WispLightTime += dt;
    // Checked ahead of the phases because this clock runs through both: a WispLightTimer longer
    // than the walk-off puts the light out during the white-out.
    if (WispLightTime >= WispLightTimer && !WispLightDone)
        PutOutWispLight();

    if (Phase == WalkOff)
        UpdateWalkOff(dt);
    else if (Phase == WhiteOut)
    {
        // Undoes whatever moved the entity sideways since the last frame. Its y is left free, so
        // it can still settle under gravity.
        if (auto* transform = Parent->GetComponent<Transform>())
            transform->Position.x = StoppedX;
        UpdateWhiteOut(dt);
    }
}

void FinaleOne::UpdateWalkOff(float dt)
{
    // Must precede Zoom: TargetCameraSize is still 0 before the set-up, and a camera of positive
    // size would count as fully zoomed.
    if (!WalkOffSetUp)
        SetUpWalkOff();
    if (auto* emitter = Find<ParticleEmitter>(Wisp); emitter && emitter->Size < WispParticleSize)
        emitter->Size = std::min(emitter->Size + dt, WispParticleSize);
    const bool zoomed = Zoom(dt);

    Transform& transform = *Parent->GetComponent<Transform>();
    if (Walked < PlayerMoveDistance)
    {
        // The walk steps as bodies do and stops where it ends; the zoom and
        // the wisp keep real time.
        const auto motionDt = static_cast<float>(GlobalEngine->GetFrameRateController().GetMotionDt());
        // With a PlayerMoveDistance of 10 and a speed of 4, a motion step of 0.1 seconds covers
        // 0.4; from 9.8 only the remaining 0.2 is taken, and the next frame goes past this branch.
        const float step = LegStep::Along(Walked, motionDt * PlayerMoveSpeed, PlayerMoveDistance).Distance;
        transform.Position.x += step;
        Walked += step;
        return;
    }
    // The walk is over; the white-out waits for the zoom.
    StoppedX = transform.Position.x;
    if (auto* model = Parent->GetComponent<Model>())
        model->SetAnimation("");
    if (zoomed)
    {
        Phase = WhiteOut;
        WalkOffSetUp = false;
    }
}

// Meant to run once per scene: a second halving of FrameRate would slow the animation further, and
// the controller it reads is gone afterwards. WalkOffSetUp guards this for as long as the phase
// lasts.
void FinaleOne::SetUpWalkOff()
{
    const auto* camera = Find<Camera>(CameraName);
    // The growth is relative to the view found now: a Size of 20 with a CameraSize of 5 gives a
    // target of 25, which a CameraGrowth of 2 reaches in 2.5 seconds.
    TargetCameraSize = (camera ? camera->Size : 0.0f) + CameraSize;

    auto* model = Parent->GetComponent<Model>();
    const auto* controller = Parent->GetComponent<CharacterController>();
    // The animation's name has to be read before the controller is deleted below.
    if (model && controller)
        model->SetAnimation(controller->WalkAnimation);
    if (model)
        model->FrameRate *= 0.5f;
    // From now on the keyboard no longer moves the player. The entity's
    // update pass skips the controller if it has not run yet this frame.
    Parent->DeleteComponent(ComponentTypes::CharacterController);
    if (auto* body = Parent->GetComponent<Physics>())
    {
        // Sideways speed left in the body would add to the scripted steps, which move the
        // Transform directly. Gravity is allowed to act so that a player caught in the air comes
        // down.
        body->Velocity.x = 0.0f;
        body->UnaffectedByGravity = false;
    }

    // A copy, so the shake stays centred here even if the CameraDest entity moves later.
    if (const auto* rest = Find<Transform>(CameraDest))
        CameraRest = rest->Position;
    SendFollower(Wisp, WispDest, WispSpeed);
    SendFollower(CameraName, CameraDest, CameraSpeed);
    WalkOffSetUp = true;
}

// A missing camera counts as zoomed, so it cannot hold up the walk-off. The frame that reaches the
// target still returns false; the next one reports it.
bool FinaleOne::Zoom(float dt)
{
    auto* camera = Find<Camera>(CameraName);
    if (!camera || camera->Size >= TargetCameraSize)
        return true;
    // However long the frame, the view stops growing at its target: beyond
    // it the sky's edge would show.
    camera->Size = std::min(camera->Size + dt * CameraGrowth, TargetCameraSize);
    return false;
}

void FinaleOne::UpdateWhiteOut(float dt)
{
    WhiteOutTime += dt;
    // Grows by 2 units per second, so from 0 the light is back at 8 after 4 seconds. This works
    // because PutOutWispLight runs only once; repeated, it would hold the radius at 0.
    if (auto* wispLight = Find<Light>(Wisp); wispLight && wispLight->Radius < WispLightRadius)
        wispLight->Radius = std::min(wispLight->Radius + 2.0f * dt, WispLightRadius);
    if (WhiteOutTime < TransitionTimer)
        return;

    // Starts counting only after TransitionTimer. With both timers at 1, the eyes open 1 second
    // into the phase and the quake begins about 1 second later.
    OverlayTime += dt;
    // Comes before the alpha is read: OpenEyes clears the overlay, so an alpha left from earlier
    // can neither shorten the fade nor trigger the change of State at once.
    if (!EyesOpened)
        OpenEyes();
    LevelComponents::Renderer* renderer = LevelComponents::Renderer::OfCurrentState();
    // The renderer's overlay holds the progress of the fade between frames; this component keeps
    // no alpha of its own.
    float alpha = renderer ? renderer->GetOverlayColor().GetA() : 0.0f;
    if (auto* light = Find<Light>(LightName))
        light->Radius += dt * LightGrowth;

    if (OverlayTime >= TransitionTimer2)
    {
        if (QuakePending)
        {
            SoundEmitter::Play(Earthquake);
            QuakePending = false;
        }
        Shake();
        // At an OverlaySpeed of 0.5 the alpha climbs from 0 to NearlyWhite in roughly 2 seconds.
        alpha = std::min(alpha + dt * OverlaySpeed, 1.0f);
        if (renderer)
            renderer->SetOverlayColor(1.0f, 1.0f, 1.0f, alpha);
    }
    // Asked again every frame until the switch at the end of the frame.
    if (alpha >= NearlyWhite)
        GlobalEngine->GetGameStateManager().SetState("FinaleTwo");
}

void FinaleOne::PutOutWispLight()
{
    if (auto* wispLight = Find<Light>(Wisp))
    {
        wispLight->Radius = 0.0f;
        wispLight->LightColor.SetAll(1.0f, 0.0f, 0.0f, 1.0f);
    }
    WispLightDone = true;
}

void FinaleOne::OpenEyes()
{
    if (LevelComponents::Renderer* renderer = LevelComponents::Renderer::OfCurrentState())
        renderer->SetOverlayColor(1.0f, 1.0f, 1.0f, 0.0f);
    if (auto* eyes = Find<Model>(Eyes))
    {
        eyes->SetAnimation(EyeOpening);
        eyes->AnimationActive = true;
        eyes->Looping = false;
    }
    EyesOpened = true;
}

void FinaleOne::Shake()
{
    // The camera's follower keeps pulling it to CameraDest; the shake is laid
    // around the resting point again every frame.
    const float y = RandomFloat(-ShakeReach, ShakeReach);
    const float x = RandomFloat(-ShakeReach, ShakeReach);
    if (auto* camera = Find<Transform>(CameraName))
        camera->Position = CameraRest + Vector(x, y);
}

// The event must be a CollisionEvent, since the cast is unchecked. Only Started is set here; the
// walk-off itself begins with the next Update, and further contacts change nothing.
void FinaleOne::OnTrigger(const Event* event)
{
    const Entity* other = static_cast<const CollisionEvent*>(event)->Other;
    const std::string name = other ? other->GetName() : std::string();
    Log::Line(name);
    if (name != Trigger || Started)
        return;
    Started = true;
    Log::Line("Finale started");
}
}
