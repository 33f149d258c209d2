#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Line.h"
#include "engine/math/LineIntersection.h"
#include "engine/math/Point.h"
#include "engine/math/RayHit.h"
#include "engine/math/RayTarget.h"
#include "engine/math/RayTargetSectors.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
class Entity;

// A straight segment from Start along a unit Direction, cast against the
// collision boxes of entities (centred on the Transform plus the box offsets,
// never rotated). Each accepted hit shrinks Scale to its distance, so a run
// over many entities ends at the nearest one. A ray whose start, direction
// or length is not finite (a zero direction included) meets nothing.
class Ray
{
public:
    // direction is normalised here.
    Ray(Point start, Vector direction, float length, unsigned maxHits);

    void ResetScale();
    Point GetStart() const;
    // Direction times the current length, or the full length while Scale is
    // negative, or 99999 while both are.
    Vector GetScaledVector() const;
    Point GetEnd() const;
    Vector GetLastNormal() const;
    // 0 left, 1 right, 2 top, 3 bottom.
    std::uint8_t GetLastSide() const;
    float GetLastScale() const;

    LineIntersection IntersectLine(const Line& line) const;
    // Shrinks the ray on a hit; a start inside the box is a hit at 0.
    bool IsCollidingWithEntity(Entity* entity);
    bool IsCollidingWithTarget(const RayTarget& target);
    // False for entities without a collision box.
    bool IsColliding(Entity* entity);
    // The nearest entity met, earlier in the list on ties; leaves the ray at
    // that hit so GetEnd gives the point.
    Entity* GetFirstCollision(const std::vector<Entity*>& entities, Entity* ignore);
    // Every entity met farther than a hair, nearest first, at most MaxHits.
    // Expects a ray at full length and leaves it so.
    std::vector<RayHit> CheckCollisions(const std::vector<Entity*>& entities, Entity* ignore);
    // The hit CheckCollisions would put first, for targets prepared at this
    // ray's start and ordered by NearestDistance, without building the list:
    // the search stops at the first target lying beyond the best hit. False
    // when nothing is met farther than a hair. Expects a ray at full length
    // and leaves it so.
    bool FindNearestHit(const std::vector<RayTarget>& targets, RayHit& nearest);
    // The same hit, trying only the targets of the sector this ray points
    // into; sectors must be built from targets around this ray's start.
    bool FindNearestHit(const std::vector<RayTarget>& targets, const RayTargetSectors& sectors, RayHit& nearest);
    // The entity GetFirstCollision would return from the targets' owners,
    // for targets prepared at this ray's start in the order of the plain
    // walk's list and sorted into sectors: the same walk over the ray's
    // sector, passing by the boxes that lie beyond the ray's present end or
    // beside its line. Expects a ray at full length and leaves it so.
    Entity* FindFirstCollision(const std::vector<RayTarget>& targets, const RayTargetSectors& sectors);
    // The same, also giving how far along the ray that entity's box is met:
    // the ray's length when none is.
    Entity* FindFirstCollision(const std::vector<RayTarget>& targets, const RayTargetSectors& sectors, float& reach);

    static float Cross2D(Vector a, Vector b) { return a.x * b.y - a.y * b.x; }

    Point Start;
    Vector Direction;
    float Length;
    float Scale;
    unsigned MaxHits;
    Vector LastNormal;
    std::uint8_t LastSide = 2;
    float LastScale = 0.0f;

private:
    bool IsFinite() const;
    // Tries one target of a nearest-first search; false once the target lies
    // beyond the best hit, where the search ends.
    bool TryNearer(const RayTarget& target, RayHit& nearest, bool& found);
    // Whether the ray meets the target and how far along; a hit leaves the
    // ray shrunk to it.
    bool Meets(const RayTarget& target, float& distance);
};
}
