#include "engine/components/VisionCone.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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
// How far beside a corner the fan's own rays pass, in world units: beyond
// the hair past its corners within which a box still counts as met, so the
// fan slips past the corner into the shadow's edge.
constexpr float FanHair = 0.002f;
// How much shorter than the way to a corner a ray aimed at it may end and
// still count as reaching it: rounding, relative and absolute.
constexpr float ReachSlack = 0.0001f;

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

// How far a unit direction turns from the axis, counter-clockwise, in
// (-pi, pi].
float TurnFrom(const Vector& axis, const Vector& direction)
{
    return std::atan2(axis.x * direction.y - axis.y * direction.x, axis.x * direction.x + axis.y * direction.y);
}

// Where the segment crosses the circle of the radius round the centre: none,
// one or two points, put into crossings.
int CrossCircle(const Point& from, const Point& to, const Point& centre, float radius, Point crossings[2])
{
    const Vector along = to - from;
    const Vector start = from - centre;
    const float a = along.MagnitudeSquared();
    const float b = 2.0f * (start.x * along.x + start.y * along.y);
    const float c = start.MagnitudeSquared() - radius * radius;
    const float discriminant = b * b - 4.0f * a * c;
    if (!(a > 0.0f) || !(discriminant >= 0.0f))
        return 0;
    int found = 0;
    const float root = std::sqrt(discriminant);
    for (const float t : {(-b - root) / (2.0f * a), (-b + root) / (2.0f * a)})
        if (t >= 0.0f && t <= 1.0f)
            crossings[found++] = from + along * t;
    return found;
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
    if (Radius > 0.0f && std::isfinite(Radius) && axis)
    {
        const auto* transform = Parent->GetComponent<Transform>();
        const Point apex = transform ? transform->Position + Offset : Point(Offset);
        FindBoxes(apex, *axis);
        CollectAimPoints(apex, *axis);
        BoxSectors.Build(Boxes, apex);
        Rim.clear();
        Look(apex, *axis);
        OutlineRim(apex, *axis);
        BuildFan();
    }
    GlobalEngine->GetEventDispatcher().DispatchToParent(&Seen, Parent);
}

const Mesh& VisionCone::GetMesh() const
{
    return Cone;
}

void VisionCone::FindBoxes(const Point& apex, const Vector& axis)
{
    Candidates.clear();
    Boxes.clear();
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    if (!state || !Parent->GetComponent<Transform>())
        return;
    state->GetEntitiesInCone(apex, Radius, axis, Angle, Candidates);
    Candidates.erase(std::remove(Candidates.begin(), Candidates.end(), Parent), Candidates.end());
    for (Entity* candidate : Candidates)
        if (std::optional<RayTarget> box = RayTarget::Of(*candidate, apex))
            Boxes.push_back(*box);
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

void VisionCone::Look(const Point& apex, const Vector& axis)
{
    for (std::size_t aim = 0; aim < AimPoints.size(); ++aim)
    {
        const Vector towards = AimPoints[aim] - apex;
        for (const float turn : {-CornerHair, 0.0f, CornerHair})
        {
            RayEnd end;
            if (!Cast(apex, Vector::Rotate(towards, turn), end))
                continue;
            if (end.Hit && std::find(Seen.Entities.begin(), Seen.Entities.end(), end.Hit->GetID()) == Seen.Entities.end())
                Seen.Entities.push_back(end.Hit->GetID());
            if (turn == 0.0f)
                OutlineAim(apex, axis, aim, end);
        }
    }
}

void VisionCone::OutlineAim(const Point& apex, const Vector& axis, std::size_t aim, const RayEnd& end)
{
    // The first two are the sector's far corners, which bound the fan.
    if (aim < 2)
    {
        AddToRim(axis, end);
        return;
    }
    // A corner that the ray aimed at it does not reach lies in a shadow (its
    // own box's, beyond the near corners, or another's) and bends no edge of
    // the fan.
    const float distance = (AimPoints[aim] - apex).Magnitude();
    if (end.Reach < distance * (1.0f - ReachSlack) - ReachSlack)
        return;
    AddToRim(axis, end);
    OutlineBeside(apex, axis, AimPoints[aim]);
}

void VisionCone::OutlineRim(const Point& apex, const Vector& axis)
{
    const Vector rimStart = Vector::Rotate(axis, -Angle / 2);
    // The two ends are the sector's far corners, aimed at already.
    for (int k = 1; k < RimSteps; ++k)
        Outline(apex, axis, Vector::Rotate(rimStart, static_cast<float>(k) * Angle / RimSteps));
    for (const RayTarget& box : Boxes)
        for (const RayTarget::Edge& edge : box.Edges)
        {
            Point crossings[2];
            const int count = CrossCircle(edge.From, edge.To, apex, Radius, crossings);
            for (int i = 0; i < count; ++i)
            {
                Outline(apex, axis, crossings[i] - apex);
                OutlineBeside(apex, axis, crossings[i]);
            }
        }
    // Stable, so of equal turns the point found first stays.
    std::stable_sort(Rim.begin(), Rim.end(), [](const RimPoint& a, const RimPoint& b) { return a.Turn < b.Turn; });
    Rim.erase(std::unique(Rim.begin(), Rim.end(), [](const RimPoint& a, const RimPoint& b) { return a.Turn == b.Turn; }),
              Rim.end());
}

void VisionCone::OutlineBeside(const Point& apex, const Vector& axis, const Point& point)
{
    Vector side(apex.y - point.y, point.x - apex.x);
    side.Normalize();
    for (const float away : {-FanHair, FanHair})
        Outline(apex, axis, point + side * away - apex);
}

void VisionCone::Outline(const Point& apex, const Vector& axis, const Vector& towards)
{
    RayEnd end;
    if (Cast(apex, towards, end))
        AddToRim(axis, end);
}

bool VisionCone::Cast(const Point& apex, const Vector& towards, RayEnd& end)
{
    Ray ray(apex, towards, Radius, 1);
    if (!HasDirection(ray))
        return false;
    end.Hit = ray.FindFirstCollision(Boxes, BoxSectors, end.Reach);
    end.Direction = ray.Direction;
    return true;
}

void VisionCone::AddToRim(const Vector& axis, const RayEnd& end)
{
    const float turn = TurnFrom(axis, end.Direction);
    // A hair either way past the sector's edges still counts as on them.
    if (std::fabs(turn) <= Angle / 2 + CornerHair)
        Rim.push_back({turn, Point(Offset) + end.Direction * end.Reach});
}

void VisionCone::BuildFan()
{
    Cone.AddVertex(Point(Offset), Point());
    for (const RimPoint& rim : Rim)
        Cone.AddVertex(rim.At, Point());
    const int rimCount = static_cast<int>(Rim.size());
    for (int k = 2; k <= rimCount; ++k)
        Cone.AddFace(IndexedFace(0, k - 1, k), IndicatorColor);
    for (int k = 1; k <= rimCount; ++k)
        Cone.AddEdge(k - 1, k, 0);
    Cone.AddEdge(rimCount, 0, 0);
}
}
