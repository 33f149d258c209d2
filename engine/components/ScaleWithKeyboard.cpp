#include "engine/components/ScaleWithKeyboard.h"

#include <algorithm>

#include "engine/components/Collision.h"
#include "engine/components/SoundEmitter.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyboardEvent.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/math/Interpolation.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
namespace
{
const std::string Key = "ScaleWithKeyboard";
constexpr int KeyE = 'e';
constexpr int KeyQ = 'q';
// How far above a floor a grown box is set, as a resting body lies just
// clear of it.
constexpr float FloorClearance = 0.001f;

// The box's edges, whichever way a negative scale mirrors it.
Collision::Box EdgesOf(const Collision& box)
{
    const Point a = box.GetBottomLeft();
    const Point b = box.GetTopRight();
    return Collision::Box{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
}

// Some area in common: boxes that only touch do not cut into each other.
bool CutInto(const Collision::Box& a, const Collision::Box& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Bottom < b.Top && b.Bottom < a.Top;
}

// How far a box grown from before to after must rise to stay on the solid
// boxes it lay on or hung above: the collision pass lets a body inside a
// solid box fall through it.
float RiseOutOfFloors(const Entity& owner, const Collision::Box& before, const Collision::Box& after)
{
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    if (!state)
        return 0.0f;
    float rise = 0.0f;
    for (const Entity* other : state->GetEntities())
    {
        const auto* box = other->GetComponent<Collision>();
        if (other == &owner || !box || !box->ResolveCollisions || !other->HasComponent(ComponentTypes::Transform))
            continue;
        const Collision::Box floor = EdgesOf(*box);
        if (before.Bottom >= floor.Top && CutInto(after, floor))
            rise = std::max(rise, floor.Top + FloorClearance - after.Bottom);
    }
    return rise;
}

// A stored base of 0 stands for none: a base of 0 pins the Transform at 0,
// which the Transform then holds anyway.
void ReadBaseScale(const Serializer& fields, const std::string& name, float& base)
{
    float stored = 0.0f;
    fields.ReadFloat(name, stored);
    if (stored != 0.0f)
        base = stored;
}
}

ScaleWithKeyboard::ScaleWithKeyboard(Entity& owner, bool active, float scaleSpeed, int scaleUpKey, int scaleDownKey,
                                     float maxXScale, float maxYScale, float scale, const std::string& scaleSound)
    : Component(owner, ComponentTypes::Transform), Active(active), ScaleSpeed(scaleSpeed), ScaleUpKey(scaleUpKey),
      ScaleDownKey(scaleDownKey), MaxXScale(maxXScale), MaxYScale(maxYScale), Scale(scale), ScaleSound(scaleSound)
{
}

ScaleWithKeyboard::~ScaleWithKeyboard()
{
    // A level can outlive the engine when a failure ended the run.
    if (!GlobalEngine)
        return;
    GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this);
    // The entity's sound emitter may be gone already: the loop is stopped
    // whatever the order the entity's components are deleted in.
    if (SoundPlaying)
        SoundEmitter::Stop(ScaleSound);
}

std::unique_ptr<Component> ScaleWithKeyboard::Create(Entity& owner)
{
    auto component =
        std::make_unique<ScaleWithKeyboard>(owner, false, 0.0f, KeyE, KeyQ, 2.0f, 2.0f, 0.0f, std::string());
    component->Initialize();
    return component;
}

void ScaleWithKeyboard::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild(Key);
    fields.WriteULongLong("Type", GetType());
    fields.WriteBool("Active", Active);
    fields.WriteFloat("ScaleSpeed", ScaleSpeed);
    fields.WriteInt("ScaleUpKey", ScaleUpKey);
    fields.WriteInt("ScaleDownKey", ScaleDownKey);
    fields.WriteFloat("MaxXScale", MaxXScale);
    fields.WriteFloat("MaxYScale", MaxYScale);
    fields.WriteFloat("Scale", Scale);
    fields.WriteString("ScaleSound", ScaleSound);
    fields.WriteFloat("BaseScaleX", BaseScaleX);
    fields.WriteFloat("BaseScaleY", BaseScaleY);
    serializer.Append(fields, Key);
}

