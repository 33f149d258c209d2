#include "engine/components/Light.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/components/Camera.h"
#include "engine/components/Collision.h"
#include "engine/components/Occluder.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/math/Line.h"
#include "engine/math/Ray.h"
#include "engine/modules/Engine.h"
#include "engine/modules/GameStateManager.h"

namespace VantorEngine::Components
{
namespace
{
constexpr float RayLength = 9999.0f;
constexpr unsigned UnlimitedHits = std::numeric_limits<unsigned>::max();
// How far either side of a corner the extra rays pass, so light slips past it.
constexpr float CornerHair = 0.001f;
constexpr double HalfTurn = 3.141592653589793;

std::uint32_t Bits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A box's centre and half sizes, to the bit.
std::array<std::uint32_t, 4> PlaceOf(const RayTarget& target)
{
    const auto& box = *target.Owner->GetComponent<Collision>();
    return {Bits(target.Centre.x), Bits(target.Centre.y), Bits(box.GetScaledHalfWidth()),
            Bits(box.GetScaledHalfHeight())};
}

// Whether two boxes lie in the very same place; the centres, at hand, are
// compared first.
bool SamePlace(const RayTarget& a, const RayTarget& b)
{
    return Bits(a.Centre.x) == Bits(b.Centre.x) && Bits(a.Centre.y) == Bits(b.Centre.y) && PlaceOf(a) == PlaceOf(b);
}

// Up to this many boxes tied in distance are compared in pairs rather than
// sorted.
constexpr std::size_t FewTies = 8;

// The cone of a light as two half-planes through its origin.
class Cone
{
public:
    Cone(const Point& origin, const Vector& direction, const Vector& axis, float angle)
        : Minus(origin, origin + Vector::Rotate(direction, -angle * 0.5f), origin + axis),
          Plus(origin, origin + Vector::Rotate(direction, angle * 0.5f), origin + axis),
          Wide(static_cast<double>(angle) > HalfTurn)
    {
    }

    // Occluder corners on an edge of the cone count as inside; view corners
    // do not.
    bool Holds(const Point& p, bool edgeInside) const
    {
        const bool minus = Inside(Minus.SignedDistance(p), edgeInside);
        const bool plus = Inside(Plus.SignedDistance(p), edgeInside);
        return Wide ? (minus || plus) : (minus && plus);
    }

private:
    static bool Inside(float distance, bool edgeInside)
    {
        return edgeInside ? distance <= 0.0f : distance < 0.0f;
    }

    Line Minus;
    Line Plus;
    bool Wide;
};

State* CurrentState()
{
    return GlobalEngine ? GlobalEngine->GetGameStateManager().GetCurrentState() : nullptr;
}
}

Light::Light(Entity& owner, bool active, bool visible, bool drawOutline, const Vector& offset, const Vector& direction,
             float angle, const VantorEngine::Color& lightColor, int lightMode, float radius,
             const std::string& lightTexture, bool pointLight)
    : Component(owner, 0), Active(active), Visible(visible), DrawOutline(drawOutline), Offset(offset),
      Direction(direction), Angle(angle), LightColor(lightColor), LightMode(lightMode), Radius(radius),
      LightTexture(lightTexture), PointLight(pointLight)
{
}

void Light::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("Light");
    fields.WriteULongLong("Type", GetType());
    fields.WriteBool("Active", Active);
    fields.WriteBool("Visible", Visible);
    fields.WriteBool("DrawOutline", DrawOutline);
    fields.WriteVec("Offset", Offset);
    fields.WriteVec("Direction", Direction);
    fields.WriteFloat("Angle", Angle);
    Serializer color = fields.GetChild("LightColor");
    LightColor.Serialize(color);
    fields.Append(color, "LightColor");
    fields.WriteInt("LightMode", LightMode);
    fields.WriteFloat("Radius", Radius);
    fields.WriteString("LightTexture", LightTexture);
    fields.WriteBool("PointLight", PointLight);
    serializer.Append(fields, "Light");
}

void Light::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("Light");
    fields.ReadBool("Active", Active);
    fields.ReadBool("Visible", Visible);
    fields.ReadBool("DrawOutline", DrawOutline);
    fields.ReadVec("Offset", Offset);
    fields.ReadVec("Direction", Direction);
    fields.ReadFloat("Angle", Angle);
    Serializer color = fields.ViewChild("LightColor");
    LightColor.Deserialize(color);
    fields.ReadInt("LightMode", LightMode);
    fields.ReadFloat("Radius", Radius);
    fields.ReadString("LightTexture", LightTexture);
    fields.ReadBool("PointLight", PointLight);
}

ComponentType Light::GetType() const
{
    return ComponentTypes::Light;
}

void Light::Update()
{
}

Mesh& Light::GetMesh()
{
    return Polygon;
}

float Light::GetPolygonTextureSpan() const
{
    return PolygonTextureSpan;
}

