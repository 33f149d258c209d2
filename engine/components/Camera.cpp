/*
 * Converts points between world units and window pixels through two matrices built afresh on each
 * call from the owner's Transform, Size and the window's resolution. Nothing is cached, so a new
 * position or zoom shows in the next conversion. The matrices take inverse steps in opposite
 * order, so a change to one needs the matching change in the other.
 */
#include "engine/components/Camera.h"

#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/graphics/Window.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
Camera::Camera(Entity& owner, float, float, float size, float)
    : Component(owner, ComponentTypes::Transform), Size(size)
{
}

void Camera::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("Camera");
    fields.WriteFloat("Near", Near);
    fields.WriteFloat("Far", Far);
    fields.WriteFloat("Size", Size);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "Camera");
}

void Camera::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("Camera");
    fields.ReadFloat("Near", Near);
    fields.ReadFloat("Far", Far);
    fields.ReadFloat("Size", Size);
}

ComponentType Camera::GetType() const
{
    return ComponentTypes::Camera;
}

void Camera::Update()
{
}

Point Camera::WorldToScreen(const Point& world) const
{
    // A view of no height has no scale to divide by: the whole world lies
    // where its centre would, in the middle of the window.
    if (Size == 0.0f)
    {
        const Vector window = WindowSize();
        return Point(window.x / 2.0f, window.y / 2.0f);
    }
    return Point(WorldToScreenMatrix() * world);
}

Point Camera::ScreenToWorld(const Point& pixels) const
{
    return Point(ScreenToWorldMatrix() * pixels);
}

Vector Camera::WindowSize()
{
    const Window* window = GlobalEngine ? GlobalEngine->GetWindow() : nullptr;
    if (!window)
        return Vector(1280.0f, 720.0f);
    return Vector(static_cast<float>(window->GetXResolution()), static_cast<float>(window->GetYResolution()));
}

Matrix Camera::WorldToScreenMatrix() const
{
    Point position;
    float rotation = 0.0f;
    GetPlacement(position, rotation);
    const Vector window = WindowSize();
    const float pixelsPerUnit = window.y / Size;
    // The product acts on a point from right to left: camera to the origin, turn undone, units to
    // pixels, origin to the window's middle. With Size 10 in a 1280 by 720 window a unit is 72
    // pixels, so an unturned camera at (5, 0) shows world (6, 0) at pixel (712, 360).
    return Matrix::Translation(Vector(window.x / 2.0f, window.y / 2.0f)) * Matrix::Scale(pixelsPerUnit, pixelsPerUnit) *
           Matrix::RotationRad(-rotation) * Matrix::Translation(Vector(-position.x, -position.y));
}

Matrix Camera::ScreenToWorldMatrix() const
{
    Point position;
    float rotation = 0.0f;
    GetPlacement(position, rotation);
    const Vector window = WindowSize();
    // A Size of 0 gives 0 here and lands every pixel on the camera's position, so this direction
    // needs no case of its own.
    const float unitsPerPixel = Size / window.y;
    return Matrix::Translation(Vector(position.x, position.y)) * Matrix::RotationRad(rotation) *
           Matrix::Scale(unitsPerPixel, unitsPerPixel) * Matrix::Translation(Vector(-window.x / 2.0f, -window.y / 2.0f));
}

void Camera::GetPlacement(Point& position, float& rotation) const
{
    // Without a Transform both outputs stay as they came in, so callers must set them beforehand.
    if (const Transform* transform = Parent->GetComponent<Transform>())
    {
        position = transform->Position;
        rotation = transform->Rotation;
    }
}
}
