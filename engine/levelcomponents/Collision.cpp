#include "engine/levelcomponents/Collision.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/components/MovingPlatform.h"
#include "engine/components/Physics.h"
#include "engine/components/Transform.h"
#include "engine/core/CollisionEndedEvent.h"
#include "engine/core/CollisionEvent.h"
#include "engine/core/CollisionStartedEvent.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/math/Ray.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::LevelComponents
{
namespace
{
using Box = Components::Collision::Box;

// Bodies stop this fraction of their move short of what they hit, so a body
// resting on a floor stays just clear of it and the next frame's sweep does
// not start inside it.
constexpr float Clearance = 0.001f;
constexpr CollisionSide NoSide = 4;

float FrameDt()
{
    return static_cast<float>(GlobalEngine->GetFrameRateController().GetDt());
}

Components::Collision& BoxOf(Entity* entity)
{
    return *entity->GetComponent<Components::Collision>(true);
}

Components::Physics& BodyOf(Entity* entity)
{
    return *entity->GetComponent<Components::Physics>(true);
}

Point& PositionOf(Entity* entity)
{
    return entity->GetComponent<Components::Transform>(true)->Position;
}

// The entity's box where it collides: scaled, offsets applied.
Box EdgesOf(Entity* entity)
{
    const Components::Collision& box = BoxOf(entity);
    const Point centre = box.GetPosition();
    const float halfWidth = box.GetScaledHalfWidth();
    const float halfHeight = box.GetScaledHalfHeight();
    return Box{centre.x - halfWidth, centre.x + halfWidth, centre.y - halfHeight, centre.y + halfHeight};
}

bool Overlap(const Box& a, const Box& b)
{
    return a.Left <= b.Right && b.Left <= a.Right && a.Bottom <= b.Top && b.Bottom <= a.Top;
}

// Entry and exit time of one axis of a sweep; a still axis is always inside.
void AxisTimes(float entry, float exit, float displacement, float& entryTime, float& exitTime)
{
    if (displacement == 0.0f)
    {
        entryTime = -std::numeric_limits<float>::infinity();
        exitTime = std::numeric_limits<float>::infinity();
        return;
    }
    entryTime = entry / displacement;
    exitTime = exit / displacement;
}

void Send(const Event& event, Entity* receiver)
{
    GlobalEngine->GetEventDispatcher().DispatchToParent(&event, receiver);
}

// Points on the edges of box that lead along displacement, at most step
// apart, corners included.
std::vector<Point> LeadingEdgePoints(const Box& box, const Vector& displacement, float step)
{
    std::vector<Point> points;
    const auto addEdge = [&points, step](const Point& from, const Point& to) {
        const float length = Point::Distance(from, to);
        const int gaps = step > 0.0f ? std::max(1, static_cast<int>(std::ceil(length / step))) : 1;
        for (int i = 0; i <= gaps; ++i)
            points.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(gaps)));
    };
    if (displacement.x != 0.0f)
    {
        const float x = displacement.x > 0.0f ? box.Right : box.Left;
        addEdge(Point(x, box.Bottom), Point(x, box.Top));
    }
    if (displacement.y != 0.0f)
    {
        const float y = displacement.y > 0.0f ? box.Top : box.Bottom;
        addEdge(Point(box.Left, y), Point(box.Right, y));
    }
    return points;
}

// Whether the body's box overlaps the platform's in x with its bottom within
// the platform's field around its top, reaching rise further up.
bool StandsWithinField(Entity* platform, Entity* body, float rise)
{
    if (!body->HasComponent(ComponentTypes::Collision))
        return false;
    const float field = platform->GetComponent<Components::MovingPlatform>(true)->AffectedFieldHeight;
    const Box under = EdgesOf(platform);
    const Box rider = EdgesOf(body);
    return rider.Left <= under.Right && under.Left <= rider.Right && under.Top - field <= rider.Bottom &&
           rider.Bottom <= under.Top + field + rise;
}
}

Collision::Collision(State& owner, float step) : LevelComponent(owner, ComponentTypes::Collision), Step(step)
{
}

void Collision::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("Collision");
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "Collision");
}

void Collision::Deserialize(Serializer&)
{
}

ComponentType Collision::GetType() const
{
    return ComponentTypes::Collision;
}

