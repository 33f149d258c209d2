#include "engine/components/VisionCone.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/components/Occluder.h"
#include "engine/components/Transform.h"
#include "engine/core/EntitiesEvent.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/math/Line.h"
#include "engine/math/Ray.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
namespace
{
// The fan's rim is drawn through five points, a quarter of the opening apart.
constexpr int RimSteps = 4;
// The rays either side of each target, so sight slips past a corner.
constexpr float CornerHair = 0.00001f;

// The unit vector along direction, or nothing when it is zero or not finite.
// A direction whose square leaves the floats, (1e20, 0) or (1e-30, 0) say, is
// first divided by its larger part, so that it keeps its bearing.
std::optional<Vector> AxisAlong(Vector direction)
{
    const float larger = std::max(std::fabs(direction.x), std::fabs(direction.y));
    if (!(larger > 0.0f && std::isfinite(larger)))
        return std::nullopt;
    const float lengthSquared = direction.MagnitudeSquared();
    if (!(lengthSquared >= std::numeric_limits<float>::min() && std::isfinite(lengthSquared)))
        direction = Vector(direction.x / larger, direction.y / larger);
    direction.Normalize();
    return direction;
}

// A ray aimed at the apex itself (a box corner lying on it, or a rim too
// near to leave it in floats) has no direction to normalise: it comes out
// zero or not a number, and such a ray meets nothing.
bool HasDirection(const Ray& ray)
{
    return ray.Direction.MagnitudeSquared() > 0.5f;
}
}

VisionCone::VisionCone(Entity& owner, bool active, bool visible, bool drawOutlines, const Vector& offset,
                       float radius, const Vector& direction, float angle, const VantorEngine::Color& indicatorColor)
    : Component(owner, ComponentTypes::Transform), Active(active), Visible(visible), DrawOutlines(drawOutlines),
      Offset(offset), Radius(radius), Direction(direction), Angle(angle), IndicatorColor(indicatorColor),
      Seen("EntitiesSeen")
{
}

void VisionCone::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("VisionCone");
    fields.WriteULongLong("Type", GetType());
    fields.WriteBool("Active", Active);
    fields.WriteBool("Visible", Visible);
    fields.WriteBool("DrawOutlines", DrawOutlines);
    fields.WriteVec("Offset", Offset);
    fields.WriteFloat("Radius", Radius);
    fields.WriteVec("Direction", Direction);
    fields.WriteFloat("Angle", Angle);
    IndicatorColor.SerializeUnder(fields, "IndicatorColor");
    serializer.Append(fields, "VisionCone");
}

void VisionCone::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("VisionCone");
    fields.ReadBool("Active", Active);
    fields.ReadBool("Visible", Visible);
    fields.ReadBool("DrawOutlines", DrawOutlines);
    fields.ReadVec("Offset", Offset);
    fields.ReadFloat("Radius", Radius);
    fields.ReadVec("Direction", Direction);
    fields.ReadFloat("Angle", Angle);
    IndicatorColor.DeserializeUnder(fields, "IndicatorColor");
}

ComponentType VisionCone::GetType() const
{
    return ComponentTypes::VisionCone;
}

void VisionCone::Update()
{
    Cone.Clear();
    if (!Active)
        return;

    Seen.Entities.clear();
    // Without a finite reach or a direction the sector is empty: no fan, and
    // no rays that a zero or endless length would turn into NaNs.
    const std::optional<Vector> axis = AxisAlong(Direction);
    const auto* transform = Parent->GetComponent<Transform>();
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    // The fan reads the blockers even when nothing is looked for.
    SightBlockers.clear();
    if (Radius > 0.0f && std::isfinite(Radius) && axis)
    {
        const Point apex = transform ? transform->Position + Offset : Point(Offset);
        if (transform && state)
            FindSeen(*state, apex, *axis, Seen.Entities);
        BuildFan(apex, *axis);
    }
    GlobalEngine->GetEventDispatcher().DispatchToParent(&Seen, Parent);
}