bool Light::FindView(View& view) const
{
    State* state = CurrentState();
    if (!state)
        return false;
    const auto* renderer = LevelComponents::Renderer::OfCurrentState();
    Entity* cameraEntity = renderer ? state->GetEntityByID(renderer->GetCurrentCamera(), false) : nullptr;
    const Camera* camera = cameraEntity ? cameraEntity->GetComponent<Camera>() : nullptr;
    const Transform* cameraTransform = cameraEntity ? cameraEntity->GetComponent<Transform>() : nullptr;
    if (!camera || !cameraTransform)
        return false;
    const Vector window = Camera::WindowSize();
    const float halfHeight = camera->Size * 0.5f;
    const float halfWidth = halfHeight * (window.x / window.y);
    const Point& c = cameraTransform->Position;
    view = {Point(c.x - halfWidth, c.y + halfHeight), Point(c.x + halfWidth, c.y + halfHeight),
            Point(c.x + halfWidth, c.y - halfHeight), Point(c.x - halfWidth, c.y - halfHeight)};
    return true;
}

void Light::ComputeLightMesh()
{
    Polygon.Clear();
    PolygonTextureSpan = 0.0f;
    const Transform* transform = Parent->GetComponent<Transform>();
    View view;
    if (!transform || !FindView(view))
        return;
    State& state = *CurrentState();

    const Point origin = transform->Position + Offset;
    // A light lost out of all measure casts nothing.
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(Direction.x) ||
        !std::isfinite(Direction.y))
        return;
    CollectOccluders(state, origin);
    // The corners in the scene's order, so that of equal angles the first
    // found stays; the rays then meet the nearest boxes first.
    CollectCandidates(view, origin);
    SortOccludersByDistance();
    Sectors.Build(Occluders, origin);
    Rim.clear();
    for (const Point& candidate : Candidates)
        AddRimPoints(view, origin, candidate);
    // Stable, so of equal angles the point found first stays.
    std::stable_sort(Rim.begin(), Rim.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Rim.erase(std::unique(Rim.begin(), Rim.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              Rim.end());
    BuildFan(origin, transform->Position);
}

void Light::CollectOccluders(State& state, const Point& origin)
{
    Vector axis = Direction;
    axis.Normalize();
    const std::vector<Entity*> inReach = PointLight ? state.GetEntitiesInRadius(origin, Radius)
                                                    : state.GetEntitiesInCone(origin, 0.0f, axis, Angle);
    Occluders.clear();
    for (Entity* entity : inReach)
    {
        const auto* occluder = entity->GetComponent<Occluder>();
        if (entity == Parent || !occluder || !occluder->BlocksLight)
            continue;
        if (std::optional<RayTarget> target = RayTarget::Of(*entity, origin))
            Occluders.push_back(*target);
    }
}

void Light::SortOccludersByDistance()
{
    // Stable, so of equally near boxes the one listed first is met first.
    std::stable_sort(Occluders.begin(), Occluders.end(),
                     [](const RayTarget& a, const RayTarget& b) { return a.NearestDistance < b.NearestDistance; });
    DropCoincidentOccluders();
}

void Light::DropCoincidentOccluders()
{
    // Boxes of the very same place and size cast the very same shadow and lie
    // equally near: only runs of boxes tied in distance need a look, and the
    // one met first is enough. A heap of them at one spot then no longer
    // makes every ray walk through the whole heap.
    bool tied = false;
    bool dropped = false;
    for (std::size_t first = 0; first < Occluders.size();)
    {
        std::size_t last = first + 1;
        while (last < Occluders.size() && Occluders[last].NearestDistance == Occluders[first].NearestDistance)
            ++last;
        if (last - first > 1)
        {
            if (!tied)
                Coincident.assign(Occluders.size(), false);
            tied = true;
            dropped = MarkCoincident(first, last) || dropped;
        }
        first = last;
    }
    if (!dropped)
        return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < Occluders.size(); ++i)
        if (!Coincident[i])
            Occluders[kept++] = Occluders[i];
    Occluders.erase(Occluders.begin() + static_cast<std::ptrdiff_t>(kept), Occluders.end());
}

bool Light::MarkCoincident(std::size_t first, std::size_t last)
{
    // A few ties, as boxes laid out evenly around a light give, are compared
    // in pairs; a heap is sorted by place, where of equal places the one
    // listed first, so met first, stays.
    bool marked = false;
    if (last - first <= FewTies)
    {
        for (std::size_t i = first + 1; i < last; ++i)
        {
            for (std::size_t j = first; j < i && !Coincident[i]; ++j)
                Coincident[i] = !Coincident[j] && SamePlace(Occluders[i], Occluders[j]);
            marked = marked || Coincident[i];
        }
        return marked;
    }
    Places.clear();
    for (std::size_t i = first; i < last; ++i)
        Places.push_back({PlaceOf(Occluders[i]), i});
    std::sort(Places.begin(), Places.end());
    for (std::size_t i = 1; i < Places.size(); ++i)
        if (Places[i].first == Places[i - 1].first)
            marked = Coincident[Places[i].second] = true;
    return marked;
}