void ScaleWithKeyboard::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild(Key);
    fields.ReadBool("Active", Active);
    fields.ReadFloat("ScaleSpeed", ScaleSpeed);
    fields.ReadInt("ScaleUpKey", ScaleUpKey);
    fields.ReadInt("ScaleDownKey", ScaleDownKey);
    fields.ReadFloat("MaxXScale", MaxXScale);
    fields.ReadFloat("MaxYScale", MaxYScale);
    fields.ReadFloat("Scale", Scale);
    fields.ReadString("ScaleSound", ScaleSound);
    ReadBaseScale(fields, "BaseScaleX", BaseScaleX);
    ReadBaseScale(fields, "BaseScaleY", BaseScaleY);
}

ComponentType ScaleWithKeyboard::GetType() const
{
    return ComponentTypes::ScaleWithKeyboard;
}

void ScaleWithKeyboard::Initialize()
{
    Modules::EventDispatcher& events = GlobalEngine->GetEventDispatcher();
    events.Attach("KeyDown", EventListener::Bind(this, &ScaleWithKeyboard::OnKeyDown));
    events.Attach("KeyUp", EventListener::Bind(this, &ScaleWithKeyboard::OnKeyUp));
    if (const auto* transform = Parent->GetComponent<Transform>())
    {
        BaseScaleX = transform->ScaleX;
        BaseScaleY = transform->ScaleY;
    }
}

void ScaleWithKeyboard::Update()
{
    if (!Active)
        return;
    const float dt = static_cast<float>(GlobalEngine->GetFrameRateController().GetUnscaledDt());
    if (UpHeld)
        Scale += ScaleSpeed * dt;
    if (DownHeld)
        Scale -= ScaleSpeed * dt;
    Scale = std::clamp(Scale, 0.0f, 1.0f);

    Transform& transform = *Parent->GetComponent<Transform>();
    const auto* box = Parent->GetComponent<Collision>();
    const Collision::Box before = box ? EdgesOf(*box) : Collision::Box{};
    transform.ScaleX = Interpolation::Linear(BaseScaleX, BaseScaleX * MaxXScale, Scale);
    transform.ScaleY = Interpolation::Linear(BaseScaleY, BaseScaleY * MaxYScale, Scale);
    // Grown about its centre, a thing lying on the ground would sink into it.
    if (box)
        transform.Position.y += RiseOutOfFloors(*Parent, before, EdgesOf(*box));
}

void ScaleWithKeyboard::OnKeyDown(const Event* event)
{
    const int key = static_cast<const KeyboardEvent*>(event)->Key;
    if (key == ScaleUpKey)
        UpHeld = true;
    if (key == ScaleDownKey)
        DownHeld = true;
    MatchSound();
}

void ScaleWithKeyboard::OnKeyUp(const Event* event)
{
    const int key = static_cast<const KeyboardEvent*>(event)->Key;
    if (key == ScaleUpKey)
        UpHeld = false;
    if (key == ScaleDownKey)
        DownHeld = false;
    MatchSound();
}

void ScaleWithKeyboard::SetActive(bool active)
{
    Active = active;
    MatchSound();
}

void ScaleWithKeyboard::MatchSound()
{
    // One loop from the first scaling key down to the last one up, not one
    // per key.
    const bool wanted = Active && (UpHeld || DownHeld) && Parent->HasComponent(ComponentTypes::SoundEmitter);
    if (wanted == SoundPlaying)
        return;
    SoundPlaying = wanted;
    if (wanted)
        SoundEmitter::Play(ScaleSound);
    else
        SoundEmitter::Stop(ScaleSound);
}
}
