#include "engine/levelcomponents/PlatformCarry.h"

#include <algorithm>
#include <cmath>

#include "engine/components/MovingPlatform.h"
#include "engine/components/Physics.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/levelcomponents/BoxMotion.h"
#include "engine/levelcomponents/Collision.h"

namespace VantorEngine::LevelComponents
{
namespace
{
using namespace BoxMotion;

// How far ahead along way the box lies, in units of way's length; a box at
// no place at all lies last, so that sorting by it stays well defined.
float Lead(const Box& box, const Vector& way)
{
    const float lead =
        Vector::DotProduct(Vector((box.Left + box.Right) * 0.5f, (box.Bottom + box.Top) * 0.5f), way);
    return std::isnan(lead) ? -Never : lead;
}

// Whether the body stands on the box under it: as on a platform, but sharing
// some width with it, since a body beside a box only touches it.
bool StandsOn(const Box& under, float field, const Box& body, float rise)
{
    return body.Left < under.Right && under.Left < body.Right && StandsWithinField(under, field, body, rise);
}
}

PlatformCarry::PlatformCarry(Collision& pass) : Pass(pass)
{
}

void PlatformCarry::Begin()
{
    MemberOf.assign(Pass.Pieces.size(), -1);
    CarriedSideways.clear();
    Leaves.clear();
}

void PlatformCarry::Move(int platform, Components::Physics& body)
{
    auto& kind = *Pass.Pieces[platform].Owner->GetComponent<Components::MovingPlatform>(true);
    const bool horizontal = kind.IsHorizontal();
    // A slab standing still this frame carries nothing and claims nothing:
    // a moving slab under the same body may still take it along. A lift at
    // rest goes on seating what rests on it.
    const Vector planned = body.Velocity * FrameDt();
    if (horizontal && planned.x == 0.0f && planned.y == 0.0f)
        return;
    Carrying = platform;
    CarryingSideways = horizontal;
    // Marked only where slabs carry: a level of lifts, or of neither, spends
    // nothing on it.
    if (horizontal)
        CarriedSideways.resize(Pass.Pieces.size());
    else
        Leaves.resize(Pass.Pieces.size());
    FindRiders(platform, kind.AffectedFieldHeight, horizontal ? 0.0f : RiseOf(body), body.Velocity.y);

    // The platform passes through the level's fixed boxes, but not through
    // the bodies beside what it carries, and on its way up not beyond where
    // all it carries fits.
    OrderRiders(planned);
    float fraction = FreeFraction(platform, planned, Blockers::Bodies);
    if (!horizontal && planned.y > 0.0f)
        fraction = std::min(fraction, RiseRidersAllow(platform, planned.y * fraction) / planned.y);
    const Vector move = planned * fraction;
    Pass.Pieces[platform].Place->Position += move;
    Pass.UpdateEdges(platform);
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

void PlatformCarry::FindRiders(int platform, float field, float rise, float speed)
{
    // Riders are chosen where the platform stood. A body rising faster than
    // a lift, and faster than at rest, is leaving it: the lift only pushes it
    // out of its way.
    const float leaving = std::max(speed, 0.0f);
    Riders.clear();
    Above.clear();
    for (const auto& body : Pass.Bodies)
    {
        if (body.Piece < 0)
            continue;
        if (!CarryingSideways)
            Leaves[body.Piece] = body.Body && body.Body->Velocity.y > leaving;
        if (!StandsWithinField(Pass.Edges[platform], field, Pass.Edges[body.Piece], rise))
            continue;
        if (CarryingSideways && (CarriedSideways[body.Piece] || HeldHigher(platform, body.Piece)))
            continue;
        const int rider = AddRider(body.Piece, true);
        if (!CarryingSideways)
            Riders[rider].Gap = SeatGap(body.Body);
    }
    // Whatever stands on a member rides too, and so on up the stack, each
    // member once however many it stands on. One stands on another only
    // with its bottom higher, so that no two stand on each other. Going
    // sideways only what touches a member goes along; up, what lies clear
    // above within reach is pushed ahead of it.
    for (int carrier = 0; carrier < static_cast<int>(Riders.size()); ++carrier)
    {
        const int under = Riders[carrier].Piece;
        Riders[carrier].AboveBegin = static_cast<int>(Above.size());
        if (Pass.Pieces[under].Collider->ResolveCollisions)
        {
            const Box& top = Pass.Edges[under];
            Pass.FindCandidates(Box{top.Left, top.Right, top.Top - field, top.Top + field + rise}, -1);
            for (const int other : Pass.Candidates)
            {
                const Box& edges = Pass.Edges[other];
                if (!(edges.Bottom > top.Bottom && StandsOn(top, field, edges, rise) && IsBody(other)))
                    continue;
                if (CarryingSideways && (CarriedSideways[other] || IsClear(top.Top, edges)))
                    continue;
                Above.push_back(MemberOf[other] >= 0 ? MemberOf[other] : AddRider(other, false));
            }
        }
        Riders[carrier].AboveEnd = static_cast<int>(Above.size());
    }
}

bool PlatformCarry::HeldHigher(int platform, int body)
{
    const Box& edges = Pass.Edges[body];
    const float top = Pass.Edges[platform].Top;
    Pass.FindCandidates(Box{edges.Left, edges.Right, top, edges.Top}, -1);
    for (const int other : Pass.Candidates)
    {
        // Only a platform the body stands on, not one cutting into it.
        const Box& under = Pass.Edges[other];
        if (other == platform || !(under.Top > top) || edges.Bottom < under.Top - Hair ||
            !Pass.Pieces[other].Owner->HasComponent(ComponentTypes::MovingPlatform))
            continue;
        const float field = Pass.Pieces[other].Owner->GetComponent<Components::MovingPlatform>(true)->AffectedFieldHeight;
        if (StandsOn(under, field, edges, 0.0f))
            return true;
    }
    return false;
}

bool PlatformCarry::IsClear(float top, const Box& body)
{
    return body.Bottom > top + Clearance + Hair;
}

float PlatformCarry::SeatGap(const Components::Physics* rider)
{
    if (!rider)
        return Clearance;
    // How far the rider's own move takes it down this frame.
    const float dt = rider->GetVelocityDt();
    const float fall = -(rider->Velocity.y + rider->Acceleration.y * dt) * dt;
    return fall > 0.0f ? std::min(Clearance, fall * 0.5f) : Clearance;
}

int PlatformCarry::AddRider(int piece, bool onPlatform)
{
    Riders.push_back(Rider{piece, onPlatform, !CarryingSideways && Leaves[piece]});
    MemberOf[piece] = static_cast<int>(Riders.size() - 1);
    return MemberOf[piece];
}

void PlatformCarry::OrderRiders(const Vector& way)
{
    // Each member after all it stands on (their count is what it waits for).
    for (const int above : Above)
        ++Riders[above].Waiting;
    for (Rider& rider : Riders)
        rider.Lead = Lead(Pass.Edges[rider.Piece], way);
    // Below lists, for each member, what it stands on.
    int begin = 0;
    for (Rider& rider : Riders)
    {
        rider.BelowBegin = rider.BelowEnd = begin;
        begin += rider.Waiting;
    }
    Below.resize(Above.size());
    // Of the members free to go, the one furthest along the way goes first,
    // out of the way of those behind it, whatever their depth in the stack.
    const auto behind = [this](int a, int b) {
        return Riders[a].Lead < Riders[b].Lead || (Riders[a].Lead == Riders[b].Lead && a > b);
    };
    Ready.clear();
    for (int index = 0; index < static_cast<int>(Riders.size()); ++index)
    {
        if (Riders[index].Waiting == 0)
            Ready.push_back(index);
        for (int edge = Riders[index].AboveBegin; edge < Riders[index].AboveEnd; ++edge)
            Below[Riders[Above[edge]].BelowEnd++] = index;
    }
    std::make_heap(Ready.begin(), Ready.end(), behind);
    Order.clear();
    while (!Ready.empty())
    {
        std::pop_heap(Ready.begin(), Ready.end(), behind);
        const int next = Ready.back();
        Ready.pop_back();
        Order.push_back(next);
        for (int edge = Riders[next].AboveBegin; edge < Riders[next].AboveEnd; ++edge)
        {
            if (--Riders[Above[edge]].Waiting == 0)
            {
                Ready.push_back(Above[edge]);
                std::push_heap(Ready.begin(), Ready.end(), behind);
            }
        }
    }
}

bool PlatformCarry::IsBody(int index) const
{
    const Entity& owner = *Pass.Pieces[index].Owner;
    return owner.HasComponent(ComponentTypes::Physics) && !owner.HasComponent(ComponentTypes::MovingPlatform);
}

float PlatformCarry::SeatOf(int platform, int rider, float gap) const
{
    // The Transforms' places, without the boxes' offsets: with none, the
    // rider's box lies gap above the platform's, mirrored or not.
    return Pass.Pieces[platform].Place->Position.y + std::fabs(Pass.Pieces[platform].Collider->GetScaledHalfHeight()) +
           std::fabs(Pass.Pieces[rider].Collider->GetScaledHalfHeight()) + gap;
}

bool PlatformCarry::OnlyPushed(float holderTop, const Rider& above) const
{
    return above.Leaving || IsClear(holderTop, Pass.Edges[above.Piece]);
}

float PlatformCarry::PushFrom(int holder, int index) const
{
    // A thousandth above what it lies on, as a rider is seated.
    return Pass.Edges[holder].Top + Clearance - Pass.Edges[index].Bottom;
}

float PlatformCarry::RiseRidersAllow(int platform, float rise)
{
    // How far each member climbs to its seat on the platform as it stands,
    // or with the highest of what it stands on (less the room between them
    // when it lies clear of that one, or leaves it): with the platform risen
    // all the way, it climbs rise further.
    for (Rider& rider : Riders)
        rider.Climb = rider.OnPlatform ? SeatOf(platform, rider.Piece, rider.Gap) - Pass.Pieces[rider.Piece].Place->Position.y
                                       : -Never;
    float allowed = rise;
    for (const int index : Order)
    {
        const Rider& rider = Riders[index];
        const Box& top = Pass.Edges[rider.Piece];
        for (int edge = rider.AboveBegin; edge < rider.AboveEnd; ++edge)
        {
            Rider& above = Riders[Above[edge]];
            const float room = OnlyPushed(top.Top, above)
                                   ? Pass.Edges[above.Piece].Bottom - top.Top - Clearance
                                   : 0.0f;
            above.Climb = std::max(above.Climb, rider.Climb - room);
        }
        const float climb = rider.Climb + rise;
        if (!(climb > 0.0f))
            continue;
        const float blocked = climb * (1.0f - FreeFraction(rider.Piece, Vector(0.0f, climb), Blockers::Solids));
        allowed = std::min(allowed, rise - blocked);
    }
    return std::max(allowed, 0.0f);
}

void PlatformCarry::CarryRiders(int platform, const Vector& move, bool horizontal)
{
    // What a member stands on offers it a move: a slab its own, a lift a
    // seat on its top, a member as far as it went. Going sideways it takes
    // the offer of the highest it stands on; up or down, the one that holds
    // it highest. What leaves a lift, or lies clear above a member, is only
    // pushed up out of the way, never pulled down.
    const float platformTop = Pass.Edges[platform].Top;
    for (Rider& rider : Riders)
    {
        rider.HolderTop = rider.OnPlatform ? platformTop : -Never;
        if (horizontal)
            rider.Move = rider.OnPlatform ? move : Vector();
        else if (!rider.OnPlatform)
            rider.Move = Vector(0.0f, -Never);
        else
        {
            const float seat = SeatOf(platform, rider.Piece, rider.Gap) - Pass.Pieces[rider.Piece].Place->Position.y;
            rider.Move = Vector(0.0f, rider.Leaving ? std::max(seat, 0.0f) : seat);
        }
    }
    // Each member goes after everything it stands on has gone as far as it
    // could.
    for (const int index : Order)
    {
        Rider& rider = Riders[index];
        Point& position = Pass.Pieces[rider.Piece].Place->Position;
        const Point from = position;
        const float topBefore = Pass.Edges[rider.Piece].Top;
        for (int edge = rider.BelowBegin; edge < rider.BelowEnd; ++edge)
            Riders[Below[edge]].Beneath = index;
        // Nothing it lies clear above came up to it.
        if (rider.Move.y == -Never)
            rider.Move.y = 0.0f;
        MoveToward(rider.Piece, from + rider.Move);
        rider.Move = position - from;
        rider.Settled = true;
        const float top = Pass.Edges[rider.Piece].Top;
        for (int edge = rider.AboveBegin; edge < rider.AboveEnd; ++edge)
        {
            Rider& above = Riders[Above[edge]];
            if (horizontal)
            {
                if (top > above.HolderTop)
                {
                    above.HolderTop = top;
                    above.Move = rider.Move;
                }
            }
            else if (OnlyPushed(topBefore, above))
            {
                // Only a push counts: what lies clear above a member is held
                // by something else, or falls by itself.
                if (const float push = PushFrom(rider.Piece, above.Piece); push > above.Move.y && push > 0.0f)
                    above.Move.y = push;
            }
            else if (rider.Move.y > above.Move.y)
                above.Move = rider.Move;
        }
    }
}

void PlatformCarry::MoveToward(int index, const Point& target)
{
    Point& position = Pass.Pieces[index].Place->Position;
    const float fraction = FreeFraction(index, target - position, Blockers::Solids);
    position = fraction == 1.0f ? target : position + (target - position) * fraction;
    Pass.UpdateEdges(index);
}

float PlatformCarry::FreeFraction(int index, const Vector& move, Blockers blockers)
{
    if (move.x == 0.0f && move.y == 0.0f)
        return 1.0f;
    const Box& from = Pass.Edges[index];
    // Boxes that touch may overlap by a rounding's worth. Measured with the
    // box a hair smaller, such a box still stops a move into it but not one
    // away from it.
    const Box inner = from.Shrunk(Hair);
    const float length = move.Magnitude();
    float first = Never;
    const Box swept = Stretched(from, move);
    Pass.FindCandidates(swept, -1);
    for (const int other : Pass.Candidates)
    {
        // Only a box the way meets can stop the move.
        const Box& edges = Pass.Edges[other];
        if (!swept.Meets(edges) || !Blocks(index, other, blockers))
            continue;
        // Another platform holds what it carries from above only, as it
        // holds every body.
        if (Pass.Pieces[other].Owner->HasComponent(ComponentTypes::MovingPlatform) && inner.Bottom < edges.Top)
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

bool PlatformCarry::Blocks(int index, int other, Blockers blockers) const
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
    return Pass.Pieces[other].Collider->ResolveCollisions && (blockers == Blockers::Solids || IsBody(other));
}

}
