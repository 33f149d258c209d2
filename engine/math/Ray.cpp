/*
 * Casts a segment against box edges and keeps the outcome in the ray itself. A test reads Scale as
 * the segment's present length, and an accepted hit writes the shorter length back, so the outcome
 * of one test shapes the next until ResetScale restores the full length. The list walks differ in
 * when they reset: the first-collision searches let hits shorten the ray from box to box, while
 * the others measure each box at full length.
 */
#include "engine/math/Ray.h"

#include <algorithm>
#include <cmath>

#include "engine/components/Collision.h"
#include "engine/components/Transform.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Entity.h"

namespace VantorEngine
{
namespace
{
constexpr float NoLength = 99999.0f;
// Crossing fractions never exceed 1, so any real crossing beats this start value, and the final
// test for less than 2 rejects it when nothing was crossed.
constexpr float NoHit = 9999.0f;
// Hits nearer than this are the ray's own start inside a box.
constexpr float NearestHit = 0.001f;
}

Ray::Ray(Point start, Vector direction, float length, unsigned maxHits)
    : Start(start), Direction(direction), Length(length), Scale(length), MaxHits(maxHits)
{
    // A zero direction becomes NaN here, which IsFinite later turns into a miss.
    Direction.Normalize();
}

void Ray::ResetScale()
{
    Scale = Length;
}

Point Ray::GetStart() const
{
    return Start;
}

Vector Ray::GetScaledVector() const
{
    // A Scale of exactly 0 counts as a length, so a ray that started inside a box ends at its own
    // start instead of falling back to Length.
    const float length = Scale >= 0.0f ? Scale : (Length >= 0.0f ? Length : NoLength);
    return Direction * length;
}

Point Ray::GetEnd() const
{
    return Start + GetScaledVector();
}

Vector Ray::GetLastNormal() const
{
    return LastNormal;
}

std::uint8_t Ray::GetLastSide() const
{
    return LastSide;
}

float Ray::GetLastScale() const
{
    return LastScale;
}

// Gives the fractions of the present segment at which it enters and leaves the line's negative
// side; Enter above Exit marks a segment wholly outside. With signed distances 3 at the start and
// -1 at the end, t is 3 / 4, so the result is {0.75, 1}.
LineIntersection Ray::IntersectLine(const Line& line) const
{
    const float d0 = line.SignedDistance(Start);
    const float d1 = line.SignedDistance(Start + Direction * Scale);
    if (d0 < 0.0f && d1 < 0.0f)
        return {0.0f, 1.0f};
    if (d0 > 0.0f && d1 > 0.0f)
        return {1.0f, 0.0f};
    const float t = d0 / (d0 - d1);
    if (d0 > 0.0f && d1 <= 0.0f)
        return {t, 1.0f};
    return {0.0f, t};
}

bool Ray::IsCollidingWithEntity(Entity* entity)
{
    const std::optional<RayTarget> target = RayTarget::Of(*entity, Start);
    return target && IsCollidingWithTarget(*target);
}

bool Ray::IsCollidingWithTarget(const RayTarget& target)
{
    if (!IsFinite())
        return false;
    const auto& edges = target.Edges;
    // Strictly negative for all four edges, so a start lying exactly on an edge is not inside.
    const bool startsInside = std::all_of(edges.begin(), edges.end(), [this](const RayTarget::Edge& e) {
        return e.Boundary.SignedDistance(Start) < 0.0f;
    });
    if (startsInside)
    {
        // Only the length changes here; LastNormal, LastSide and LastScale keep the values of the
        // previous edge hit.
        Scale = 0.0f;
        return true;
    }

    float best = NoHit;
    Vector normal;
    std::uint8_t side = 2;
    for (const RayTarget::Edge& e : edges)
    {
        const LineIntersection crossing = IntersectLine(e.Boundary);
        // Only edges facing the start can be entered, and >= lets the earlier edge win when two
        // are crossed at the same fraction, as at a corner.
        if (!crossing.IsHit() || e.Boundary.SignedDistance(Start) <= 0.0f || crossing.Enter >= best)
            continue;
        // The line is endless, so the crossing must also lie between the edge's two ends.
        const Point at = Start + Direction * (Scale * crossing.Enter);
        if (!Point::InBetween(e.From, e.To, at))
            continue;
        best = crossing.Enter;
        normal = e.Boundary.Normal;
        side = e.Side;
    }

    // The last condition demands a real shortening: a box touched exactly at the ray's end is no
    // hit.
    if (!(best > 0.0f && best < 2.0f && best * Scale < Scale))
        return false;
    // The fraction is relative to the length before this hit: with Scale 100 and best 0.25 the ray
    // becomes 25 long and LastScale holds 0.25, not a distance.
    Scale = best * Scale;
    LastNormal = normal;
    LastSide = side;
    LastScale = best;
    return true;
}

bool Ray::IsColliding(Entity* entity)
{
    return entity->HasComponent(ComponentTypes::Collision) && IsCollidingWithEntity(entity);
}

Entity* Ray::GetFirstCollision(const std::vector<Entity*>& entities, Entity* ignore)
{
    float shortest = GetScaledVector().Magnitude();
    Entity* nearest = nullptr;
    for (Entity* entity : entities)
    {
        // No reset between entities: each is tested against the ray as shortened so far.
        if (entity == ignore || !IsColliding(entity))
            continue;
        const float distance = GetScaledVector().Magnitude();
        if (distance < shortest)
        {
            nearest = entity;
            shortest = distance;
        }
    }
    return nearest;
}

std::vector<RayHit> Ray::CheckCollisions(const std::vector<Entity*>& entities, Entity* ignore)
{
    std::vector<RayHit> hits;
    for (Entity* entity : entities)
    {
        if (entity == ignore)
            continue;
        if (IsColliding(entity))
        {
            // Distance and end point must be taken before the reset below, while the ray is still
            // shrunk to this hit.
            const float distance = GetScaledVector().Magnitude();
            if (distance > NearestHit)
                hits.push_back({distance, entity, GetEnd()});
        }
        ResetScale();
    }
    std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) { return a.Distance < b.Distance; });
    if (MaxHits < hits.size())
        hits.resize(MaxHits);
    return hits;
}

