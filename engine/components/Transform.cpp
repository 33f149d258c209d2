/*
 * Keeps an entity's position, scale, rotation and draw order as plain fields, and builds a matrix
 * from them on demand. Nothing is cached, so other components may write the fields directly and
 * the next GetMatrix call follows.
 */
#include "engine/components/Transform.h"

#include "engine/core/Serializer.h"

namespace VantorEngine
{
namespace Components
{
// Packs the two coordinates into a Point and leaves the rest to the constructor below, so the
// fields are set in one place.
Transform::Transform(Entity& owner, float x, float y, float scaleX, float scaleY, float rotation, int zOrder,
                     bool uiLayer)
    : Transform(owner, Point(x, y), scaleX, scaleY, rotation, zOrder, uiLayer)
{
}

Transform::Transform(Entity& owner, const Point& position, float scaleX, float scaleY, float rotation, int zOrder,
                     bool uiLayer)
    : Component(owner, 0),
      Position(position),
      ScaleX(scaleX),
      ScaleY(scaleY),
      Rotation(rotation),
      ZOrder(zOrder),
      UILayer(uiLayer)
{
}

void Transform::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("Transform");
    fields.WriteVec("Position", Position);
    fields.WriteFloat("ScaleX", ScaleX);
    fields.WriteFloat("ScaleY", ScaleY);
    fields.WriteFloat("Rotation", Rotation);
    fields.WriteInt("ZOrder", ZOrder);
    fields.WriteBool("UILayer", UILayer);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "Transform");
}

void Transform::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("Transform");
    fields.ReadVec("Position", Position);
    fields.ReadFloat("ScaleX", ScaleX);
    fields.ReadFloat("ScaleY", ScaleY);
    fields.ReadFloat("Rotation", Rotation);
    fields.ReadInt("ZOrder", ZOrder);
    fields.ReadBool("UILayer", UILayer);
}

ComponentType Transform::GetType() const
{
    return ComponentTypes::Transform;
}

void Transform::Update()
{
}

Matrix Transform::GetMatrix() const
{
    // The rightmost factor acts first. With scale 2, a quarter turn and position (5, 3), the point
    // (1, 0) becomes (2, 0), then (0, 2), then (5, 5). In another order the position would be
    // scaled or turned as well.
    return Matrix::Translation(Position) * Matrix::RotationRad(Rotation) * Matrix::Scale(ScaleX, ScaleY);
}
}
}
