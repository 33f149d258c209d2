#include "engine/components/ScaleWithKeyboard.h"

#include <algorithm>
#include <cmath>

#include "engine/components/Collision.h"
#include "engine/components/SoundEmitter.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyboardEvent.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/math/Interpolation.h"
#include "engine/math/Point.h"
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
// How near a body's bottom must lie to a box's top to rest on it: a body
// resting on a box lies a sliver above it.
constexpr float RestingReach = 0.01f;
// Halvings of a frame's growth in the search for the room a blocked box
// has: a millionth of the frame's growth is far below a pixel.
constexpr int RoomHalvings = 20;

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

bool CutIntoAny(const Collision::Box& box, const std::vector<Collision::Box>& others)
{
    return std::any_of(others.begin(), others.end(), [&box](const Collision::Box& other) { return CutInto(box, other); });
}

Collision::Box Raised(Collision::Box box, float rise)
{
    box.Bottom += rise;
    box.Top += rise;
    return box;
}

Collision::Box MovedAcross(Collision::Box box, float shift)
{
    box.Left += shift;
    box.Right += shift;
    return box;
}

// How far across a body must move to leave the way of a box grown over it:
// to the side of the box its centre is on, as a resting body lies just clear.
float ShoveOutOf(const Collision::Box& body, const Collision::Box& grown)
{
    if (!CutInto(body, grown))
        return 0.0f;
    if (body.Left + body.Right < grown.Left + grown.Right)
        return grown.Left - FloorClearance - body.Right;
    return grown.Right + FloorClearance - body.Left;
}

bool RestsOn(const Collision::Box& body, const Collision::Box& under)
{
    return body.Left < under.Right && under.Left < body.Right && std::fabs(body.Bottom - under.Top) <= RestingReach;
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
    float wanted = Scale;
    if (UpHeld)
        wanted += ScaleSpeed * dt;
    if (DownHeld)
        wanted -= ScaleSpeed * dt;
    wanted = std::clamp(wanted, 0.0f, 1.0f);

    Transform& transform = *Parent->GetComponent<Transform>();
    // A picked object left alone keeps its size: nothing around it needs a
    // look, and the survey of the whole level is spared every such frame.
    const Point pinned = ScalesAt(wanted);
    if (wanted == Scale && transform.ScaleX == pinned.x && transform.ScaleY == pinned.y)
        return;
    const auto* box = Parent->GetComponent<Collision>();
    if (!box)
    {
        Scale = wanted;
        PinScale(transform);
        return;
    }
    const Box before = EdgesOf(*box);
    Survey(before);
    // Shrinking frees room; only growth can be stopped, and only growth
    // moves others.
    const bool grows = wanted > Scale;
    Scale = grows ? RoomToGrow(wanted, before) : wanted;
    float rise = 0.0f;
    const Box placed = PlacedAt(Scale, rise);
    PinScale(transform);
    // Grown about its centre, a thing lying on the ground would sink into it.
    transform.Position.y += rise;
    if (!grows)
        return;
    const float lift = std::max(placed.Top - before.Top, 0.0f);
    for (const Body& rider : Riders)
        rider.Place->Position.y += lift;
    for (const Body& body : Shoved)
        body.Place->Position.x += ShoveOutOf(body.Edges, placed);
}

Point ScaleWithKeyboard::ScalesAt(float s) const
{
    return Point(Interpolation::Linear(BaseScaleX, BaseScaleX * MaxXScale, s),
                 Interpolation::Linear(BaseScaleY, BaseScaleY * MaxYScale, s));
}

void ScaleWithKeyboard::PinScale(Transform& transform) const
{
    const Point scale = ScalesAt(Scale);
    transform.ScaleX = scale.x;
    transform.ScaleY = scale.y;
}

void ScaleWithKeyboard::Survey(const Box& before)
{
    Floors.clear();
    Riders.clear();
    Shoved.clear();
    Walls.clear();
    Loose.clear();
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    if (!state)
        return;
    for (Entity* other : state->GetEntities())
    {
        const auto* box = other->GetComponent<Collision>();
        if (other == Parent || !box || !box->ResolveCollisions || !other->HasComponent(ComponentTypes::Transform))
            continue;
        const Box edges = EdgesOf(*box);
        if (before.Bottom >= edges.Top)
            Floors.push_back(edges);
        else if (other->HasComponent(ComponentTypes::Physics) && !other->HasComponent(ComponentTypes::MovingPlatform))
            Loose.push_back(Body{edges, other->GetComponent<Transform>(),
                                 other->HasComponent(ComponentTypes::CharacterController)});
        else
            Walls.push_back(edges);
    }
    // The bodies resting on the box, then those resting on them, and so on,
    // until a round over the rest finds none.
    const auto unsupported = [&](const Body& body) {
        return !RestsOn(body.Edges, before) && std::none_of(Riders.begin(), Riders.end(), [&](const Body& rider) {
            return RestsOn(body.Edges, rider.Edges);
        });
    };
    for (;;)
    {
        const auto resting = std::partition(Loose.begin(), Loose.end(), unsupported);
        if (resting == Loose.end())
            break;
        Riders.insert(Riders.end(), resting, Loose.end());
        Loose.erase(resting, Loose.end());
    }
    // Of the bodies left, the characters step aside; the others stand firm.
    for (const Body& body : Loose)
    {
        if (body.Character)
            Shoved.push_back(body);
        else
            Walls.push_back(body.Edges);
    }
}

Collision::Box ScaleWithKeyboard::PlacedAt(float s, float& rise) const
{
    const auto& box = *Parent->GetComponent<Collision>();
    const Point scale = ScalesAt(s);
    const Point centre = box.GetPosition();
    const float halfWidth = std::fabs(box.Width * scale.x * 0.5f);
    const float halfHeight = std::fabs(box.Height * scale.y * 0.5f);
    const Box grown{centre.x - halfWidth, centre.x + halfWidth, centre.y - halfHeight, centre.y + halfHeight};
    rise = 0.0f;
    for (const Box& floor : Floors)
    {
        if (CutInto(grown, floor))
            rise = std::max(rise, floor.Top + FloorClearance - grown.Bottom);
    }
    return Raised(grown, rise);
}

bool ScaleWithKeyboard::Fits(float s, const Box& before) const
{
    float rise = 0.0f;
    const Box placed = PlacedAt(s, rise);
    if (CutIntoAny(placed, Walls))
        return false;
    const float lift = std::max(placed.Top - before.Top, 0.0f);
    return std::none_of(Riders.begin(), Riders.end(),
                        [&](const Body& rider) { return CutIntoAny(Raised(rider.Edges, lift), Walls); }) &&
           std::none_of(Shoved.begin(), Shoved.end(), [&](const Body& body) {
               return CutIntoAny(MovedAcross(body.Edges, ShoveOutOf(body.Edges, placed)), Walls);
           });
}

float ScaleWithKeyboard::RoomToGrow(float wanted, const Box& before) const
{
    if (Fits(wanted, before))
        return wanted;
    // Fitting only shrinks as the scale grows: halve the gap between the
    // scale that fits and the one that does not.
    float fits = Scale;
    float blocked = wanted;
    for (int halving = 0; halving < RoomHalvings; ++halving)
    {
        const float middle = (fits + blocked) * 0.5f;
        (Fits(middle, before) ? fits : blocked) = middle;
    }
    return fits;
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
