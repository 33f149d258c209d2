#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/math/Line.h"
#include "engine/math/Point.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
class Entity;

// One entity's collision box made ready for the rays cast from one point: its
// edges become half-planes once instead of once per ray, and how near the box
// comes to that point lets a search for the nearest hit stop at boxes that lie
// farther out than a hit already found. Refers to its owner, never owns it.
class RayTarget
{
public:
    struct Edge
    {
        Line Boundary;
        Point From;
        Point To;
        // 0 left, 1 right, 2 top, 3 bottom.
        std::uint8_t Side;
    };

    RayTarget(Entity* owner, const Point& centre, float halfWidth, float halfHeight, const Point& from);

    // The box the entity's Collision puts at its Transform (offsets applied,
    // never rotated); nothing when it lacks either or the box is not finite.
    static std::optional<RayTarget> Of(Entity& entity, const Point& from);

    // False only when no ray from the point along direction can hit the box:
    // it lies wholly to one side of the ray's line or behind its start, a
    // little generously.
    bool MayBeHitAlong(const Vector& direction) const;

    Entity* Owner;
    Point Centre;
    // In the order a ray tries them: on equal entries the earlier wins.
    std::array<Edge, 4> Edges;
    // How far from the centre a hit can lie, a little generously.
    float Reach;
    // How near a hit can lie to the point, a little generously.
    float NearestDistance;

private:
    Point From;
    // The box grown by the slack, its corners relative to From.
    Vector Lower;
    Vector Upper;
};
}