const Mesh& VisionCone::GetMesh() const
{
    return Cone;
}

void VisionCone::BuildFan(const Point& apex, const Vector& axis)
{
    const Vector rimStart = Vector::Rotate(axis, -Angle / 2);
    Cone.AddVertex(Point(Offset), Point());
    for (int k = 0; k <= RimSteps; ++k)
    {
        const Vector along = Vector::Rotate(rimStart, static_cast<float>(k) * Angle / RimSteps);
        Cone.AddVertex(Point(Offset) + along * ReachAlong(apex, along), Point());
    }
    for (int k = 2; k <= RimSteps + 1; ++k)
        Cone.AddFace(IndexedFace(0, k - 1, k), IndicatorColor);
    for (int k = 1; k <= RimSteps + 1; ++k)
        Cone.AddEdge(k - 1, k, 0);
    Cone.AddEdge(RimSteps + 1, 0, 0);
}

float VisionCone::ReachAlong(const Point& apex, const Vector& along)
{
    Ray ray(apex, along, Radius, 1);
    for (const int blocker : SightBlockers)
        ray.IsCollidingWithTarget(Boxes[blocker]);
    return ray.GetScaledVector().Magnitude();
}

void VisionCone::FindSeen(State& state, const Point& apex, const Vector& axis, std::vector<EntityID>& seen)
{
    state.GetEntitiesInCone(apex, Radius, axis, Angle, Candidates);
    Candidates.erase(std::remove(Candidates.begin(), Candidates.end(), Parent), Candidates.end());
    Boxes.clear();
    for (Entity* candidate : Candidates)
        if (std::optional<RayTarget> box = RayTarget::Of(*candidate, apex))
        {
            const auto* occluder = candidate->GetComponent<Occluder>();
            if (occluder && occluder->BlocksVision)
                SightBlockers.push_back(static_cast<int>(Boxes.size()));
            Boxes.push_back(*box);
        }
    CollectAimPoints(apex, axis);
    BoxSectors.Build(Boxes, apex);

    for (const Point& aim : AimPoints)
    {
        const Vector towards = aim - apex;
        for (const float turn : {-CornerHair, 0.0f, CornerHair})
        {
            Ray ray(apex, Vector::Rotate(towards, turn), Radius, 1);
            if (!HasDirection(ray))
                continue;
            const Entity* hit = ray.FindFirstCollision(Boxes, BoxSectors);
            if (hit && std::find(seen.begin(), seen.end(), hit->GetID()) == seen.end())
                seen.push_back(hit->GetID());
        }
    }
}

void VisionCone::CollectAimPoints(const Point& apex, const Vector& axis)
{
    const Point minusEdge = apex + Vector::Rotate(axis, -Angle / 2) * Radius;
    const Point plusEdge = apex + Vector::Rotate(axis, Angle / 2) * Radius;
    const Point ahead = apex + axis * Radius;
    // The sector's two sides, each with its inside towards the axis. Corners
    // must lie inside both, whatever the opening.
    const Line minusSide(apex, minusEdge, ahead);
    const Line plusSide(apex, plusEdge, ahead);
    const float radiusSquared = Radius * Radius;

    AimPoints.clear();
    AimPoints.push_back(minusEdge);
    AimPoints.push_back(plusEdge);
    // The boxes are in the candidates' order; their top and bottom edges run
    // from the left corners to the right ones.
    for (const RayTarget& box : Boxes)
    {
        const auto& [top, left, right, bottom] = box.Edges;
        for (const Point& corner : {top.From, top.To, bottom.To, bottom.From})
        {
            if (minusSide.SignedDistance(corner) < 0.0f && plusSide.SignedDistance(corner) < 0.0f &&
                Point::DistanceSquared(corner, apex) < radiusSquared)
                AimPoints.push_back(corner);
        }
    }
}
}
