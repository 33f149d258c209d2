/*
 * Pulls a body after the mouse by setting its velocity and leaves its position alone. The mouse
 * handlers only record the drag: a press that hits the box sets Dragging, motion moves Target, and
 * a release stops the body. Update then turns Target into a velocity each frame. Active gates the
 * motion handler and Update but not press and release, so a drag switched off midway is still
 * stopped by its release.
 */
#include "engine/components/DragWithMouse.h"

#include <algorithm>

#include "engine/components/Collision.h"
#include "engine/components/Physics.h"
#include "engine/components/Transform.h"
#include "engine/components/TransformModeControls.h"
#include "engine/core/Entity.h"
#include "engine/core/EventListener.h"
#include "engine/core/MouseButtonEvent.h"
#include "engine/core/MouseMotionEvent.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
namespace
{
const std::string Key = "DragWithMouse";
constexpr int LeftButton = 1;

// Null without a current state, so callers check before use.
State* CurrentState()
{
    return GlobalEngine->GetGameStateManager().GetCurrentState();
}
}

// These are the three components the methods fetch from the owner and use without a null check.
DragWithMouse::DragWithMouse(Entity& owner)
    : Component(owner, ComponentTypes::Transform | ComponentTypes::Collision | ComponentTypes::Physics)
{
}

DragWithMouse::~DragWithMouse()
{
    // A level can outlive the engine when a failure ended the run.
    if (GlobalEngine)
        GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this);
}

std::unique_ptr<Component> DragWithMouse::Create(Entity& owner)
{
    auto component = std::make_unique<DragWithMouse>(owner);
    component->Initialize();
    return component;
}

void DragWithMouse::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild(Key);
    // After SetActive(true) both flags are true and false is written; an Active that came from a
    // level, with Picked false, is written as true.
    fields.WriteBool("Active", Active && !Picked);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, Key);
}

void DragWithMouse::Deserialize(Serializer& serializer)
{
    serializer.ViewChild(Key).ReadBool("Active", Active);
}

void DragWithMouse::SetActive(bool active)
{
    Active = active;
    Picked = active;
}

ComponentType DragWithMouse::GetType() const
{
    return ComponentTypes::DragWithMouse;
}

void DragWithMouse::Initialize()
{
    Modules::EventDispatcher& events = GlobalEngine->GetEventDispatcher();
    // Bound without an entity, unlike a collision subscription, so the press handler has to test
    // for itself whether the mouse is on this object.
    events.Attach("MouseButtonDown", EventListener::Bind(this, &DragWithMouse::OnMouseButtonDown));
    events.Attach("MouseButtonUp", EventListener::Bind(this, &DragWithMouse::OnMouseButtonUp));
    events.Attach("MouseMotion", EventListener::Bind(this, &DragWithMouse::OnMouseMotion));
}

void DragWithMouse::Update()
{
    if (!Dragging || !Active)
        return;
    State* state = CurrentState();
    const Entity* player = state ? state->GetEntityByName("Player", false) : nullptr;
    const auto* playerTransform = player ? player->GetComponent<Transform>() : nullptr;
    if (!playerTransform)
        return;

    const auto* controls = player->GetComponent<TransformModeControls>();
    // A negative radius counts as 0, which holds the target on the player's centre.
    const float reach = controls ? std::max(controls->InfluenceRadius, 0.0f) : DefaultReach;
    const Point& centre = playerTransform->Position;
    if (Point::Distance(centre, Target) > reach)
    {
        // The distance is above a reach of at least 0, so the direction has a length to normalize.
        // With the centre at (0, 0), reach 5 and Target (6, 8), the direction is (0.6, 0.8) and
        // Target becomes (3, 4). The shortened Target is stored, so it stays there until the mouse
        // moves or the player walks away from it.
        Vector direction = Target - centre;
        direction.Normalize();
        Target = centre + direction * reach;
    }

    // Half of the remaining way in one frame, whatever the time scale; a
    // frozen frame has no finite velocity for that and keeps the old one.
    const double dt = GlobalEngine->GetFrameRateController().GetMotionDt();
    // Guards the division below.
    if (dt == 0.0)
        return;
    // With 2 units left and a step of 0.02 the factor is 25 and the velocity 50, which covers 1
    // unit in that step.
    const Vector remaining = Target - Parent->GetComponent<Transform>()->Position;
    Parent->GetComponent<Physics>()->Velocity = remaining * static_cast<float>(0.5 / dt);
}

void DragWithMouse::OnMouseButtonDown(const Event* event)
{
    const auto* press = static_cast<const MouseButtonEvent*>(event);
    const LevelComponents::Renderer* renderer = LevelComponents::Renderer::OfCurrentState();
    if (press->Button != LeftButton || !renderer)
        return;
    // The box is in world units, so the press has to be converted before the two can be compared.
    const Point world = renderer->ScreenToWorld(press->Location);
    // Edges count as inside; the offsets and the rotation play no part.
    const Collision::Box box = Parent->GetComponent<Collision>()->GetBoxAtTransform();
    if (box.Left <= world.x && world.x <= box.Right && box.Bottom <= world.y && world.y <= box.Top)
        Dragging = true;
}

void DragWithMouse::OnMouseButtonUp(const Event*)
{
    if (!Dragging)
        return;
    Physics& body = *Parent->GetComponent<Physics>();
    body.Velocity.x = 0.0f;
    body.Velocity.y = 0.0f;
    // Leaves nothing to cover from here: without it the next press would pull the body towards the
    // old drag's target before the mouse had moved.
    Target = Parent->GetComponent<Transform>()->Position;
    Dragging = false;
}

void DragWithMouse::OnMouseMotion(const Event* event)
{
    const auto* motion = static_cast<const MouseMotionEvent*>(event);
    const LevelComponents::Renderer* renderer = LevelComponents::Renderer::OfCurrentState();
    if (!Active || !Dragging || !renderer)
        return;
    Target = renderer->ScreenToWorld(Point(static_cast<float>(motion->X), static_cast<float>(motion->Y)));
}
}
