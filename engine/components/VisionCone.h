#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EntitiesEvent.h"
#include "engine/core/EntityID.h"
#include "engine/math/Color.h"
#include "engine/math/Point.h"
#include "engine/math/RayTarget.h"
#include "engine/math/RayTargetSectors.h"
#include "engine/math/Vector.h"
#include "engine/rendering/Mesh.h"

namespace VantorEngine
{
class State;

namespace Components
{
// Gives its entity sight. Every update it works out which entities in a
// circular sector can be seen from the apex and tells its own entity through
// "EntitiesSeen" (delivered to the entity's first listener of that name, its
// enemy reaction). An entity is seen when its collision box is the first one
// met along a ray aimed at the sector's edges or at a corner of a box inside
// the sector, so a nearer box hides what lies behind it. The same rays, with
// a few more along the rim and where boxes cross it, shape the fan-shaped
// mesh that the renderer draws into the interface layer: the fan is what the
// cone sees, shadows behind boxes left out.
class VisionCone : public Component
{
public:
    VisionCone(Entity& owner, bool active, bool visible, bool drawOutlines, const Vector& offset, float radius,
               const Vector& direction, float angle, const VantorEngine::Color& indicatorColor);

    void Serialize(Serializer& serializer) override;
    // A missing key reads as 0, false or a clear colour.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // While inactive the mesh is empty and nothing is reported. A cone with
    // no reach or no direction sees nothing and reports so.
    void Update() override;

    // The fan, relative to the entity's position; rebuilt by every update.
    const Mesh& GetMesh() const;

    bool Active;
    // The renderer draws the fan.
    bool Visible;
    // The renderer also draws the fan's outline.
    bool DrawOutlines;
    // The apex, from the Transform position in world units, neither turned
    // nor scaled. Kept as a Vector: a Point plus a Vector is a Point, where
    // two Points do not add.
    Vector Offset;
    float Radius;
    // The axis; any finite length but zero, normalised where it is used.
    Vector Direction;
    // The full opening, in radians.
    float Angle;
    // The colour of the fan's faces.
    VantorEngine::Color IndicatorColor;

private:
    // One point of the fan's rim: its turn from the axis, and where it lies
    // relative to the entity's position.
    struct RimPoint
    {
        float Turn;
        Point At;
    };

    // The candidates' boxes, made ready for rays from the apex.
    void FindBoxes(const Point& apex, const Vector& axis);
    // The sector's two far corners, then the corners of the candidates'
    // boxes that lie strictly inside it.
    void CollectAimPoints(const Point& apex, const Vector& axis);
    // Where one ray from the apex ends: along which unit direction, how far,
    // and the entity met there, if any.
    struct RayEnd
    {
        Vector Direction;
        float Reach;
        const Entity* Hit;
    };

    // Casts the rays of sight and records each entity they meet, once, in
    // the order they first meet them; each aim point's middle ray shapes the
    // fan as well.
    void Look(const Point& apex, const Vector& axis);
    // The fan's share of an aim point: the middle ray's end on the rim, and
    // for a box corner that ray reaches, a ray a hair either side of it.
    void OutlineAim(const Point& apex, const Vector& axis, std::size_t aim, const RayEnd& end);
    // The fan's own rays, as a light's polygon casts them besides those
    // beside the corners: into the arc at every quarter of the opening, and
    // at and beside the points where a box's edge crosses the arc. Then
    // sorts the rim by turn.
    void OutlineRim(const Point& apex, const Vector& axis);
    void OutlineBeside(const Point& apex, const Vector& axis, const Point& point);
    // Casts a ray and adds where it ends to the rim.
    void Outline(const Point& apex, const Vector& axis, const Vector& towards);
    // False, casting nothing, for a ray aimed at the apex itself.
    bool Cast(const Point& apex, const Vector& towards, RayEnd& end);
    // Where the ray ended joins the rim when it lies within the sector.
    void AddToRim(const Vector& axis, const RayEnd& end);
    void BuildFan();

    Mesh Cone;
    // Reused from update to update, so a warm cone allocates nothing.
    std::vector<Entity*> Candidates;
    std::vector<RayTarget> Boxes;
    RayTargetSectors BoxSectors;
    std::vector<Point> AimPoints;
    std::vector<RimPoint> Rim;
    EntitiesEvent Seen;
};
}
}