void Collision::Update(std::vector<Entity*>& entities)
{
    Log::Line("Collision Update");
    Boxes.clear();
    Bodies.clear();
    Platforms.clear();
    for (Entity* entity : entities)
    {
        if (entity->HasComponent(ComponentTypes::Collision))
        {
            BoxOf(entity).CollidedThisFrame = false;
            Boxes.push_back(entity);
        }
        if (entity->HasComponent(ComponentTypes::MovingPlatform))
            Platforms.push_back(entity);
        else if (entity->HasComponent(ComponentTypes::Physics))
            Bodies.push_back(entity);
    }

    // Platforms first, so their riders are carried before they move.
    for (Entity* platform : Platforms)
        MovePlatform(platform, Bodies);
    for (Entity* body : Bodies)
    {
        IntegrateVelocity(body);
        ClearForces(body);
        // A body without a box is moved by the physics level component.
        if (body->HasComponent(ComponentTypes::Collision))
            MoveAndCollide(body, Boxes);
    }
}

Entity* Collision::GetEntityAtPoint(const std::vector<Entity*>& entities, const Point& p)
{
    for (Entity* entity : entities)
    {
        if (!entity->HasComponent(ComponentTypes::Transform | ComponentTypes::Collision))
            continue;
        if (entity->GetComponent<Components::Collision>()->GetBoxAtTransform().StrictlyContains(p))
            return entity;
    }
    return nullptr;
}

void Collision::IntegrateVelocity(Entity* body)
{
    Components::Physics& physics = BodyOf(body);
    physics.Velocity += physics.Acceleration * physics.GetVelocityDt();
}

void Collision::ClearForces(Entity* body)
{
    Components::Physics& physics = BodyOf(body);
    physics.Acceleration = Vector();
    physics.Force = Vector();
}

void Collision::MoveAndCollide(Entity* body, const std::vector<Entity*>& boxes)
{
    MoveAndCollideUntil(body, boxes, 0.0f);
}

void Collision::MoveAndCollideUntil(Entity* body, const std::vector<Entity*>& boxes, float leftOver)
{
    Components::Collision& box = BoxOf(body);
    // Handlers run in the middle of the move; the contacts it began with
    // stay as they were until the end.
    PreviousContacts.assign(box.GetContacts().begin(), box.GetContacts().end());
    NewContacts.clear();
    const auto isNew = [this](Entity* other) {
        return std::find(PreviousContacts.begin(), PreviousContacts.end(), other) == PreviousContacts.end();
    };

    float remaining = 1.0f;
    do
    {
        CollisionResult best(Vector(), remaining, NoSide);
        Entity* hit = nullptr;
        for (Entity* other : boxes)
        {
            if (other == body || !BroadPhase(body, other, remaining))
                continue;
            if (!BoxOf(other).ResolveCollisions)
            {
                ReportTouch(body, other, NoSide);
                if (isNew(other))
                    ReportStart(body, other, NoSide);
                NewContacts.insert(other);
                continue;
            }
            const CollisionResult result = SweptAABB(body, other);
            // Platforms hold bodies only from above.
            const bool fromAbove = result.OtherSide == 3;
            if (result.Time < best.Time && (fromAbove || !other->HasComponent(ComponentTypes::MovingPlatform)))
            {
                best = result;
                hit = other;
            }
        }
        if (hit)
        {
            ReportTouch(body, hit, best.Side);
            box.CollidedThisFrame = true;
            NewContacts.insert(hit);
            if (isNew(hit))
                ReportStart(body, hit, best.Side);
        }
        remaining -= best.Time;
        ResolveMove(body, best);
        if (best.Side != NoSide)
            box.LastSide = best.Side;
    } while (remaining > leftOver);

    EndLostContacts(body, box);
    box.ReplaceContacts(NewContacts);
}

void Collision::EndLostContacts(Entity* body, Components::Collision& box)
{
    for (Entity* partner : PreviousContacts)
    {
        if (NewContacts.count(partner))
            continue;
        Send(CollisionEndedEvent(partner), body);
        // A partner the State no longer holds is only named.
        if (!Owner->HasEntity(partner))
            continue;
        Send(CollisionEndedEvent(body), partner);
        if (auto* partnerBox = partner->GetComponent<Components::Collision>())
            partnerBox->RemoveContact(body);
    }
    for (Entity* deleted : box.TakeLostContacts())
    {
        if (!NewContacts.count(deleted))
            Send(CollisionEndedEvent(deleted), body);
    }
}

void Collision::ReportTouch(Entity* body, Entity* other, CollisionSide bodySide)
{
    Send(CollisionEvent(body, CollisionStartedEvent::Opposite(bodySide)), other);
    Send(CollisionEvent(other, bodySide), body);
}

