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
// Gives its entity sight. Every update it rebuilds a fan-shaped mesh that the
// renderer draws into the interface layer, works out which entities in a
// circular sector can be seen from the apex, and tells its own entity through
// "EntitiesSeen" (delivered to the entity's first listener of that name, its
// enemy reaction). An entity is seen when its collision box is the first one
// met along a ray aimed at the sector's edges or at a corner of a box inside
// the sector, so a nearer box hides what lies behind it. The drawn fan stops
// at the boxes whose Occluder blocks vision.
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
    // The fan from the apex (in the world) along axis; its rim stops at the
    // first box whose Occluder blocks vision, so the drawn sight never
    // reaches through the ground.
    void BuildFan(const Point& apex, const Vector& axis);
    // How far the fan reaches along a unit direction: the radius, or less
    // where a vision-blocking box of this update's candidates stands first.
    float ReachAlong(const Point& apex, const Vector& along);
    // The IDs of the entities seen from apex, each once, in the order the
    // rays first meet them.
    void FindSeen(State& state, const Point& apex, const Vector& axis, std::vector<EntityID>& seen);
    // The sector's two far corners, then the corners of the candidates'
    // boxes that lie strictly inside it.
    void CollectAimPoints(const Point& apex, const Vector& axis);

    Mesh Cone;
    // Reused from update to update, so a warm cone allocates nothing.
    std::vector<Entity*> Candidates;
    std::vector<RayTarget> Boxes;
    // Those of Boxes whose Occluder blocks vision: where the fan stops.
    std::vector<int> SightBlockers;
    RayTargetSectors BoxSectors;
    std::vector<Point> AimPoints;
    EntitiesEvent Seen;
};
}
}
