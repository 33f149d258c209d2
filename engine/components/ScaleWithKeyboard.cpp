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
    const float wanted = WantedScale();
    Transform& transform = *Parent->GetComponent<Transform>();
    // A picked object left alone keeps its size: nothing around it needs a
    // look, and the survey of the whole level is spared every such frame.
    const Point pinned = ScalesAt(wanted);
    if (wanted == Scale && transform.ScaleX == pinned.x && transform.ScaleY == pinned.y)
        return;
    const auto* box = Parent->GetComponent<Collision>();
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    if (!box || !state)
    {
        Scale = wanted;
        PinScale(transform);
        return;
    }
    Around.Survey(*state, *Parent,
                  GrowthSurvey::EdgesOf(*box, transform.Position, Point(transform.ScaleX, transform.ScaleY)));
    // Shrinking frees room; only growth can be stopped, and only growth
    // moves others.
    const bool grows = wanted > Scale;
    Scale = grows ? RoomToGrow(*box, transform, wanted) : wanted;
    const Box grown = GrownAt(*box, transform, Scale);
    const Box placed = Around.Placed(grown);
    PinScale(transform);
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
    return Point(Interpolation::Linear(BaseScaleX, BaseScaleX * MaxXScale, s),
                 Interpolation::Linear(BaseScaleY, BaseScaleY * MaxYScale, s));
}

void ScaleWithKeyboard::PinScale(Transform& transform) const
{
    const Point scale = ScalesAt(Scale);
    transform.ScaleX = scale.x;
    transform.ScaleY = scale.y;
}

Collision::Box ScaleWithKeyboard::GrownAt(const Collision& box, const Transform& transform, float s) const
{
    return GrowthSurvey::EdgesOf(box, transform.Position, ScalesAt(s));
}

float ScaleWithKeyboard::RoomToGrow(const Collision& box, const Transform& transform, float wanted)
{
    const auto fits = [&](float s) { return Around.Fits(Around.Placed(GrownAt(box, transform, s))); };
    if (fits(wanted))
        return wanted;
    // Fitting only shrinks as the scale grows: halve the gap between the
    // scale that fits and the one that does not.
    float fitting = Scale;
    float blocked = wanted;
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
