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
#include "engine/math/ClampedCast.h"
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
constexpr float Clearance = Components::Collision::Clearance;
constexpr CollisionSide NoSide = 4;
// Less than Clearance, and far more than a float's rounding at a level's
// places.
constexpr float Hair = Clearance * 0.5f;
constexpr float Never = std::numeric_limits<float>::infinity();

float FrameDt()
{
    return static_cast<float>(GlobalEngine->GetFrameRateController().GetMotionDt());
}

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

// The box stretched by displacement in the direction of motion.
Box Stretched(Box box, const Vector& displacement)
{
    (displacement.x < 0.0f ? box.Left : box.Right) += displacement.x;
    (displacement.y < 0.0f ? box.Bottom : box.Top) += displacement.y;
    return box;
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

// A body already inside a solid box (put there by something other than its
// own move) may leave it or slide along it, but never go deeper: a move
// against the shortest way out stops at once on that axis, as if the body
// had just met the box's face from outside.
CollisionResult HeldInside(const Box& a, const Box& b, const Vector& move)
{
    const float outLeft = a.Right - b.Left;
    const float outRight = b.Right - a.Left;
    const float outDown = a.Top - b.Bottom;
    const float outUp = b.Top - a.Bottom;
    if (std::min(outLeft, outRight) < std::min(outDown, outUp))
    {
        if (outLeft < outRight ? move.x > 0.0f : move.x < 0.0f)
            return move.x > 0.0f ? CollisionResult(Vector(-1.0f, 0.0f), 0.0f, 0)
                                 : CollisionResult(Vector(1.0f, 0.0f), 0.0f, 1);
    }
    else if (outDown < outUp ? move.y > 0.0f : move.y < 0.0f)
        return move.y > 0.0f ? CollisionResult(Vector(0.0f, -1.0f), 0.0f, 3)
                             : CollisionResult(Vector(0.0f, 1.0f), 0.0f, 2);
    return CollisionResult(Vector(), 1.0f, NoSide);
}

// Narrows [enter, leave], times along a move of d, to those in which
// [low, high] meets [otherLow, otherHigh] on one axis: touching included when
// touching is set, else only sharing some length.
void NarrowToMeet(float low, float high, float otherLow, float otherHigh, float d, bool touching, float& enter,
                  float& leave)
{
    if (d == 0.0f)
    {
        const bool meet = touching ? low <= otherHigh && otherLow <= high : low < otherHigh && otherLow < high;
        if (!meet)
            leave = -Never;
        return;
    }
    const float toLow = (otherLow - high) / d;
    const float toHigh = (otherHigh - low) / d;
    enter = std::max(enter, std::min(toLow, toHigh));
    leave = std::min(leave, std::max(toLow, toHigh));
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

// When along move the box a first cuts into box b, as a fraction of move: 0
// when it does already, Never when it never does. Sliding along b's face, or
// stopping against it, does not cut into it.
float CutTime(const Box& a, const Box& b, const Vector& move)
{
    float enter = 0.0f;
    float leave = Never;
    NarrowToMeet(a.Left, a.Right, b.Left, b.Right, move.x, false, enter, leave);
    NarrowToMeet(a.Bottom, a.Top, b.Bottom, b.Top, move.y, false, enter, leave);
    return enter < leave ? enter : Never;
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

// How much higher than its field a vertical platform reaches riders this
// frame: a rising platform reaches a body it would otherwise leave behind.
float RiseOf(const Components::Physics& platform)
{
    return std::max(platform.Velocity.y * FrameDt(), 0.0f);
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

// How far ahead along way the box lies, in units of way's length; a box at
// no place at all lies last, so that sorting by it stays well defined.
float Lead(const Box& box, const Vector& way)
{
    const float lead =
        Vector::DotProduct(Vector((box.Left + box.Right) * 0.5f, (box.Bottom + box.Top) * 0.5f), way);
    return std::isnan(lead) ? -Never : lead;
}

// Whether the rider's box overlaps the platform's in x with its bottom within
// the platform's field around its top, reaching rise further up.
bool StandsWithinField(const Box& under, float field, const Box& rider, float rise)
{
    return rider.Left <= under.Right && under.Left <= rider.Right && under.Top - field <= rider.Bottom &&
           rider.Bottom <= under.Top + field + rise;
}

// Whether the body stands on the box under it: as on a platform, but sharing
// some width with it, since a body beside a box only touches it.
bool StandsOn(const Box& under, float field, const Box& body, float rise)
{
    return body.Left < under.Right && under.Left < body.Right && StandsWithinField(under, field, body, rise);
}

bool StandsWithinField(Entity* platform, Entity* body, float rise)
{
    if (!body->HasComponent(ComponentTypes::Collision))
        return false;
    const float field = platform->GetComponent<Components::MovingPlatform>(true)->AffectedFieldHeight;
    return StandsWithinField(EdgesOf(platform), field, EdgesOf(body), rise);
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
    // Platforms first, so their riders are carried before they move.
    for (const Mover& platform : Platforms)
        MovePlatform(platform);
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
    MemberOf.clear();
    CarriedSideways.clear();
    Bodies.clear();
    Platforms.clear();
    Indexed = false;
}

int Collision::AddPiece(Entity* entity)
{
    Pieces.push_back(Piece{entity, &BoxOf(entity), &PlaceOf(entity)});
    Edges.push_back(EdgesOf(*Pieces.back().Collider, *Pieces.back().Place));
    MemberOf.push_back(-1);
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
        // Platforms hold bodies only from above: one jumping up through a
        // platform goes on inside it.
        if (result.Side == NoSide && Edges[mover.Piece].CutsInto(Edges[other]) &&
            !piece.Owner->HasComponent(ComponentTypes::MovingPlatform))
            result = HeldInside(Edges[mover.Piece], Edges[other], move);
        const bool fromAbove = result.OtherSide == 3;
        if (result.Time < ahead.Solid.Time && (fromAbove || !piece.Owner->HasComponent(ComponentTypes::MovingPlatform)))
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
    // Riders need only their boxes.
    for (Entity* body : bodies)
        Bodies.push_back(Mover{body, nullptr, body->HasComponent(ComponentTypes::Collision) ? AddPiece(body) : -1});
    // The other boxes are what the riders must fit among, and the bodies
    // the platform may meet.
    for (Entity* entity : Owner->GetEntities())
    {
        if (entity != platform && entity->HasComponent(ComponentTypes::Collision) &&
            std::find(bodies.begin(), bodies.end(), entity) == bodies.end())
            AddPiece(entity);
    }
    MovePlatform(MoverOf(platform, AddPiece(platform)));
}

void Collision::MovePlatform(const Mover& platform)
{
    auto& kind = *platform.Owner->GetComponent<Components::MovingPlatform>(true);
    const bool horizontal = kind.IsHorizontal();
    Carrying = platform.Piece;
    CarryingSideways = horizontal;
    // Marked only where slabs carry: a level of lifts, or of neither, spends
    // nothing on it.
    if (horizontal)
        CarriedSideways.resize(Pieces.size());
    FindRiders(platform, kind.AffectedFieldHeight, horizontal ? 0.0f : RiseOf(*platform.Body));

    // The platform passes through the level's fixed boxes, but not through
    // the bodies beside what it carries, and on its way up not beyond where
    // all it carries fits.
    const Vector planned = platform.Body->Velocity * FrameDt();
    OrderRiders(planned);
    float fraction = FreeFraction(platform.Piece, planned, Blockers::Bodies);
    if (!horizontal && planned.y > 0.0f)
        fraction = std::min(fraction, RiseRidersAllow(platform, planned.y * fraction) / planned.y);
    const Vector move = planned * fraction;
    Pieces[platform.Piece].Place->Position += move;
    UpdateEdges(platform.Piece);
    CarryRiders(platform, move, horizontal);

    for (const Rider& rider : Riders)
    {
        MemberOf[rider.Piece] = -1;
        if (horizontal)
            CarriedSideways[rider.Piece] = 1;
    }
    Carrying = -1;
    if (fraction < 1.0f)
        kind.StopShort(std::abs(horizontal ? planned.x : planned.y) * (1.0f - fraction));
}

void Collision::FindRiders(const Mover& platform, float field, float rise)
{
    // Riders are chosen where the platform stood.
    Riders.clear();
    Above.clear();
    for (const Mover& body : Bodies)
    {
        if (body.Piece >= 0 && StandsWithinField(Edges[platform.Piece], field, Edges[body.Piece], rise) &&
            !(CarryingSideways && CarriedSideways[body.Piece]))
            AddRider(body.Piece, true);
    }
    // Whatever stands on a member rides too, and so on up the stack, each
    // member once however many it stands on. One stands on another only
    // with its bottom higher, so that no two stand on each other.
    for (int carrier = 0; carrier < static_cast<int>(Riders.size()); ++carrier)
    {
        const int under = Riders[carrier].Piece;
        Riders[carrier].AboveBegin = static_cast<int>(Above.size());
        if (Pieces[under].Collider->ResolveCollisions)
        {
            const Box& top = Edges[under];
            FindCandidates(Box{top.Left, top.Right, top.Top - field, top.Top + field + rise}, -1);
            for (const int other : Candidates)
            {
                if (Edges[other].Bottom > top.Bottom && StandsOn(top, field, Edges[other], rise) && IsBody(other) &&
                    !(CarryingSideways && CarriedSideways[other]))
                    Above.push_back(MemberOf[other] >= 0 ? MemberOf[other] : AddRider(other, false));
            }
        }
        Riders[carrier].AboveEnd = static_cast<int>(Above.size());
    }
}

int Collision::AddRider(int piece, bool onPlatform)
{
    Riders.push_back(Rider{piece, onPlatform});
    MemberOf[piece] = static_cast<int>(Riders.size() - 1);
    return MemberOf[piece];
}

void Collision::OrderRiders(const Vector& way)
{
    // Each member after all it stands on (their count is what it waits for),
    // at one more than the deepest of them.
    for (const int above : Above)
        ++Riders[above].Waiting;
    for (Rider& rider : Riders)
        rider.Lead = Lead(Edges[rider.Piece], way);
    // Below lists, for each member, what it stands on.
    int begin = 0;
    for (Rider& rider : Riders)
    {
        rider.BelowBegin = rider.BelowEnd = begin;
        begin += rider.Waiting;
    }
    Below.resize(Above.size());
    Order.clear();
    for (int index = 0; index < static_cast<int>(Riders.size()); ++index)
    {
        if (Riders[index].Waiting == 0)
            Order.push_back(index);
        for (int edge = Riders[index].AboveBegin; edge < Riders[index].AboveEnd; ++edge)
            Below[Riders[Above[edge]].BelowEnd++] = index;
    }
    for (std::size_t next = 0; next < Order.size(); ++next)
    {
        const Rider& under = Riders[Order[next]];
        for (int edge = under.AboveBegin; edge < under.AboveEnd; ++edge)
        {
            Rider& above = Riders[Above[edge]];
            above.Depth = std::max(above.Depth, under.Depth + 1);
            if (--above.Waiting == 0)
                Order.push_back(Above[edge]);
        }
    }
    // Then, of the members as deep, those in front go first, out of the way
    // of those behind.
    std::sort(Order.begin(), Order.end(), [this](int a, int b) {
        const Rider& first = Riders[a];
        const Rider& second = Riders[b];
        if (first.Depth != second.Depth)
            return first.Depth < second.Depth;
        return first.Lead > second.Lead || (first.Lead == second.Lead && a < b);
    });
}

bool Collision::IsBody(int index) const
{
    const Entity& owner = *Pieces[index].Owner;
    return owner.HasComponent(ComponentTypes::Physics) && !owner.HasComponent(ComponentTypes::MovingPlatform);
}

float Collision::SeatOf(const Mover& platform, int rider) const
{
    // The Transforms' places, without the boxes' offsets: with none, the
    // rider's box lies Clearance above the platform's, mirrored or not.
    return Pieces[platform.Piece].Place->Position.y + std::fabs(Pieces[platform.Piece].Collider->GetScaledHalfHeight()) +
           std::fabs(Pieces[rider].Collider->GetScaledHalfHeight()) + Clearance;
}

float Collision::RiseRidersAllow(const Mover& platform, float rise)
{
    // How far each member climbs to its seat on the platform as it stands,
    // or with the highest of what it stands on: with the platform risen all
    // the way, it climbs rise further.
    for (Rider& rider : Riders)
        rider.Climb = rider.OnPlatform ? SeatOf(platform, rider.Piece) - Pieces[rider.Piece].Place->Position.y : -Never;
    float allowed = rise;
    for (const int index : Order)
    {
        const Rider& rider = Riders[index];
        for (int edge = rider.AboveBegin; edge < rider.AboveEnd; ++edge)
            Riders[Above[edge]].Climb = std::max(Riders[Above[edge]].Climb, rider.Climb);
        const float climb = rider.Climb + rise;
        if (!(climb > 0.0f))
            continue;
        const float blocked = climb * (1.0f - FreeFraction(rider.Piece, Vector(0.0f, climb), Blockers::Solids));
        allowed = std::min(allowed, rise - blocked);
    }
    return std::max(allowed, 0.0f);
}

void Collision::CarryRiders(const Mover& platform, const Vector& move, bool horizontal)
{
    // What a member stands on offers it a move: a slab its own, a lift a
    // seat on its top, a member as far as it went. Going sideways it takes
    // the offer of the highest it stands on; up or down, the one that holds
    // it highest.
    const float platformTop = Edges[platform.Piece].Top;
    for (Rider& rider : Riders)
    {
        rider.HolderTop = rider.OnPlatform ? platformTop : -Never;
        rider.Move = !rider.OnPlatform ? Vector(0.0f, horizontal ? 0.0f : -Never)
                     : horizontal       ? move
                                        : Vector(0.0f, SeatOf(platform, rider.Piece) - Pieces[rider.Piece].Place->Position.y);
    }
    // Each member goes after everything it stands on has gone as far as it
    // could.
    for (const int index : Order)
    {
        Rider& rider = Riders[index];
        Point& position = Pieces[rider.Piece].Place->Position;
        const Point from = position;
        for (int edge = rider.BelowBegin; edge < rider.BelowEnd; ++edge)
            Riders[Below[edge]].Beneath = index;
        MoveToward(rider.Piece, from + rider.Move);
        rider.Move = position - from;
        rider.Settled = true;
        const float top = Edges[rider.Piece].Top;
        for (int edge = rider.AboveBegin; edge < rider.AboveEnd; ++edge)
        {
            Rider& above = Riders[Above[edge]];
            if (horizontal ? top > above.HolderTop : rider.Move.y > above.Move.y)
            {
                above.HolderTop = top;
                above.Move = rider.Move;
            }
        }
    }
}

void Collision::MoveToward(int index, const Point& target)
{
    Point& position = Pieces[index].Place->Position;
    const float fraction = FreeFraction(index, target - position, Blockers::Solids);
    position = fraction == 1.0f ? target : position + (target - position) * fraction;
    UpdateEdges(index);
}

float Collision::FreeFraction(int index, const Vector& move, Blockers blockers)
{
    if (move.x == 0.0f && move.y == 0.0f)
        return 1.0f;
    const Box& from = Edges[index];
    // Boxes that touch may overlap by a rounding's worth. Measured with the
    // box a hair smaller, such a box still stops a move into it but not one
    // away from it.
    const Box inner = from.Shrunk(Hair);
    const float length = move.Magnitude();
    float first = Never;
    const Box swept = Stretched(from, move);
    FindCandidates(swept, -1);
    for (const int other : Candidates)
    {
        // Only a box the way meets can stop the move.
        const Box& edges = Edges[other];
        if (!swept.Meets(edges) || !Blocks(index, other, blockers))
            continue;
        // Another platform holds what it carries from above only, as it
        // holds every body.
        if (Pieces[other].Owner->HasComponent(ComponentTypes::MovingPlatform) && inner.Bottom < edges.Top)
            continue;
        if (inner.CutsInto(edges))
        {
            // Already inside: a rider may leave or slide along, never go
            // deeper; a platform goes on through a body it is inside, as
            // the body would pass through the platform.
            if (blockers == Blockers::Solids && HeldInside(from, edges, move).Time == 0.0f)
                return 0.0f;
            continue;
        }
        const float hit = from.CutsInto(edges) ? CutTime(inner, edges, move) - Hair / length : CutTime(from, edges, move);
        first = std::min(first, hit);
    }
    if (!(first < 1.0f))
        return 1.0f;
    // Clearance short of it, as bodies stop, so the next sweep starts
    // outside.
    return std::max(first - Clearance / length, 0.0f);
}

bool Collision::Blocks(int index, int other, Blockers blockers) const
{
    // Nothing a platform carries is blocked by the platform carrying it.
    if (other == index || other == Carrying)
        return false;
    if (const int member = MemberOf[other]; member >= 0)
    {
        // A member never blocks the platform, nor what stands on it: that
        // goes with it. Going sideways any other member is in the way; up or
        // down only one already carried, as one yet to go moves out of the
        // way (a member rising into the one above it takes that one along).
        const Rider& rider = Riders[member];
        if (!(CarryingSideways || rider.Settled) || index == Carrying || rider.Beneath == MemberOf[index])
            return false;
    }
    return Pieces[other].Collider->ResolveCollisions && (blockers == Blockers::Solids || IsBody(other));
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
