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
#include "engine/math/Measure.h"
#include "engine/math/Point.h"
#include "engine/math/Vector.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
namespace
{
const std::string Key = "ScaleWithKeyboard";
constexpr int KeyE = 'e';
constexpr int KeyQ = 'q';
// Halvings of a frame's growth in the search for the room a blocked box
// has: a millionth of the frame's growth is far below a pixel.
constexpr int RoomHalvings = 20;

// A stored base of 0 stands for none: a base of 0 pins the Transform at 0,
// which the Transform then holds anyway.
void ReadBaseScale(const Serializer& fields, const std::string& name, float& base)
{
    float stored = 0.0f;
    fields.ReadFloat(name, stored);
    if (stored != 0.0f)
        base = stored;
}

// A scale or factor from a file held within measure: not a number keeps the
// size as it is.
float ScaleWithinMeasure(float value)
{
    return Measure::Within(value, -Measure::Largest, Measure::Largest, 1.0f);
}

float Width(const Collision::Box& box)
{
    return box.Right - box.Left;
}

float Height(const Collision::Box& box)
{
    return box.Top - box.Bottom;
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
    fields.WriteBool("Active", Active && !Picked);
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
    HoldWithinMeasure();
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
    HoldWithinMeasure();
}

void ScaleWithKeyboard::HoldWithinMeasure()
{
    ScaleSpeed = Measure::Within(ScaleSpeed, -Measure::Largest, Measure::Largest, 0.0f);
    MaxXScale = ScaleWithinMeasure(MaxXScale);
    MaxYScale = ScaleWithinMeasure(MaxYScale);
    Scale = Measure::Within(Scale, 0.0f, 1.0f, 0.0f);
    BaseScaleX = ScaleWithinMeasure(BaseScaleX);
    BaseScaleY = ScaleWithinMeasure(BaseScaleY);
}

void ScaleWithKeyboard::Update()
{
    if (!Active)
        return;
    const float wanted = WantedScale();
    Transform& transform = *Parent->GetComponent<Transform>();
    const Point target = ScalesAt(wanted);
    // A picked object left alone keeps its size: nothing around it needs a
    // look, and the survey of the whole level is spared every such frame.
    if (wanted == Scale && transform.ScaleX == target.x && transform.ScaleY == target.y)
        return;
    const auto* box = Parent->GetComponent<Collision>();
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    if (!box || !state)
    {
        Scale = wanted;
        transform.ScaleX = target.x;
        transform.ScaleY = target.y;
        return;
    }
    const Change change = ChangeTo(transform, wanted);
    const Box before = box->EdgesAt(transform.Position, change.Size);
    Around.Survey(*state, *Parent, before);
    // Only a box that gets larger on some axis, whatever makes it so (a key,
    // maxima below 1, a size the file holds), can be stopped, and only it
    // moves others; a shrink frees room.
    const Box whole = box->EdgesAt(transform.Position, target);
    const bool grows = Width(whole) > Width(before) || Height(whole) > Height(before);
    const float left = grows ? ShareLeft(*box, transform, change) : 0.0f;
    // No room at all: it stays as it is, and tries again next frame.
    if (left == 1.0f)
        return;
    Scale = ScaleAlong(change, left);
    const Point size = SizeAlong(change, left);
    const Box grown = box->EdgesAt(transform.Position, size);
    const Box placed = Around.Placed(grown);
    transform.ScaleX = size.x;
    transform.ScaleY = size.y;
    // Grown about its centre, a thing lying on the ground would sink into
    // it, and one against a wall would cut into that.
    transform.Position.x += placed.Left - grown.Left;
    transform.Position.y += placed.Bottom - grown.Bottom;
    if (grows)
        Around.Push(placed);
}

float ScaleWithKeyboard::WantedScale() const
{
    // A long frame grows it as far as a quarter of a second would, like
    // every other motion.
    const float dt = static_cast<float>(GlobalEngine->GetFrameRateController().GetUnscaledMotionDt());
    // Both keys held cancel, whatever the speed.
    const int way = static_cast<int>(UpHeld) - static_cast<int>(DownHeld);
    const float moved = way == 0 ? Scale : Scale + static_cast<float>(way) * ScaleSpeed * dt;
    return std::clamp(moved, 0.0f, 1.0f);
}

Point ScaleWithKeyboard::ScalesAt(float s) const
{
    return Point(ScaleWithinMeasure(Interpolation::Linear(BaseScaleX, BaseScaleX * MaxXScale, s)),
                 ScaleWithinMeasure(Interpolation::Linear(BaseScaleY, BaseScaleY * MaxYScale, s)));
}

ScaleWithKeyboard::Change ScaleWithKeyboard::ChangeTo(const Transform& transform, float wanted) const
{
    const Point pinned = ScalesAt(Scale);
    // A size that is no number counts as the one Scale gives.
    const Point size(Measure::Within(transform.ScaleX, -Measure::Largest, Measure::Largest, pinned.x),
                     Measure::Within(transform.ScaleY, -Measure::Largest, Measure::Largest, pinned.y));
    return Change{Scale, wanted, size, size - pinned};
}

float ScaleWithKeyboard::ScaleAlong(const Change& change, float left)
{
    return Interpolation::Linear(change.To, change.From, left);
}

Point ScaleWithKeyboard::SizeAlong(const Change& change, float left) const
{
    return ScalesAt(ScaleAlong(change, left)) + change.Drift * left;
}

float ScaleWithKeyboard::ShareLeft(const Collision& box, const Transform& transform, const Change& change)
{
    const auto fits = [&](float left) {
        return Around.Fits(Around.Placed(box.EdgesAt(transform.Position, SizeAlong(change, left))));
    };
    if (fits(0.0f))
        return 0.0f;
    // Fitting only gets harder as the box grows: halve the share between
    // one that fits (none of the change taken) and one that does not.
    float fitting = 1.0f;
    float blocked = 0.0f;
    for (int halving = 0; halving < RoomHalvings; ++halving)
    {
        const float middle = (fitting + blocked) * 0.5f;
        (fits(middle) ? fitting : blocked) = middle;
    }
    return fitting;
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
    Picked = active;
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
