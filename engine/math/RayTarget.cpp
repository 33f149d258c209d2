#include "engine/math/RayTarget.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/components/Collision.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/math/Ray.h"

namespace VantorEngine
{
namespace
{
// Hits are accepted a hair past a box's corners and computed in floats over
// rays thousands of units long, and far from the origin every float is
// rounded by more: this margin, grown with the largest coordinate involved,
// keeps every bound conservative.
constexpr float Slack = 0.05f;
constexpr float SlackPerUnit = 16.0f * std::numeric_limits<float>::epsilon();

float SlackAround(const Point& centre, float width, float height, const Point& from)
{
    const float largest = std::max({std::fabs(centre.x) + width, std::fabs(centre.y) + height, std::fabs(from.x),
                                    std::fabs(from.y)});
    return Slack + largest * SlackPerUnit;
}

Point Midpoint(const Point& a, const Point& b)
{
    return Point((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f);
}

// Each edge faces away from the centre along its own axis. The normals are
// set rather than found from the centre: a box of no height has its centre
// on both long edges (and its short edges have no length), yet must block
// from both sides. A negative size turns the box inside out, and its normals
// with it.
std::array<RayTarget::Edge, 4> EdgesAround(const Point& centre, float halfWidth, float halfHeight)
{
    const Point topLeft(centre.x - halfWidth, centre.y + halfHeight);
    const Point topRight(centre.x + halfWidth, centre.y + halfHeight);
    const Point bottomRight(centre.x + halfWidth, centre.y - halfHeight);
    const Point bottomLeft(centre.x - halfWidth, centre.y - halfHeight);
    const float up = halfHeight < 0.0f ? -1.0f : 1.0f;
    const float right = halfWidth < 0.0f ? -1.0f : 1.0f;
    return {{
        {Line(Midpoint(topLeft, topRight), Vector(0.0f, up)), topLeft, topRight, 2},
        {Line(Midpoint(topLeft, bottomLeft), Vector(-right, 0.0f)), topLeft, bottomLeft, 0},
        {Line(Midpoint(topRight, bottomRight), Vector(right, 0.0f)), topRight, bottomRight, 1},
        {Line(Midpoint(bottomLeft, bottomRight), Vector(0.0f, -up)), bottomLeft, bottomRight, 3},
    }};
}
}

RayTarget::RayTarget(Entity* owner, const Point& centre, float halfWidth, float halfHeight, const Point& from)
    : Owner(owner), Centre(centre), Edges(EdgesAround(centre, halfWidth, halfHeight)), From(from)
{
    const float width = std::fabs(halfWidth);
    const float height = std::fabs(halfHeight);
    const float slack = SlackAround(centre, width, height, from);
    Reach = std::hypot(width, height) + slack;
    const float outsideX = std::max(std::fabs(from.x - centre.x) - width, 0.0f);
    const float outsideY = std::max(std::fabs(from.y - centre.y) - height, 0.0f);
    NearestDistance = std::hypot(outsideX, outsideY) - slack;
    Lower = Vector(centre.x - width - slack - from.x, centre.y - height - slack - from.y);
    Upper = Vector(centre.x + width + slack - from.x, centre.y + height + slack - from.y);
}

std::optional<RayTarget> RayTarget::Of(Entity& entity, const Point& from)
{
    const auto* box = entity.GetComponent<Components::Collision>();
    if (!box || !entity.GetComponent<Components::Transform>())
        return std::nullopt;
    const Point centre = box->GetPosition();
    const float halfWidth = box->GetScaledHalfWidth();
    const float halfHeight = box->GetScaledHalfHeight();
    // A box out of all measure has no edges a ray could cross.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(halfWidth) ||
        !std::isfinite(halfHeight))
        return std::nullopt;
    return RayTarget(&entity, centre, halfWidth, halfHeight, from);
}

bool RayTarget::MayBeHitAlong(const Vector& direction) const
{
    // First the circle around the box, which is cheap.
    const Vector toCentre = Centre - From;
    if (std::fabs(Ray::Cross2D(direction, toCentre)) > Reach || Vector::DotProduct(direction, toCentre) < -Reach)
        return false;
    // Then the grown box itself: the ray's line passes beside it when all its
    // corners lie on one side, and the box is behind the start when every
    // corner is.
    const Vector corners[4] = {Lower, Vector(Upper.x, Lower.y), Upper, Vector(Lower.x, Upper.y)};
    int left = 0;
    int right = 0;
    bool ahead = false;
    for (const Vector& corner : corners)
    {
        const float side = Ray::Cross2D(direction, corner);
        left += side > 0.0f ? 1 : 0;
        right += side < 0.0f ? 1 : 0;
        ahead = ahead || Vector::DotProduct(direction, corner) >= 0.0f;
    }
    return left < 4 && right < 4 && ahead;
}
}
