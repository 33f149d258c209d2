#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix.h"
#include "engine/math/Point.h"
#include "engine/math/Vector.h"

namespace VantorEngine::Components
{
// Turns its entity into a camera: the Transform gives the centre and the
// turn, Size the visible world height; the width follows the window's aspect.
// Renderers find their camera by entity ID every frame.
class Camera : public Component
{
public:
    // Near and Far start at 0 whatever is passed; the fourth number takes
    // part in nothing.
    Camera(Entity& owner, float near, float far, float size, float unused);

    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update() override;

    // Window pixels count from the bottom-left corner, y upward.
    Point WorldToScreen(const Point& world) const;
    Point ScreenToWorld(const Point& pixels) const;

    // The window's configured resolution in pixels; 1280 by 720 before a
    // window exists.
    static Vector WindowSize();

    // Stored and saved; no drawing uses them.
    float Near = 0.0f;
    float Far = 0.0f;
    // Visible world height; gameplay zooms by writing it.
    float Size;

private:
    Matrix WorldToScreenMatrix() const;
    Matrix ScreenToWorldMatrix() const;
    // The owner's position and turn; the origin, unturned, without a Transform.
    void GetPlacement(Point& position, float& rotation) const;
};
}