bool Ray::FindNearestHit(const std::vector<RayTarget>& targets, RayHit& nearest)
{
    bool found = false;
    for (const RayTarget& target : targets)
        if (!TryNearer(target, nearest, found))
            break;
    return found;
}

bool Ray::FindNearestHit(const std::vector<RayTarget>& targets, const RayTargetSectors& sectors, RayHit& nearest)
{
    bool found = false;
    // Each sector keeps the order of the target list, so the early stop works here too.
    for (const int index : sectors.Along(Direction))
        if (!TryNearer(targets[index], nearest, found))
            break;
    return found;
}

Entity* Ray::FindFirstCollision(const std::vector<RayTarget>& targets, const RayTargetSectors& sectors)
{
    float reach = 0.0f;
    return FindFirstCollision(targets, sectors, reach);
}

Entity* Ray::FindFirstCollision(const std::vector<RayTarget>& targets, const RayTargetSectors& sectors, float& reach)
{
    // The plain walk's own steps, hits shortening the ray in list order:
    // whether a box is met by the shortened ray can turn on the rounding of
    // its length, far from the origin above all, so no other order gives the
    // same answer. A box beyond the present end cannot shorten the ray.
    float shortest = GetScaledVector().Magnitude();
    Entity* first = nullptr;
    for (const int index : sectors.Along(Direction))
    {
        const RayTarget& target = targets[index];
        float distance = 0.0f;
        if (target.NearestDistance > Scale || !Meets(target, distance) || distance >= shortest)
            continue;
        first = target.Owner;
        shortest = distance;
    }
    // Undoes the shortening of the walk; the distance found survives in shortest.
    ResetScale();
    reach = shortest;
    return first;
}

bool Ray::IsFinite() const
{
    return std::isfinite(Start.x) && std::isfinite(Start.y) && std::isfinite(Direction.x) &&
           std::isfinite(Direction.y) && std::isfinite(Length);
}

bool Ray::TryNearer(const RayTarget& target, RayHit& nearest, bool& found)
{
    // NearestDistance errs on the low side, so ending the search here loses no nearer hit.
    if (found && target.NearestDistance > nearest.Distance)
        return false;
    float distance = 0.0f;
    if (Meets(target, distance) && distance > NearestHit && (!found || distance < nearest.Distance))
    {
        nearest = {distance, target.Owner, GetEnd()};
        found = true;
    }
    ResetScale();
    return true;
}

bool Ray::Meets(const RayTarget& target, float& distance)
{
    // The cheap direction test goes first and spares most misses the edge tests.
    if (!target.MayBeHitAlong(Direction) || !IsCollidingWithTarget(target))
        return false;
    distance = GetScaledVector().Magnitude();
    return true;
}
}