void Collision::ReportStart(Entity* body, Entity* other, CollisionSide bodySide)
{
    Send(CollisionStartedEvent(body, CollisionStartedEvent::Opposite(bodySide)), other);
    Send(CollisionStartedEvent(other, bodySide), body);
}

bool Collision::BroadPhase(Entity* body, Entity* other, float remaining)
{
    return SweptBoxOverlaps(body, BodyOf(body).Velocity * (FrameDt() * remaining), other);
}

bool Collision::SweptBoxOverlaps(Entity* body, const Vector& displacement, Entity* other)
{
    Box swept = EdgesOf(body);
    (displacement.x < 0.0f ? swept.Left : swept.Right) += displacement.x;
    (displacement.y < 0.0f ? swept.Bottom : swept.Top) += displacement.y;
    return Overlap(swept, EdgesOf(other));
}

CollisionResult Collision::SweptAABB(Entity* body, Entity* other)
{
    const Vector move = BodyOf(body).Velocity * FrameDt();
    const Box a = EdgesOf(body);
    const Box b = EdgesOf(other);

    const float xEntry = move.x > 0.0f ? b.Left - a.Right : b.Right - a.Left;
    const float xExit = move.x > 0.0f ? b.Right - a.Left : b.Left - a.Right;
    const float yEntry = move.y < 0.0f ? b.Top - a.Bottom : b.Bottom - a.Top;
    const float yExit = move.y < 0.0f ? b.Bottom - a.Top : b.Top - a.Bottom;

    float xEntryTime, xExitTime, yEntryTime, yExitTime;
    AxisTimes(xEntry, xExit, move.x, xEntryTime, xExitTime);
    AxisTimes(yEntry, yExit, move.y, yEntryTime, yExitTime);
    const float entryTime = std::max(xEntryTime, yEntryTime);
    const float exitTime = std::min(xExitTime, yExitTime);

    // Boxes that already overlap give no hit, so a body inside a solid box
    // moves freely until it is out.
    if (entryTime > exitTime || (xEntryTime < 0.0f && yEntryTime < 0.0f) || xEntryTime > 1.0f || yEntryTime > 1.0f)
        return CollisionResult(Vector(), 1.0f, NoSide);
    // A corner met on both axes at once resolves as a vertical hit.
    if (xEntryTime > yEntryTime)
        return xEntry < 0.0f ? CollisionResult(Vector(1.0f, 0.0f), entryTime, 1)
                             : CollisionResult(Vector(-1.0f, 0.0f), entryTime, 0);
    return yEntry > 0.0f ? CollisionResult(Vector(0.0f, -1.0f), entryTime, 3)
                         : CollisionResult(Vector(0.0f, 1.0f), entryTime, 2);
}

void Collision::MoveByFraction(Entity* body, const Vector& displacement, float time)
{
    PositionOf(body) += displacement * time;
}

void Collision::ResolveMove(Entity* body, const CollisionResult& result)
{
    Components::Physics& physics = BodyOf(body);
    MoveByFraction(body, physics.Velocity * FrameDt(), result.Time - Clearance);
    if (result.OtherSide == 2 || result.OtherSide == 3)
        physics.Velocity.y = 0.0f;
    else if (result.OtherSide == 0 || result.OtherSide == 1)
        physics.Velocity.x = 0.0f;
}

void Collision::MovePlatform(Entity* platform, const std::vector<Entity*>& bodies)
{
    const Vector displacement = BodyOf(platform).Velocity * FrameDt();
    // Riders are chosen where the platform stood.
    Riders.clear();
    for (Entity* body : bodies)
    {
        if (IsOnPlatform(platform, body))
            Riders.push_back(body);
    }

    Point& position = PositionOf(platform);
    position += displacement;
    const bool horizontal = platform->GetComponent<Components::MovingPlatform>(true)->IsHorizontal();
    const float platformHalfHeight = BoxOf(platform).GetScaledHalfHeight();
    for (Entity* rider : Riders)
    {
        Point& riderPosition = PositionOf(rider);
        if (horizontal)
            riderPosition += displacement;
        else
            // Set on the top rather than moved along, so a rider never sinks
            // into a platform going down.
            riderPosition.y = position.y + platformHalfHeight + BoxOf(rider).GetScaledHalfHeight() + Clearance;
    }
}

bool Collision::IsOnPlatform(Entity* platform, Entity* body)
{
    if (platform->GetComponent<Components::MovingPlatform>(true)->IsHorizontal())
        return IsOnHorizontalPlatform(platform, body);
    return IsOnVerticalPlatform(platform, body);
}

