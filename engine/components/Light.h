#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Point.h"
#include "engine/math/RayTarget.h"
#include "engine/math/RayTargetSectors.h"
#include "engine/math/Vector.h"
#include "engine/rendering/Mesh.h"

namespace VantorEngine
{
class Ray;
class State;

namespace Components
{
// Makes its entity a light: a cone around Direction, or every direction for a
// point light. Each frame the light level component has it rebuild Polygon, a
// triangle fan around the light's origin (the owner's position plus Offset)
// covering what it reaches in the camera's view, cut short at the boxes of
// occluders that block light. The renderer draws it into the lighting layer.
class Light : public Component
{
public:
    Light(Entity& owner, bool active, bool visible, bool drawOutline, const Vector& offset, const Vector& direction,
          float angle, const VantorEngine::Color& lightColor, int lightMode, float radius,
          const std::string& lightTexture, bool pointLight);

    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update() override;

    Mesh& GetMesh();
    // The world units the polygon's texture spans, centred on its first
    // vertex, as it was last built: Radius and LightTexture may have changed
    // since. 0 where its texture coordinates do not vary.
    float GetPolygonTextureSpan() const;
    // Rebuilds the polygon from the current scene. Without a camera in view
    // or a Transform on the owner, or with an origin or Direction that is
    // not finite, the polygon is left empty.
    void ComputeLightMesh();
    // Where the ray leaves the view rectangle with the given corners, or its
    // far end when it never crosses the view.
    Point FindExitPoint(Ray& ray, const Point& topLeft, const Point& topRight, const Point& bottomRight,
                        const Point& bottomLeft) const;

    bool Active;
    // Saved only.
    bool Visible;
    bool DrawOutline;
    Vector Offset;
    // Not normalised; also the zero of the rim's angle order.
    Vector Direction;
    // Full opening of a cone, in radians.
    float Angle;
    VantorEngine::Color LightColor;
    int LightMode;
    float Radius;
    // Bare image name laid over the polygon; "" for none.
    std::string LightTexture;
    bool PointLight;
    // Vertices relative to the owner's position; not saved.
    Mesh Polygon;

private:
    struct View
    {
        Point TopLeft;
        Point TopRight;
        Point BottomRight;
        Point BottomLeft;
    };

    bool FindView(View& view) const;
    // The light-blocking boxes of other entities in reach.
    void CollectOccluders(State& state, const Point& origin);
    void CollectCandidates(const View& view, const Point& origin);
    // Nearest first, each place once.
    void SortOccludersByDistance();
    void DropCoincidentOccluders();
    // Marks the boxes in Occluders[first, last), all equally near, that lie
    // where one before them lies; whether it marked any.
    bool MarkCoincident(std::size_t first, std::size_t last);
    void AddRimPoints(const View& view, const Point& origin, const Point& candidate);
    void BuildFan(const Point& origin, const Point& position);

    // A box's centre and half sizes to the bit, and its place in Occluders.
    using BoxPlace = std::pair<std::array<std::uint32_t, 4>, std::size_t>;

    // Reused from frame to frame so a warm light allocates little.
    std::vector<RayTarget> Occluders;
    std::vector<BoxPlace> Places;
    std::vector<bool> Coincident;
    RayTargetSectors Sectors;
    std::vector<Point> Candidates;
    std::vector<std::pair<float, Point>> Rim;
    float PolygonTextureSpan = 0.0f;
};
}
}