void Light::CollectCandidates(const View& view, const Point& origin)
{
    Candidates.clear();
    Vector axis = Direction;
    axis.Normalize();
    const Cone cone(origin, Direction, axis, Angle);
    auto add = [&](const Point& p, bool edgeInside) {
        if (PointLight || cone.Holds(p, edgeInside))
            Candidates.push_back(p);
    };
    if (!PointLight)
    {
        Candidates.push_back(origin + Vector::Rotate(Direction, -Angle * 0.5f));
        Candidates.push_back(origin + Vector::Rotate(Direction, Angle * 0.5f));
    }
    for (const Point& corner : {view.TopLeft, view.TopRight, view.BottomRight, view.BottomLeft})
        add(corner, false);
    for (const RayTarget& target : Occluders)
    {
        const auto& box = *target.Owner->GetComponent<Collision>();
        for (const Point& corner : {box.GetTopLeft(), box.GetTopRight(), box.GetBottomRight(), box.GetBottomLeft()})
            add(corner, true);
    }
}

void Light::AddRimPoints(const View& view, const Point& origin, const Point& candidate)
{
    const Vector toCandidate = candidate - origin;
    // A corner at the origin itself has no direction to cast along.
    if (toCandidate.x == 0.0f && toCandidate.y == 0.0f)
        return;
    Vector side(-toCandidate.y, toCandidate.x);
    side.Normalize();
    for (const Point& target : {candidate + side * CornerHair, candidate + side * -CornerHair, candidate})
    {
        Ray ray(origin, target - origin, RayLength, UnlimitedHits);
        RayHit hit;
        const Point rim = ray.FindNearestHit(Occluders, Sectors, hit)
                              ? hit.Point
                              : FindExitPoint(ray, view.TopLeft, view.TopRight, view.BottomRight, view.BottomLeft);
        const float key = Vector::AngleBetween(Direction, rim - origin);
        if (std::isfinite(key))
            Rim.emplace_back(key, rim);
    }
}

void Light::BuildFan(const Point& origin, const Point& position)
{
    Polygon.AddVertex(Point(Offset.x, Offset.y), Point(0.5f, 0.5f));
    const bool textured = !LightTexture.empty();
    // A radius of 0 sets no limit to the reach, so the texture is stretched
    // without end and only its centre is seen.
    const float textureSpan = 2.0f * Radius;
    for (const auto& [key, rim] : Rim)
    {
        Point uv(0.0f, 0.0f);
        if (textured && textureSpan == 0.0f)
            uv = Point(0.5f, 0.5f);
        else if (textured)
            uv = Point(0.5f + (rim.x - origin.x) / textureSpan, 0.5f + (rim.y - origin.y) / textureSpan);
        Polygon.AddVertex(Point(rim.x - position.x, rim.y - position.y), uv);
    }
    PolygonTextureSpan = textured ? textureSpan : 0.0f;
    const int count = Polygon.GetVertexCount();
    for (int i = 2; i < count; ++i)
        Polygon.AddFace(IndexedFace(0, i - 1, i), LightColor);
    // Closes the fan straight behind Direction, across the half turn.
    if (PointLight && count > 2)
        Polygon.AddFace(IndexedFace(0, 1, count - 1), LightColor);
}

Point Light::FindExitPoint(Ray& ray, const Point& topLeft, const Point& topRight, const Point& bottomRight,
                           const Point& bottomLeft) const
{
    ray.ResetScale();
    const Point start = ray.GetStart();
    const Vector reach = ray.Direction * ray.Length;
    struct ViewEdge
    {
        Line Edge;
        Point A;
        Point B;
    };
    // Each edge's inside is the far side, out of the view.
    const ViewEdge edges[4] = {
        {Line(topLeft, topRight, topLeft + Vector(0, 1)), topLeft, topRight},
        {Line(topLeft, bottomLeft, topLeft + Vector(-1, 0)), topLeft, bottomLeft},
        {Line(bottomLeft, bottomRight, bottomRight + Vector(0, -1)), bottomLeft, bottomRight},
        {Line(topRight, bottomRight, bottomRight + Vector(1, 0)), topRight, bottomRight},
    };
    Point result = start + reach;
    const float limit = reach.MagnitudeSquared();
    for (const ViewEdge& e : edges)
    {
        const LineIntersection crossing = ray.IntersectLine(e.Edge);
        if (crossing.Enter == 0.0f || !crossing.IsHit())
            continue;
        const Point p = start + reach * crossing.Enter;
        if (Vector::DotProduct(p - e.A, p - e.B) <= 0.0f && (p - start).MagnitudeSquared() < limit)
            result = p;
    }
    return result;
}
}
