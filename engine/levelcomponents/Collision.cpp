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
#include "engine/levelcomponents/BoxMotion.h"
#include "engine/math/ClampedCast.h"
#include "engine/math/Ray.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::LevelComponents
{
namespace
{
using namespace BoxMotion;

Components::Collision& BoxOf(Entity* entity)
{
    return *entity->GetComponentByType<Components::Collision>(ComponentTypes::Collision, true);
}

Components::Physics& BodyOf(Entity* entity)
{
    return *entity->GetComponentByType<Components::Physics>(ComponentTypes::Physics, true);
}

Components::Transform& PlaceOf(Entity* entity)
{
    return *entity->GetComponentByType<Components::Transform>(ComponentTypes::Transform, true);
}

Point& PositionOf(Entity* entity)
{
    return PlaceOf(entity).Position;
}

// A box where it collides.
Box EdgesOf(const Components::Collision& box, const Components::Transform& place)
{
    return box.EdgesAt(place.Position, Point(place.ScaleX, place.ScaleY));
}

Box EdgesOf(Entity* entity)
{
    return BoxOf(entity).GetEdges();
}

bool SameEdges(const Box& a, const Box& b)
{
    return a.Left == b.Left && a.Right == b.Right && a.Bottom == b.Bottom && a.Top == b.Top;
}

// Entry and exit time of one axis of a sweep. A still axis is inside all
// along when the boxes share some length on it, and never when they only
// touch: a body resting on the ground, or against a wall, is not stopped by
// the next box of it, whose face lies in line.
void AxisTimes(float entry, float exit, float displacement, float& entryTime, float& exitTime)
{
    if (displacement == 0.0f)
    {
        // Still, entry and exit measure from each box's edge to the other's
        // opposite one: they share length when those lie on opposite sides,
        // and only touch when either is 0.
        const bool sharing = (entry > 0.0f && exit < 0.0f) || (entry < 0.0f && exit > 0.0f);
        entryTime = sharing ? -Never : Never;
        exitTime = sharing ? Never : -Never;
        return;
    }
    entryTime = entry / displacement;
    exitTime = exit / displacement;
}

// When along move the box a first touches box b, as a fraction of move: 0
// when they touch already, Never when they never do.
float TouchTime(const Box& a, const Box& b, const Vector& move)
{
    float enter = 0.0f;
    float leave = Never;
    NarrowToMeet(a.Left, a.Right, b.Left, b.Right, move.x, true, enter, leave);
    NarrowToMeet(a.Bottom, a.Top, b.Bottom, b.Top, move.y, true, enter, leave);
    return enter <= leave ? enter : Never;
}

// Tells whether a handler heard.
bool Send(const Event& event, Entity* receiver)
{
    return GlobalEngine->GetEventDispatcher().DispatchToParent(&event, receiver);
}

// When along move the box a first touches box b, and on which edges.
CollisionResult Sweep(const Box& a, const Box& b, const Vector& move)
{
    const float xEntry = move.x > 0.0f ? b.Left - a.Right : b.Right - a.Left;
    const float xExit = move.x > 0.0f ? b.Right - a.Left : b.Left - a.Right;
    const float yEntry = move.y < 0.0f ? b.Top - a.Bottom : b.Bottom - a.Top;
    const float yExit = move.y < 0.0f ? b.Bottom - a.Top : b.Top - a.Bottom;

    float xEntryTime, xExitTime, yEntryTime, yExitTime;
    AxisTimes(xEntry, xExit, move.x, xEntryTime, xExitTime);
    AxisTimes(yEntry, yExit, move.y, yEntryTime, yExitTime);
    const float entryTime = std::max(xEntryTime, yEntryTime);
    const float exitTime = std::min(xExitTime, yExitTime);

    // Boxes that already overlap give no hit here: see HeldInside.
    if (entryTime > exitTime || (xEntryTime < 0.0f && yEntryTime < 0.0f) || xEntryTime > 1.0f || yEntryTime > 1.0f)
        return CollisionResult(Vector(), 1.0f, NoSide);
    // A corner met on both axes at once resolves as a vertical hit.
    if (xEntryTime > yEntryTime)
        return xEntry < 0.0f ? CollisionResult(Vector(1.0f, 0.0f), entryTime, 1)
                             : CollisionResult(Vector(-1.0f, 0.0f), entryTime, 0);
    return yEntry > 0.0f ? CollisionResult(Vector(0.0f, -1.0f), entryTime, 3)
                         : CollisionResult(Vector(0.0f, 1.0f), entryTime, 2);
}

// Moves up to Clearance of the move short of the hit and stops on its axis.
// A hit nearer than that leaves the body where it is: backing away would
// take it into whatever lies behind, a ceiling over a body on a floor.
void Resolve(Components::Physics& physics, Point& position, const CollisionResult& result)
{
    position += physics.Velocity * FrameDt() * std::max(result.Time - Clearance, 0.0f);
    if (result.OtherSide == 2 || result.OtherSide == 3)
        physics.Velocity.y = 0.0f;
    else if (result.OtherSide == 0 || result.OtherSide == 1)
        physics.Velocity.x = 0.0f;
}

// The most rays one edge casts: a body scaled far beyond any of the game's
// (the largest is some 65 units across) spreads them out instead of casting
// millions, or a count past any int.
constexpr int MostGapsPerEdge = 4096;

// Points on the edges of box that lead along displacement, at most step
// apart, corners included, unless the edge would need more than
// MostGapsPerEdge of them.
std::vector<Point> LeadingEdgePoints(const Box& box, const Vector& displacement, float step)
{
    std::vector<Point> points;
    const auto addEdge = [&points, step](const Point& from, const Point& to) {
        const float length = Point::Distance(from, to);
        const int gaps = step > 0.0f ? ClampedCast(std::ceil(length / step), 1, MostGapsPerEdge) : 1;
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

bool StandsWithinField(Entity* platform, Entity* body, float rise)
{
    if (!body->HasComponent(ComponentTypes::Collision))
        return false;
    const float field = platform->GetComponent<Components::MovingPlatform>(true)->AffectedFieldHeight;
    return BoxMotion::StandsWithinField(EdgesOf(platform), field, EdgesOf(body), rise);
}
}

Collision::Collision(State& owner, float step)
    : LevelComponent(owner, ComponentTypes::Collision), Step(step), Carry(*this)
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
    Clear();
    for (Entity* entity : entities)
    {
        const bool platform = entity->HasComponent(ComponentTypes::MovingPlatform);
        // A platform needs its box: looking it up raises the usual error when
        // it has none.
        const int piece = platform || entity->HasComponent(ComponentTypes::Collision) ? AddPiece(entity) : -1;
        if (piece >= 0)
            Pieces[piece].Collider->CollidedThisFrame = false;
        if (platform)
            Platforms.push_back(MoverOf(entity, piece));
        else if (entity->HasComponent(ComponentTypes::Physics))
            Bodies.push_back(MoverOf(entity, piece));
    }

    Grid.Reset(Edges);
    Indexed = true;
    // Platforms first, so their riders are carried before they move. A
    // level without any spends nothing on their marks.
    if (!Platforms.empty())
        Carry.Begin();
    for (const Mover& platform : Platforms)
        Carry.Move(platform.Piece, *platform.Body);
    for (const Mover& body : Bodies)
    {
        body.Body->IntegrateVelocity();
        body.Body->ClearForces();
        // A body without a box is moved by the physics level component.
        if (body.Piece >= 0)
            MoveAndCollideUntil(body, 0.0f);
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
    BodyOf(body).IntegrateVelocity();
}

void Collision::ClearForces(Entity* body)
{
    BodyOf(body).ClearForces();
}

void Collision::MoveAndCollide(Entity* body, const std::vector<Entity*>& boxes)
{
    MoveAndCollideAmong(body, boxes, 0.0f);
}

void Collision::Clear()
{
    Pieces.clear();
    Edges.clear();
    Bodies.clear();
    Platforms.clear();
    Indexed = false;
}

int Collision::AddPiece(Entity* entity)
{
    Pieces.push_back(Piece{entity, &BoxOf(entity), &PlaceOf(entity)});
    Edges.push_back(EdgesOf(*Pieces.back().Collider, *Pieces.back().Place));
    return static_cast<int>(Pieces.size() - 1);
}

Collision::Mover Collision::MoverOf(Entity* entity, int piece)
{
    return Mover{entity, &BodyOf(entity), piece};
}

void Collision::UpdateEdges(int index)
{
    const Box edges = EdgesOf(*Pieces[index].Collider, *Pieces[index].Place);
    if (SameEdges(edges, Edges[index]))
        return;
    Edges[index] = edges;
    if (Indexed)
        Grid.Place(index, edges);
}

void Collision::Resync()
{
    for (int index = 0; index < static_cast<int>(Pieces.size()); ++index)
        UpdateEdges(index);
}

void Collision::FindCandidates(const Box& area, int after)
{
    if (Indexed)
    {
        Grid.Find(area, after, Candidates);
        return;
    }
    Candidates.clear();
    for (int index = after + 1; index < static_cast<int>(Pieces.size()); ++index)
        Candidates.push_back(index);
}

void Collision::MoveAndCollideAmong(Entity* body, const std::vector<Entity*>& boxes, float leftOver)
{
    Clear();
    for (Entity* box : boxes)
        AddPiece(box);
    // The body's own piece comes last, where the scan of the boxes never
    // reaches it twice.
    MoveAndCollideUntil(MoverOf(body, AddPiece(body)), leftOver);
}

void Collision::MoveAndCollideUntil(const Mover& mover, float leftOver)
{
    Entity* body = mover.Owner;
    Components::Collision& box = *Pieces[mover.Piece].Collider;
    // Handlers run in the middle of the move; the contacts it began with
    // stay as they were until the end.
    PreviousContacts.assign(box.GetContacts().begin(), box.GetContacts().end());
    NewContacts.clear();

    float remaining = 1.0f;
    do
    {
        Touched.clear();
        Meetings ahead = FindMeetings(mover, remaining);
        // Triggers met before the solid box, earliest first; the rest of the
        // move is measured again after each.
        while (ahead.Trigger >= 0)
        {
            remaining -= TouchTrigger(mover, ahead.Trigger, ahead.TriggerTime);
            ahead = FindMeetings(mover, remaining);
        }
        const CollisionResult best = ahead.Solid;
        const int hit = ahead.SolidPiece;
        if (hit >= 0)
        {
            Entity* partner = Pieces[hit].Owner;
            bool heard = ReportTouch(body, partner, best.Side);
            box.CollidedThisFrame = true;
            NewContacts.insert(partner);
            if (IsNewContact(partner))
                heard = ReportStart(body, partner, best.Side) || heard;
            if (heard)
                Resync();
        }
        remaining -= best.Time;
        Resolve(*mover.Body, Pieces[mover.Piece].Place->Position, best);
        UpdateEdges(mover.Piece);
        if (best.Side != NoSide)
            box.LastSide = best.Side;
    } while (remaining > leftOver);

    if (EndLostContacts(body, box))
        Resync();
    box.ReplaceContacts(NewContacts);
}

Box Collision::SweptEdges(const Mover& body, float remaining) const
{
    return Stretched(Edges[body.Piece], body.Body->Velocity * (FrameDt() * remaining));
}

Collision::Meetings Collision::FindMeetings(const Mover& mover, float remaining)
{
    Meetings ahead{CollisionResult(Vector(), remaining, NoSide), -1, Never, -1};
    const Box swept = SweptEdges(mover, remaining);
    const Vector move = mover.Body->Velocity * FrameDt();
    FindCandidates(swept, -1);
    for (const int other : Candidates)
    {
        const Piece& piece = Pieces[other];
        if (piece.Owner == mover.Owner || !swept.Meets(Edges[other]))
            continue;
        if (!piece.Collider->ResolveCollisions)
        {
            const float time = TouchTime(Edges[mover.Piece], Edges[other], move);
            if (time <= remaining && time < ahead.TriggerTime &&
                std::find(Touched.begin(), Touched.end(), other) == Touched.end())
            {
                ahead.TriggerTime = time;
                ahead.Trigger = other;
            }
            continue;
        }
        CollisionResult result = Sweep(Edges[mover.Piece], Edges[other], move);
        const bool platform = piece.Owner->HasComponent(ComponentTypes::MovingPlatform);
        // Platforms hold bodies only from above: one jumping up through a
        // platform goes on inside it, but one standing on its top, set a
        // rounding's worth into it, stays on it.
        if (result.Side == NoSide && Edges[mover.Piece].CutsInto(Edges[other]) &&
            (!platform || Edges[mover.Piece].Bottom > Edges[other].Top - Hair))
            result = HeldInside(Edges[mover.Piece], Edges[other], move);
        const bool fromAbove = result.OtherSide == 3;
        if (result.Time < ahead.Solid.Time && (fromAbove || !platform))
        {
            ahead.Solid = result;
            ahead.SolidPiece = other;
        }
    }
    // A trigger behind the solid box is never reached: the box stops the
    // body first.
    if (ahead.TriggerTime > ahead.Solid.Time)
        ahead.Trigger = -1;
    return ahead;
}

float Collision::TouchTrigger(const Mover& mover, int trigger, float time)
{
    Point& position = Pieces[mover.Piece].Place->Position;
    const Point start = position;
    const Vector velocity = mover.Body->Velocity;
    const float dt = FrameDt();
    position += velocity * (dt * time);
    UpdateEdges(mover.Piece);
    const Point touching = position;
    Touched.push_back(trigger);
    if (ReportTrigger(mover.Owner, Pieces[trigger].Owner))
        Resync();
    const bool moveKept = position.x == touching.x && position.y == touching.y &&
                          mover.Body->Velocity.x == velocity.x && mover.Body->Velocity.y == velocity.y &&
                          FrameDt() == dt;
    if (!moveKept)
        return time;
    // Nothing heard changed the move: it goes on in one piece from where it
    // began, and ends just where it would have without the trigger.
    position = start;
    UpdateEdges(mover.Piece);
    return 0.0f;
}

bool Collision::ReportTrigger(Entity* body, Entity* trigger)
{
    bool heard = ReportTouch(body, trigger, NoSide);
    if (IsNewContact(trigger))
        heard = ReportStart(body, trigger, NoSide) || heard;
    NewContacts.insert(trigger);
    return heard;
}

bool Collision::IsNewContact(Entity* other) const
{
    return std::find(PreviousContacts.begin(), PreviousContacts.end(), other) == PreviousContacts.end();
}

bool Collision::EndLostContacts(Entity* body, Components::Collision& box)
{
    bool heard = false;
    for (Entity* partner : PreviousContacts)
    {
        if (NewContacts.count(partner))
            continue;
        heard = Send(CollisionEndedEvent(partner), body) || heard;
        // A partner the State no longer holds is only named.
        if (!Owner->HasEntity(partner))
            continue;
        heard = Send(CollisionEndedEvent(body), partner) || heard;
        if (auto* partnerBox = partner->GetComponent<Components::Collision>())
            partnerBox->RemoveContact(body);
    }
    for (Entity* deleted : box.TakeLostContacts())
    {
        if (!NewContacts.count(deleted))
            heard = Send(CollisionEndedEvent(deleted), body) || heard;
    }
    return heard;
}

bool Collision::ReportTouch(Entity* body, Entity* other, CollisionSide bodySide)
{
    const bool otherHeard = Send(CollisionEvent(body, CollisionStartedEvent::Opposite(bodySide)), other);
    return Send(CollisionEvent(other, bodySide), body) || otherHeard;
}

bool Collision::ReportStart(Entity* body, Entity* other, CollisionSide bodySide)
{
    const bool otherHeard = Send(CollisionStartedEvent(body, CollisionStartedEvent::Opposite(bodySide)), other);
    return Send(CollisionStartedEvent(other, bodySide), body) || otherHeard;
}

bool Collision::BroadPhase(Entity* body, Entity* other, float remaining)
{
    return SweptBoxOverlaps(body, BodyOf(body).Velocity * (FrameDt() * remaining), other);
}

bool Collision::SweptBoxOverlaps(Entity* body, const Vector& displacement, Entity* other)
{
    return Stretched(EdgesOf(body), displacement).Meets(EdgesOf(other));
}

CollisionResult Collision::SweptAABB(Entity* body, Entity* other)
{
    return Sweep(EdgesOf(body), EdgesOf(other), BodyOf(body).Velocity * FrameDt());
}

void Collision::MoveByFraction(Entity* body, const Vector& displacement, float time)
{
    PositionOf(body) += displacement * time;
}

void Collision::ResolveMove(Entity* body, const CollisionResult& result)
{
    Resolve(BodyOf(body), PositionOf(body), result);
}

void Collision::MovePlatform(Entity* platform, const std::vector<Entity*>& bodies)
{
    Clear();
    // Riders need their boxes, and their speeds to tell whether they leave
    // a lift.
    for (Entity* body : bodies)
        Bodies.push_back(Mover{body, body->GetComponent<Components::Physics>(),
                               body->HasComponent(ComponentTypes::Collision) ? AddPiece(body) : -1});
    // The other boxes are what the riders must fit among, and the bodies
    // the platform may meet.
    for (Entity* entity : Owner->GetEntities())
    {
        if (entity != platform && entity->HasComponent(ComponentTypes::Collision) &&
            std::find(bodies.begin(), bodies.end(), entity) == bodies.end())
            AddPiece(entity);
    }
    const int piece = AddPiece(platform);
    Carry.Begin();
    Carry.Move(piece, BodyOf(platform));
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
    return StandsWithinField(platform, body, RiseOf(BodyOf(platform)));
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
    return Box{topLeftA.x, bottomRightA.x, bottomRightA.y, topLeftA.y}.Meets(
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
    if (!EdgesOf(a).Meets(EdgesOf(b)))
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
    MoveAndCollideAmong(body, boxes, Clearance);
}
}
