#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix.h"
#include "engine/math/Point.h"

namespace VantorEngine
{
namespace Components
{
// Where an entity stands, how large and turned it is, and when it is drawn.
// Nearly every other component requires it.
class Transform : public Component
{
public:
    Transform(Entity& owner, float x = 0.0f, float y = 0.0f, float scaleX = 1.0f, float scaleY = 1.0f,
              float rotation = 0.0f, int zOrder = 0, bool uiLayer = false);
    Transform(Entity& owner, const Point& position, float scaleX = 1.0f, float scaleY = 1.0f,
              float rotation = 0.0f, int zOrder = 0, bool uiLayer = false);

    void Serialize(Serializer& serializer) override;
    // Keys missing from the element read as zero, scales included.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update() override;

    // Translation(Position) x RotationRad(Rotation) x Scale(ScaleX, ScaleY):
    // applied to a point it scales, then turns, then moves it.
    Matrix GetMatrix() const;

    Point Position;
    float ScaleX;
    float ScaleY;
    // Radians, counter-clockwise.
    float Rotation;
    // Higher is drawn later.
    int ZOrder;
    // True draws the entity into the interface layer.
    bool UILayer;
};
}
}
