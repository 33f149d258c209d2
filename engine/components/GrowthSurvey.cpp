#include "engine/components/GrowthSurvey.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/State.h"
#include "engine/math/Point.h"

namespace VantorEngine::Components
{
namespace
{
using Box = Collision::Box;

// How far from a solid box the growth leaves what it moves, as a body the
// collision pass stops lies just clear of what stopped it.
constexpr float Clearance = Collision::Clearance;
// How far below a box's top a body's bottom may lie and still count as on
// it: a body resting there lies a sliver above or below.
constexpr float RestingReach = 0.01f;
// How far boxes set side by side may overlap by rounding and still count as
// touching: far below a pixel.
constexpr float Touching = 0.0001f;
// How many bodies a lift walks through, whatever their places across, before
// it asks the columns for those over it instead: a column of crates never
// gets that far, a row of crates over a row does.
constexpr std::ptrdiff_t MostWalked = 32;

bool OverlapInY(const Box& a, const Box& b)
{
    return a.Bottom < b.Top && b.Bottom < a.Top;
}

bool OverlapInX(const Box& a, const Box& b)
{
    return a.Left < b.Right && b.Left < a.Right;
}

bool LeftOf(const Box& a, const Box& b)
{
    return a.Right <= b.Left + Touching;
}

Box Raised(Box box, float rise)
{
    box.Bottom += rise;
    box.Top += rise;
    return box;
}

Box MovedAcross(Box box, float shift)
{
    box.Left += shift;
    box.Right += shift;
    return box;
}

// Every box a box passes through on its way from a to b, when each of its
// edges moves one way only.
Box Hull(const Box& a, const Box& b)
{
    return Box{std::min(a.Left, b.Left), std::max(a.Right, b.Right), std::min(a.Bottom, b.Bottom),
               std::max(a.Top, b.Top)};
}
}

void GrowthSurvey::Survey(State& state, const Entity& owner, const Box& before)
{
    Before = before;
    Floors.clear();
    Solids.clear();
    LeftSides.clear();
    RightSides.clear();
    Above.clear();
    Beside.clear();
    ColumnsFiled = false;
    for (Entity* other : state.GetEntities())
    {
        // Found by their type bits: the survey walks the whole level.
        const auto* box = other->GetComponentByType<Collision>(ComponentTypes::Collision);
        auto* place = other->GetComponentByType<Transform>(ComponentTypes::Transform);
        if (other == &owner || !box || !box->ResolveCollisions || !place)
            continue;
        const Box edges = box->EdgesAt(place->Position, Point(place->ScaleX, place->ScaleY));
        // A box with no place to speak of blocks and carries nothing.
        if (!(edges.Left <= edges.Right && edges.Bottom <= edges.Top))
            continue;
        const bool body =
            other->HasComponent(ComponentTypes::Physics) && !other->HasComponent(ComponentTypes::MovingPlatform);
        const bool beside = LeftOf(edges, before) || LeftOf(before, edges);
        if (edges.Top <= before.Bottom + Touching)
            Floors.push_back(edges);
        else if (body && edges.Bottom >= before.Top - RestingReach)
            Above.push_back(Body{edges, place, 0.0f, 0.0f});
        else if (body && beside && other->HasComponent(ComponentTypes::CharacterController))
            Beside.push_back(Body{edges, place, 0.0f, 0.0f});
        else
        {
            // A body cutting into the box already, or under its edge, stands
            // firm, as every other solid box does.
            Solids.push_back(edges);
            if (LeftOf(edges, before))
                LeftSides.push_back(edges);
            else if (LeftOf(before, edges))
                RightSides.push_back(edges);
        }
    }
    // Lowest first, so that lifts pass upwards in one sweep.
    std::sort(Above.begin(), Above.end(), [](const Body& a, const Body& b) { return a.Edges.Bottom < b.Edges.Bottom; });
    for (Body& body : Above)
        body.Room = RoomAbove(body.Edges);
    // A character shoved as far as it can go stops the growth on its side
    // as a wall there would.
    for (Body& character : Beside)
    {
        character.Room = RoomBeside(character.Edges);
        if (LeftOf(character.Edges, before))
            LeftSides.push_back(MovedAcross(character.Edges, -character.Room));
        else
            RightSides.push_back(MovedAcross(character.Edges, character.Room));
    }
}

Box GrowthSurvey::Placed(const Box& grown) const
{
    // Moved off a wall, the box may come over higher ground.
    return RaisedOntoFloors(MovedOffSides(RaisedOntoFloors(grown)));
}

bool GrowthSurvey::Fits(const Box& placed)
{
    // What the box lay in already by rounding, it may leave or slide along,
    // but never enter deeper.
    const Box swept = Hull(Before, placed);
    const auto entered = [&](const Box& solid) {
        return swept.CutsInto(solid) && swept.Depth(solid) > std::max(Before.Depth(solid), 0.0f);
    };
    if (std::any_of(Solids.begin(), Solids.end(), entered))
        return false;
    FindLifts(placed);
    for (Body& character : Beside)
        character.Move = ShoveOf(character.Edges, placed);
    const auto blocked = [](const Body& body) { return std::fabs(body.Move) > body.Room; };
    return std::none_of(Above.begin(), Above.end(), blocked) && std::none_of(Beside.begin(), Beside.end(), blocked);
}

void GrowthSurvey::Push(const Box& placed)
{
    FindLifts(placed);
    for (const Body& body : Above)
        body.Place->Position.y += body.Move;
    for (const Body& character : Beside)
        character.Place->Position.x += ShoveOf(character.Edges, placed);
}

Box GrowthSurvey::RaisedOntoFloors(const Box& box) const
{
    float rise = 0.0f;
    for (const Box& floor : Floors)
    {
        if (box.CutsInto(floor))
            rise = std::max(rise, floor.Top + Clearance - box.Bottom);
    }
    return Raised(box, rise);
}

Box GrowthSurvey::MovedOffSides(const Box& box) const
{
    float right = 0.0f;
    float left = 0.0f;
    for (const Box& side : LeftSides)
    {
        if (OverlapInY(box, side) && box.Left < side.Right)
            right = std::max(right, side.Right + Clearance - box.Left);
    }
    for (const Box& side : RightSides)
    {
        if (OverlapInY(box, side) && side.Left < box.Right)
            left = std::max(left, box.Right - (side.Left - Clearance));
    }
    // Walls on both sides hold it where it is: the fit test refuses it.
    if (right > 0.0f && left > 0.0f)
        return box;
    return MovedAcross(box, right - left);
}

float GrowthSurvey::RoomBeside(const Box& edges) const
{
    const bool toLeft = LeftOf(edges, Before);
    float room = std::numeric_limits<float>::infinity();
    const auto narrow = [&](const Box& other) {
        if (!OverlapInY(edges, other))
            return;
        if (toLeft && other.Left < edges.Right)
            room = std::min(room, edges.Left - Clearance - other.Right);
        else if (!toLeft && edges.Left < other.Right)
            room = std::min(room, other.Left - Clearance - edges.Right);
    };
    for (const auto* boxes : {&Floors, &Solids})
        std::for_each(boxes->begin(), boxes->end(), narrow);
    for (const auto* bodies : {&Above, &Beside})
    {
        for (const Body& other : *bodies)
        {
            if (&other.Edges != &edges)
                narrow(other.Edges);
        }
    }
    return std::max(room, 0.0f);
}

float GrowthSurvey::RoomAbove(const Box& edges) const
{
    float room = std::numeric_limits<float>::infinity();
    const auto narrow = [&](const Box& other) {
        if (OverlapInX(edges, other) && edges.Bottom < other.Top)
            room = std::min(room, other.Bottom - Clearance - edges.Top);
    };
    std::for_each(Solids.begin(), Solids.end(), narrow);
    for (const Body& character : Beside)
        narrow(character.Edges);
    return std::max(room, 0.0f);
}

void GrowthSurvey::FindLifts(const Box& placed)
{
    for (Body& body : Above)
        body.Move = 0.0f;
    // The box sweeps through all of its hull on the way.
    const Box swept = Hull(Before, placed);
    LiftFrom(swept.Left, swept.Right, Before.Top, placed.Top - Before.Top, 0);
    if (Above.empty())
        return;
    // Lifts change only the bodies' moves, never the list: it is read once.
    // A body whose top lies above every bottom has nothing on it.
    const Body* const bodies = Above.data();
    const std::size_t count = Above.size();
    const float highestBottom = bodies[count - 1].Edges.Bottom;
    for (std::size_t index = 0; index < count; ++index)
    {
        const Body& body = bodies[index];
        if (body.Move > 0.0f && !(body.Edges.Top - RestingReach > highestBottom))
            LiftFrom(body.Edges.Left, body.Edges.Right, body.Edges.Top, body.Move, index + 1);
    }
}

void GrowthSurvey::LiftFrom(float left, float right, float top, float rise, std::size_t first)
{
    // Only bodies whose bottoms lie between just under the old top and just
    // over the new one can be reached. The first of them is mostly the body
    // right after the lifter, as lifts pass up a column; else a binary search
    // finds it.
    const float lowest = top - RestingReach;
    const auto below = [](const Body& body, float bottom) { return body.Edges.Bottom < bottom; };
    auto begin = Above.begin() + static_cast<std::ptrdiff_t>(first);
    if (begin != Above.end() && below(*begin, lowest))
        begin = std::lower_bound(begin + 1, Above.end(), lowest, below);
    const float newTop = top + rise;
    const float highest = newTop + Clearance;
    // Most bands hold a few bodies, walked whole.
    const auto walked = Above.end() - begin > MostWalked ? begin + MostWalked : Above.end();
    for (auto body = begin; body != walked; ++body)
    {
        if (!(body->Edges.Bottom < highest))
            return;
        Lift(*body, left, right, top, newTop);
    }
    if (walked != Above.end())
        LiftRestOfBand(left, right, top, newTop, static_cast<std::size_t>(walked - Above.begin()));
}

void GrowthSurvey::LiftRestOfBand(float left, float right, float top, float newTop, std::size_t first)
{
    // A long band, a row of bodies over a row, is searched by columns: only
    // the bodies about the width that rises.
    const float lowest = top - RestingReach;
    const float highest = newTop + Clearance;
    if (!ColumnsFiled)
    {
        AboveEdges.clear();
        for (const Body& body : Above)
            AboveEdges.push_back(body.Edges);
        AboveColumns.Reset(AboveEdges);
        ColumnsFiled = true;
    }
    if (AboveColumns.Find(left, right, lowest, highest, first, Reached))
    {
        for (const std::size_t index : Reached)
            Lift(Above[index], left, right, top, newTop);
        return;
    }
    for (auto body = Above.begin() + static_cast<std::ptrdiff_t>(first);
         body != Above.end() && body->Edges.Bottom < highest; ++body)
        Lift(*body, left, right, top, newTop);
}

void GrowthSurvey::Lift(Body& body, float left, float right, float top, float newTop)
{
    if (body.Edges.Right <= left || right <= body.Edges.Left)
        return;
    // A body resting on the box keeps its sliver of a gap; one further up is
    // reached only when the top comes within that sliver.
    const float gap = std::clamp(body.Edges.Bottom - top, 0.0f, Clearance);
    body.Move = std::max(body.Move, newTop + gap - body.Edges.Bottom);
}

float GrowthSurvey::ShoveOf(const Box& character, const Box& placed) const
{
    if (!character.CutsInto(placed))
        return 0.0f;
    if (LeftOf(character, Before))
        return placed.Left - Clearance - character.Right;
    return placed.Right + Clearance - character.Left;
}
}