bool Collision::IsOnHorizontalPlatform(Entity* platform, Entity* body)
{
    return StandsWithinField(platform, body, 0.0f);
}

bool Collision::IsOnVerticalPlatform(Entity* platform, Entity* body)
{
    // A rising platform reaches a body it would otherwise leave behind.
    return StandsWithinField(platform, body, std::max(BodyOf(platform).Velocity.y * FrameDt(), 0.0f));
}

void Collision::PushApartX(Entity* entity, Entity* platform)
{
    const Box box = EdgesOf(entity);
    const Box under = EdgesOf(platform);
    const float centre = (box.Left + box.Right) * 0.5f;
    const bool leftIsNearer = centre - under.Left < under.Right - centre;
    PositionOf(entity).x += leftIsNearer ? under.Left - Clearance - box.Right : under.Right + Clearance - box.Left;
}

void Collision::PushApartY(Entity* entity, Entity* platform)
{
    const float top = EdgesOf(entity).Top;
    const float platformTop = EdgesOf(platform).Top;
    if (top < platformTop)
        PositionOf(entity).y += platformTop + Clearance - top;
}

bool Collision::BoxesOverlap(const Point& topLeftA, const Point& bottomRightA, const Point& topLeftB,
                             const Point& bottomRightB)
{
    return Overlap(Box{topLeftA.x, bottomRightA.x, bottomRightA.y, topLeftA.y},
                   Box{topLeftB.x, bottomRightB.x, bottomRightB.y, topLeftB.y});
}

void Collision::PushOut(Entity* entity, Entity* other)
{
    const Box a = EdgesOf(entity);
    const Box b = EdgesOf(other);
    const float xOverlap = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const float yOverlap = std::min(a.Top, b.Top) - std::max(a.Bottom, b.Bottom);
    const Vector away = BoxOf(entity).GetPosition() - BoxOf(other).GetPosition();
    Point& position = PositionOf(entity);
    if (xOverlap < yOverlap)
        position.x += away.x < 0.0f ? -Clearance : Clearance;
    else
        position.y += away.y < 0.0f ? -Clearance : Clearance;
}

bool Collision::MarkOverlaps(Entity* a, Entity* b)
{
    if (!Overlap(EdgesOf(a), EdgesOf(b)))
        return false;
    BoxOf(a).CollidedThisFrame = true;
    BoxOf(b).CollidedThisFrame = true;
    return true;
}

void Collision::ResolveByRays(Entity* body, const std::vector<Entity*>& entities)
{
    if (Entity* hit = RayResolveStep(body, entities, BodyOf(body).Velocity * FrameDt()))
        ReportTouch(body, hit, NoSide);
}

bool Collision::RayResolvePair(Entity* body, Entity* other)
{
    Entity* hit = RayResolveA(body, other);
    if (Entity* hitOnY = RayResolveB(body, other))
        hit = hitOnY;
    if (hit)
        ReportTouch(body, hit, NoSide);
    return hit != nullptr;
}

Entity* Collision::RayResolveA(Entity* body, Entity* other)
{
    return RayResolveStep(body, {other}, Vector(BodyOf(body).Velocity.x * FrameDt(), 0.0f));
}

Entity* Collision::RayResolveB(Entity* body, Entity* other)
{
    return RayResolveStep(body, {other}, Vector(0.0f, BodyOf(body).Velocity.y * FrameDt()));
}

Entity* Collision::RayResolveStep(Entity* body, const std::vector<Entity*>& targets, const Vector& displacement)
{
    const float length = displacement.Magnitude();
    if (length == 0.0f)
        return nullptr;
    Entity* nearest = nullptr;
    float distance = length;
    Vector normal;
    for (const Point& from : LeadingEdgePoints(EdgesOf(body), displacement, Step))
    {
        Ray ray(from, displacement, distance, 1);
        if (Entity* hit = ray.GetFirstCollision(targets, body))
        {
            nearest = hit;
            distance = ray.Scale;
            normal = ray.GetLastNormal();
        }
    }
    PositionOf(body) += displacement * (distance / length);
    if (nearest)
        (normal.x != 0.0f ? BodyOf(body).Velocity.x : BodyOf(body).Velocity.y) = 0.0f;
    return nearest;
}

void Collision::MoveAndCollideOld(Entity* body, const std::vector<Entity*>& boxes)
{
    MoveAndCollideUntil(body, boxes, Clearance);
}
}
